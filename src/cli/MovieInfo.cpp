/*
 * Turns the facts of a movie's header into output, as lines of text or as a JSON object. InfoText
 * and InfoJson walk the same FactsOf list, so both show the same facts in the same order.
 */
#include "cli/MovieInfo.h"

#include <nlohmann/json.hpp>

#include "movie/HeaderFacts.h"

namespace padloom::cli {

nlohmann::ordered_json FactJson(const HeaderFact& fact) {
  switch (fact.kind) {
    case HeaderFact::Kind::kNumber:
      return fact.number;
    case HeaderFact::Kind::kSwitch:
      return fact.on;
    case HeaderFact::Kind::kPlayers:
      return fact.players;
    case HeaderFact::Kind::kNames:
      return fact.names;
    case HeaderFact::Kind::kText:
      return fact.text;
    case HeaderFact::Kind::kFlags:
      return fact.number;
    case HeaderFact::Kind::kMissing:
      return nullptr;
  }
  // Reached only by a value that is none of the cases. Leaving out a default label lets the
  // compiler warn when a new kind is not handled.
  return nullptr;
}

std::string InfoText(const std::string& path, const MovieProperties& properties) {
  std::string text = "movie: " + path + "\n";
  for (const HeaderFact& fact : FactsOf(properties)) {
    text += fact.label + ": " + FactText(fact) + "\n";
  }
  return text;
}

std::string InfoJson(const std::string& path, const MovieProperties& properties) {
  nlohmann::ordered_json info;
  info["movie"] = path;
  for (const HeaderFact& fact : FactsOf(properties)) {
    // A repeated key would replace the earlier value, so the keys must be distinct and none may be
    // "movie".
    info[fact.key] = FactJson(fact);
  }
  // A path that is not UTF-8 is shown with replacement characters rather than refused; every text
  // of the header is UTF-8 already.
  return info.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace padloom::cli
