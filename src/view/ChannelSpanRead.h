#pragma once

#include "io/FileChannels.h"
#include "view/InputReader.h"

namespace padloom {

// Span reads of the file open on `channel` of `channels`, which must outlive the reads.
SpanRead ChannelSpanRead(io::FileChannels& channels, int channel);

}  // namespace padloom
