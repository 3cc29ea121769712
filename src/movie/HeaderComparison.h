#pragma once

#include <optional>
#include <string>
#include <vector>

#include "movie/HeaderFacts.h"
#include "movie/Movie.h"

namespace padloom {

// One header field that two movies do not share: its name and key (as HeaderFacts gives them)
// and each movie's value, none where that movie's header has no such field.
struct HeaderDifference {
  std::string label;
  std::string key;
  std::optional<HeaderFact> first;
  std::optional<HeaderFact> second;
};

// The header fields of the open `movie` that a comparison looks at: every fact that info shows
// (FactsOf its properties, read now). 0, or the file error of that read.
int ComparedFacts(const Movie& movie, std::vector<HeaderFact>* facts);

// The fields whose values differ between `first` and `second`, or that only one of them has, in
// the order of `first` and then the fields only `second` has. Fields are matched by key.
std::vector<HeaderDifference> HeaderDifferences(const std::vector<HeaderFact>& first,
                                                const std::vector<HeaderFact>& second);

// True when two facts of the same key hold the same value.
bool SameValue(const HeaderFact& a, const HeaderFact& b);

}  // namespace padloom
