#include "cli/MovieInfo.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "movie/HeaderFacts.h"
#include "movie/HeaderText.h"

namespace padloom::cli {
namespace {

// `text` with each C0 and C1 control character (U+0000 to U+001F, U+007F to U+009F) as U+FFFD.
// `text` is UTF-8 as the header's facts give it.
std::string LineSafe(const std::string& text) {
  std::string safe;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) {
      AppendUtf8(safe, 0xFFFD);
      at += c1 ? 1 : 0;
    } else {
      safe.push_back(text[at]);
    }
  }
  return safe;
}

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
    case HeaderFact::Kind::kText:
      return LineSafe(fact.text);
    case HeaderFact::Kind::kFlags: {
      char flags[8];
      std::snprintf(flags, sizeof flags, "0x%02x", static_cast<unsigned>(fact.number & 0xFF));
      return flags;
    }
    case HeaderFact::Kind::kMissing:
      return "(unreadable)";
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
    case HeaderFact::Kind::kText:
      return fact.text;
    case HeaderFact::Kind::kFlags:
      return fact.number;
    case HeaderFact::Kind::kMissing:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

std::string InfoText(const std::string& path, const MovieProperties& properties) {
  std::string text = "movie: " + path + "\n";
  for (const HeaderFact& fact : FactsOf(properties)) {
    text += fact.label + ": " + ValueText(fact) + "\n";
  }
  return text;
}

std::string InfoJson(const std::string& path, const MovieProperties& properties) {
  nlohmann::ordered_json info;
  info["movie"] = path;
  for (const HeaderFact& fact : FactsOf(properties)) {
    info[fact.key] = ValueJson(fact);
  }
  // A path that is not UTF-8 is shown with replacement characters rather than refused; every text
  // of the header is UTF-8 already.
  return info.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace padloom::cli
