#pragma once

#include <cstdint>
#include <string>

#include "movie/MovieHeader.h"

namespace padloom::cli {

// The name of port device `type` of a version 4 or 5 header: "none", "joypad", "mouse",
// "superscope", "justifier", "multitap", or "type N" for a type the format does not name.
std::string PortName(std::uint8_t type);

// What info shows of the movie at `path` with `header`, one "name: value" line each: version,
// frame count, controllers, the Left+Right/Up+Down option, the controller data offset, and for
// versions 4 and 5 the ports and the sample count.
std::string InfoText(const std::string& path, const MovieHeader& header);

// The same as one JSON object, followed by a line break.
std::string InfoJson(const std::string& path, const MovieHeader& header);

}  // namespace padloom::cli
