#pragma once

#include "movie/MovieLayout.h"

namespace padloom {

// Where a movie keeps its input, as a view of the movie reads it: the movie's own layout, so that
// a view finds every sample where Insert and Convert do.
using InputLayout = MovieLayout;

}  // namespace padloom
