/*
 * Compares the headers of two movies field by field. ComparedFacts reads one open movie into a
 * list of facts, and HeaderDifferences pairs two such lists by key and keeps the fields whose
 * values SameValue finds unequal or that one list lacks.
 */
#include "movie/HeaderComparison.h"

#include <algorithm>

#include "movie/MovieProperties.h"

namespace padloom {
namespace {

// The pointer leads into `facts` itself, so it holds only while that vector is neither changed nor
// destroyed.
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
  // Cleared before the read, so a failure leaves an empty list and not the facts of an earlier
  // call.
  facts->clear();
  const PropertiesReading reading =
      ReadMovieProperties(movie.channels(), movie.channel(), movie.header());
  if (!reading.ok()) {
    return reading.error;
  }
  *facts = FactsOf(reading.properties);
  return 0;
}

bool SameValue(const HeaderFact& a, const HeaderFact& b) {
  // One field can have different kinds in two movies: the author is kText when it could be read
  // and kMissing when not, which counts as a difference.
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
    case HeaderFact::Kind::kText:
      return a.text == b.text;
    case HeaderFact::Kind::kFlags:
      return a.number == b.number;
    case HeaderFact::Kind::kMissing:
      return true;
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
  // Fields that both lists have were settled above, so only keys absent from `first` are added
  // here.
  for (const HeaderFact& fact : second) {
    if (FindKey(first, fact.key) == nullptr) {
      HeaderDifference difference = DifferenceOf(fact);
      difference.second = fact;
      differences.push_back(std::move(difference));
    }
  }
  return differences;
}

}  // namespace padloom
