/*
 * Wraps a movie in a callable that forwards span reads by reference.
 */
#include "view/MovieSpanRead.h"

namespace padloom {

SpanRead MovieSpanRead(const Movie& movie) {
  return [&movie](std::int64_t position, std::span<std::uint8_t> buffer, std::size_t* done) {
    return movie.ReadSpan(position, buffer, done);
  };
}

}  // namespace padloom
