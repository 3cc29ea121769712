#pragma once

#include <string>

#include "movie/MovieHeader.h"

namespace padloom::cli {

// What info shows of the movie at `path` with `header`: its path, then one "name: value" line for
// each of the header's facts.
std::string InfoText(const std::string& path, const MovieHeader& header);

// The same as one JSON object, followed by a line break.
std::string InfoJson(const std::string& path, const MovieHeader& header);

}  // namespace padloom::cli
