#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "movie/HeaderFacts.h"
#include "movie/MovieProperties.h"

namespace padloom::cli {

// The value of `fact` in JSON: null for a fact without a value.
nlohmann::ordered_json FactJson(const HeaderFact& fact);

// What info shows of the movie at `path` with `properties`: its path, then one "name: value" line
// for each of the header's facts. A control character of a text (the author's line may hold any)
// is shown as U+FFFD, so that each fact keeps to its line.
std::string InfoText(const std::string& path, const MovieProperties& properties);

// The same as one JSON object, followed by a line break; a fact without a value is null.
std::string InfoJson(const std::string& path, const MovieProperties& properties);

}  // namespace padloom::cli
