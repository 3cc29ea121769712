#pragma once

#include <cstdint>

#include "io/FileChannels.h"

namespace padloom {

// What a movie's header says about the input it stores.
enum class InputDevices {
  kJoypads,      // one sample of joypad words per frame: Padloom can edit it
  kOtherDevice,  // a port names a mouse, a Super Scope or a Justifier
  kMoreSamples,  // more samples stored than frames
};

// The result of reading the devices; `error` is 0 or the file error number of a failed read.
struct InputDevicesResult {
  InputDevices devices = InputDevices::kJoypads;
  int error = 0;
};

// Reads the version of the movie on `channel` and, for versions 4 and 5, its ports and sample
// count. A sample count smaller than `frame_count` counts as equal, as the emulator reads it.
InputDevicesResult ReadInputDevices(io::FileChannels& channels, int channel,
                                    std::int64_t frame_count);

}  // namespace padloom
