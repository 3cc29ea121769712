#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "movie/MovieHeader.h"
#include "movie/MovieProperties.h"

namespace padloom {

// One field of a movie's header as a reader of the header sees it: a name for a line of text, a
// key for a machine, and its value in the form it has.
struct HeaderFact {
  enum class Kind {
    kNumber,   // `number`
    kSwitch,   // `on`
    kPlayers,  // `players`, in ascending order
    kNames,    // `names`
    kText,     // `text`, UTF-8
    kFlags,    // `number`, a byte of flags
    kMissing,  // no value: the header's offsets leave the field no place in the file
  };
  std::string label;    // "frame count"
  std::string key;      // "frame_count"
  std::string caption;  // "Frame count", as a form's label names it
  std::string meaning;  // what the field says, for a reader who does not know the format
  Kind kind = Kind::kNumber;
  std::int64_t number = 0;
  bool on = false;
  std::vector<int> players;
  std::vector<std::string> names;
  std::string text;
};

// The name of port device `type` of a version 4 or 5 header: "none", "joypad", "mouse",
// "superscope", "justifier", "multitap", or "type N" for a type the format does not name.
std::string PortName(std::uint8_t type);

// The fields of `header` that the program reads, in header order: version, frame count,
// controllers, the Left+Right/Up+Down option, the controller data offset, and for versions 4 and 5
// the ports and the sample count.
std::vector<HeaderFact> FactsOf(const MovieHeader& header);

// The facts of `properties.header` as above, then the author's line, the time of recording, the
// rerecord count, the start (power-on or savestate), the region (NTSC or PAL), the sync flags, the
// savestate offset and, when the movie holds them, the ROM's CRC32 (8 lower-case hex digits) and
// name.
std::vector<HeaderFact> FactsOf(const MovieProperties& properties);

// Every field of `properties`: the facts above with, after the author's line, the room it has in
// place, and at the end the signature, the byte after the start flags and, for versions 4 and 5,
// the controller IDs of each port.
std::vector<HeaderFact> AllFactsOf(const MovieProperties& properties);

// The value of `fact` as one line of text: numbers in decimal, a switch "on" or "off", players
// and names joined by ", " (no players: "none"), flags as "0x" and two hex digits, a missing value
// "(unreadable)". A control character of a text (the author's line may hold any) is shown as
// U+FFFD, so that the value keeps to its line.
std::string FactText(const HeaderFact& fact);

}  // namespace padloom
