#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "movie/MovieHeader.h"

namespace padloom {

// One field of a movie's header as a reader of the header sees it: a name for a line of text, a
// key for a machine, and its value in the form it has.
struct HeaderFact {
  enum class Kind {
    kNumber,   // `number`
    kSwitch,   // `on`
    kPlayers,  // `players`, in ascending order
    kNames,    // `names`
  };
  std::string label;  // "frame count"
  std::string key;    // "frame_count"
  Kind kind = Kind::kNumber;
  std::int64_t number = 0;
  bool on = false;
  std::vector<int> players;
  std::vector<std::string> names;
};

// The name of port device `type` of a version 4 or 5 header: "none", "joypad", "mouse",
// "superscope", "justifier", "multitap", or "type N" for a type the format does not name.
std::string PortName(std::uint8_t type);

// The fields of `header` that the program reads, in header order: version, frame count,
// controllers, the Left+Right/Up+Down option, the controller data offset, and for versions 4 and 5
// the ports and the sample count.
std::vector<HeaderFact> FactsOf(const MovieHeader& header);

}  // namespace padloom
