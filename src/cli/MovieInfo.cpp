#include "cli/MovieInfo.h"

#include <nlohmann/json.hpp>

#include "movie/HeaderFacts.h"

namespace padloom::cli {
namespace {

// The value of `fact` as a line of text shows it.
std::string ValueText(const HeaderFact& fact) {
  std::string text;
  switch (fact.kind) {
    case HeaderFact::Kind::kNumber:
      return std::to_string(fact.number);
    case HeaderFact::Kind::kSwitch:
      return fact.on ? "on" : "off";
    case HeaderFact::Kind::kPlayers:
      if (fact.players.empty()) {
        return "none";
      }
      for (const int player : fact.players) {
        text += (text.empty() ? "" : ", ") + std::to_string(player);
      }
      return text;
    case HeaderFact::Kind::kNames:
      for (const std::string& name : fact.names) {
        text += (text.empty() ? "" : ", ") + name;
      }
      return text;
  }
  return text;
}

nlohmann::ordered_json ValueJson(const HeaderFact& fact) {
  switch (fact.kind) {
    case HeaderFact::Kind::kNumber:
      return fact.number;
    case HeaderFact::Kind::kSwitch:
      return fact.on;
    case HeaderFact::Kind::kPlayers:
      return fact.players;
    case HeaderFact::Kind::kNames:
      return fact.names;
  }
  return nullptr;
}

}  // namespace

std::string InfoText(const std::string& path, const MovieHeader& header) {
  std::string text = "movie: " + path + "\n";
  for (const HeaderFact& fact : FactsOf(header)) {
    text += fact.label + ": " + ValueText(fact) + "\n";
  }
  return text;
}

std::string InfoJson(const std::string& path, const MovieHeader& header) {
  nlohmann::ordered_json info;
  info["movie"] = path;
  for (const HeaderFact& fact : FactsOf(header)) {
    info[fact.key] = ValueJson(fact);
  }
  // A path that is not UTF-8 is shown with replacement characters rather than refused.
  return info.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace padloom::cli
