/*
 * Binds a channel number to its FileChannels as a SpanRead, holding the channels by reference.
 */
#include "view/ChannelSpanRead.h"

namespace padloom {

SpanRead ChannelSpanRead(io::FileChannels& channels, int channel) {
  return [&channels, channel](std::int64_t position, std::span<std::uint8_t> buffer,
                              std::size_t* done) {
    return channels.ReadSpan(channel, position, buffer, done);
  };
}

}  // namespace padloom
