#pragma once

#include "movie/FrameRange.h"
#include "movie/FrameWords.h"
#include "movie/Movie.h"

namespace padloom {

// Replaces `*words` with the input of frames `range` of `movie`: the words of every player the
// movie holds, in its slot order, and the frames that are console resets (their words 0xFFFF, as
// the file holds them). Reads whole spans of samples, up to kInsertChunkBytes at a time. 0, or
// the file error of a read, or kInputPastEnd when the range is no range of the movie's frames or
// the file ends before it does; `*words` holds no frames then.
int ReadFrameWords(const Movie& movie, const FrameRange& range, FrameWords* words);

}  // namespace padloom
