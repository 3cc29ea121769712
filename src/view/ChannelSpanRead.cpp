#include "view/ChannelSpanRead.h"

#include "io/FileError.h"

namespace padloom {

SpanRead ChannelSpanRead(io::FileChannels& channels, int channel) {
  return [&channels, channel](std::int64_t position, std::span<std::uint8_t> buffer,
                              std::size_t* done) {
    // The channels move 1, 2 or 4 bytes a call; the file layer under them keeps a block of the
    // file, so a screen of rows costs one read of the file.
    *done = 0;
    while (*done < buffer.size()) {
      const bool whole = buffer.size() - *done >= 4;
      const io::ReadResult part =
          whole ? channels.Read32(channel, position + static_cast<std::int64_t>(*done))
                : channels.Read8(channel, position + static_cast<std::int64_t>(*done));
      if (part.error == io::kInputPastEnd && whole) {
        // The last bytes of the file: take them one at a time to find where it ends.
        for (int i = 0; i < 4; ++i) {
          const io::ReadResult byte =
              channels.Read8(channel, position + static_cast<std::int64_t>(*done));
          if (byte.error == io::kInputPastEnd) {
            return 0;
          }
          if (!byte.ok()) {
            return byte.error;
          }
          buffer[(*done)++] = static_cast<std::uint8_t>(byte.value);
        }
        continue;
      }
      if (part.error == io::kInputPastEnd) {
        return 0;
      }
      if (!part.ok()) {
        return part.error;
      }
      for (int i = 0; i < (whole ? 4 : 1); ++i) {
        buffer[(*done)++] = static_cast<std::uint8_t>(part.value >> (8 * i));
      }
    }
    return 0;
  };
}

}  // namespace padloom
