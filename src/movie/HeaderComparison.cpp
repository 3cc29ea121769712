#include "movie/HeaderComparison.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "movie/SmvFormat.h"

namespace padloom {
namespace {

// A field that FactsOf does not list yet, read straight from the header's bytes. A later FactsOf
// that lists it under one of `known_as` takes its place, so that no field is compared twice.
struct RawField {
  const char* label;
  const char* key;
  std::int64_t offset;
  int width;  // bytes, little-endian, unsigned
  std::initializer_list<const char*> known_as;
};

const RawField kRawFields[] = {
    {"identifier", "identifier", smv::kRecordTimeOffset, 4, {"identifier", "recorded"}},
    {"rerecord count", "rerecord_count", smv::kRerecordOffset, 4, {"rerecord_count"}},
    {"option byte", "option_byte", smv::kOptionOffset, 1, {"option_byte", "sync_flags"}},
};

constexpr std::size_t kRawBytes = static_cast<std::size_t>(smv::kBaseHeaderSize);

bool Lists(const std::vector<HeaderFact>& facts, const RawField& field) {
  return std::any_of(facts.begin(), facts.end(), [&field](const HeaderFact& fact) {
    return std::any_of(field.known_as.begin(), field.known_as.end(),
                       [&fact](const char* key) { return fact.key == key; });
  });
}

const HeaderFact* FindKey(const std::vector<HeaderFact>& facts, const std::string& key) {
  const auto it = std::find_if(facts.begin(), facts.end(),
                               [&key](const HeaderFact& fact) { return fact.key == key; });
  return it == facts.end() ? nullptr : &*it;
}

HeaderDifference DifferenceOf(const HeaderFact& fact) {
  HeaderDifference difference;
  difference.label = fact.label;
  difference.key = fact.key;
  return difference;
}

}  // namespace

int ComparedFacts(const Movie& movie, std::vector<HeaderFact>* facts) {
  *facts = FactsOf(movie.header());
  std::array<std::uint8_t, kRawBytes> bytes{};
  std::size_t got = 0;
  if (const int error = movie.ReadSpan(smv::PositionOf(0), bytes, &got); error != 0) {
    return error;
  }
  for (const RawField& field : kRawFields) {
    if (Lists(*facts, field) || got < static_cast<std::size_t>(field.offset + field.width)) {
      continue;
    }
    std::int64_t value = 0;
    for (int i = field.width - 1; i >= 0; --i) {
      value = (value << 8) | bytes[static_cast<std::size_t>(field.offset + i)];
    }
    HeaderFact fact;
    fact.label = field.label;
    fact.key = field.key;
    fact.kind = HeaderFact::Kind::kNumber;
    fact.number = value;
    facts->push_back(fact);
  }
  return 0;
}

bool SameValue(const HeaderFact& a, const HeaderFact& b) {
  if (a.kind != b.kind) {
    return false;
  }
  switch (a.kind) {
    case HeaderFact::Kind::kNumber:
      return a.number == b.number;
    case HeaderFact::Kind::kSwitch:
      return a.on == b.on;
    case HeaderFact::Kind::kPlayers:
      return a.players == b.players;
    case HeaderFact::Kind::kNames:
      return a.names == b.names;
  }
  return false;
}

std::vector<HeaderDifference> HeaderDifferences(const std::vector<HeaderFact>& first,
                                                const std::vector<HeaderFact>& second) {
  std::vector<HeaderDifference> differences;
  for (const HeaderFact& fact : first) {
    const HeaderFact* other = FindKey(second, fact.key);
    if (other != nullptr && SameValue(fact, *other)) {
      continue;
    }
    HeaderDifference difference = DifferenceOf(fact);
    difference.first = fact;
    if (other != nullptr) {
      difference.second = *other;
    }
    differences.push_back(std::move(difference));
  }
  for (const HeaderFact& fact : second) {
    if (FindKey(first, fact.key) == nullptr) {
      HeaderDifference difference = DifferenceOf(fact);
      difference.second = fact;
      differences.push_back(std::move(difference));
    }
  }
  return differences;
}

std::string FactValueText(const HeaderFact& fact) {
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

}  // namespace padloom
