#pragma once

#include <cstdint>
#include <string>

#include "io/FileChannels.h"

namespace padloom {

// The shape of the demo movie: two controllers, empty input, Left+Right/Up+Down not yet allowed.
inline constexpr std::int32_t kDemoFrameCount = 3000;
inline constexpr std::uint8_t kDemoMask = 0x03;

// Writes, as the whole content of `path`, a version 1 movie of `frame_count` + 1 frames of zero
// words for the controllers of `mask`, with the option byte `option`; the data follows the
// 32-byte header. Uses `channel`, which must be free, and leaves it closed. 0 or a file error.
int WriteBlankMovie(io::FileChannels& channels, int channel, const std::string& path,
                    std::int32_t frame_count, std::uint8_t mask, std::uint8_t option);

// Writes the demo movie to `path` on `channel`; 0 or a file error number.
int WriteDemoMovie(io::FileChannels& channels, int channel, const std::string& path);

}  // namespace padloom
