#pragma once

#include "movie/Movie.h"
#include "view/InputReader.h"

namespace padloom {

// Span reads of the file of `movie`, which must outlive the reads.
SpanRead MovieSpanRead(const Movie& movie);

}  // namespace padloom
