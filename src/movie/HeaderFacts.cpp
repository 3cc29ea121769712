/*
 * Turns a movie's parsed header and properties into a list of typed facts, and a fact's value into
 * one line of text. The lists build on each other: FactsOf for the properties starts from the
 * header's facts, and AllFactsOf extends that list in turn. Facts are made through Fact, which
 * looks up their caption and meaning in kMeanings by key. The order in which they are appended is
 * the order callers see, and FactText reads just the member that the fact's kind selects.
 */
#include "movie/HeaderFacts.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "grid/PlayerSet.h"
#include "movie/HeaderText.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

// How a form names each field and what it says, keyed as the facts are.
struct Meaning {
  // Must match the key passed to Fact letter for letter, as it is the only link between a fact and
  // its row here.
  const char* key;
  const char* caption;
  const char* text;
};
constexpr Meaning kMeanings[] = {
    {"version", "Version", "the version of the movie file's format: 1, 4 or 5"},
    {"frame_count", "Frame count",
     "the movie's last frame: it holds input for frames 0 to this one"},
    {"controllers", "Controllers", "the controllers whose input the movie holds"},
    {"allow_udlr", "Allow Left+Right/Up+Down",
     "whether Left+Right and Up+Down may be pressed together (bit 2 of the sync flags)"},
    {"controller_data_offset", "Controller data offset",
     "where the controller input begins: bytes from the file's start"},
    {"ports", "Ports", "the device plugged into each of the console's two ports"},
    {"sample_count", "Sample count", "how many input samples the movie stores"},
    {"author", "Author", "the author's line, stored after the header"},
    {"author_space", "Author room",
     "the bytes the author's line can take where it is; a longer line makes Padloom write the "
     "movie anew with room for it"},
    {"recorded", "Recorded", "when the movie was started (its identifier)"},
    {"rerecord_count", "Rerecord count",
     "how many times a savestate was loaded while the movie was recorded"},
    {"start", "Start", "whether the movie starts from power-on or from its savestate"},
    {"region", "Region", "the console it plays on: NTSC (60 frames a second) or PAL (50)"},
    {"sync_flags", "Sync flags",
     "the emulator's settings that playing the movie needs; bit 2 allows Left+Right/Up+Down, bit "
     "6 says the ROM's CRC32 and name are stored"},
    {"savestate_offset", "Savestate offset",
     "where the savestate begins: bytes from the file's start"},
    {"rom_crc32", "ROM CRC32", "the CRC32 of the ROM the movie was recorded with"},
    {"rom_name", "ROM name", "the name the ROM's header gives the game"},
    {"signature", "Signature", "the bytes that mark an SNES9x movie: \"SMV\" and 1A"},
    {"reserved_flags", "Reserved flags",
     "the byte after the start flags; more of the emulator's settings"},
    {"port_ids", "Port controller IDs",
     "the controller numbers assigned to each port; \"none\" where no controller is"},
};

// Wrapping one side in a string_view makes the comparison one of characters; two plain pointers
// would be compared by address.
const Meaning* MeaningOf(const char* key) {
  for (const Meaning& meaning : kMeanings) {
    if (std::string_view(meaning.key) == key) {
      return &meaning;
    }
  }
  return nullptr;
}

// A key without a row in kMeanings is no error: caption and meaning just stay empty. The caller
// fills in the value member that belongs to `kind`.
HeaderFact Fact(const char* label, const char* key, HeaderFact::Kind kind) {
  HeaderFact fact;
  fact.label = label;
  fact.key = key;
  if (const Meaning* meaning = MeaningOf(key); meaning != nullptr) {
    fact.caption = meaning->caption;
    fact.meaning = meaning->text;
  }
  fact.kind = kind;
  return fact;
}

// The 64-bit value holds any unsigned 32-bit count or offset without turning it negative.
HeaderFact Number(const char* label, const char* key, std::int64_t value) {
  HeaderFact fact = Fact(label, key, HeaderFact::Kind::kNumber);
  fact.number = value;
  return fact;
}

HeaderFact Text(const char* label, const char* key, std::string value) {
  HeaderFact fact = Fact(label, key, HeaderFact::Kind::kText);
  fact.text = std::move(value);
  return fact;
}

// `text` with each C0 and C1 control character (U+0000 to U+001F, U+007F to U+009F) as U+FFFD.
// `text` is UTF-8 as the header's facts give it.
std::string LineSafe(const std::string& text) {
  std::string safe;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // In UTF-8 a C1 control is the byte C2 followed by 80 to 9F, so the second byte decides: C2 85
    // (U+0085) is replaced, while C2 A9 (U+00A9) is kept. The size is tested first so that a C2 at
    // the very end does not read past the text.
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) {
      AppendUtf8(safe, 0xFFFD);
      // Steps over the second byte of a C1 pair, which would otherwise be copied as a stray
      // continuation byte after the replacement.
      at += c1 ? 1 : 0;
    } else {
      // Other bytes from 0x80 up pass through one at a time, so longer UTF-8 sequences come out
      // whole.
      safe.push_back(text[at]);
    }
  }
  return safe;
}

// Pads with zeros to eight digits, so 0x1a2b gives "00001a2b"; the ninth char of the buffer is for
// the terminating null.
std::string HexDigits(std::uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value));
  return digits;
}

}  // namespace

std::string PortName(std::uint8_t type) {
  switch (type) {
    case smv::kPortNone:
      return "none";
    case smv::kPortJoypad:
      return "joypad";
    case smv::kPortMouse:
      return "mouse";
    case smv::kPortSuperScope:
      return "superscope";
    case smv::kPortJustifier:
      return "justifier";
    case smv::kPortMultitap:
      return "multitap";
    default:
      // to_string takes the byte as an integer, so it appears as a decimal number and not as a
      // character.
      return "type " + std::to_string(type);
  }
}

std::vector<HeaderFact> FactsOf(const MovieHeader& header) {
  std::vector<HeaderFact> facts;
  facts.push_back(Number("version", "version", header.version));
  facts.push_back(Number("frame count", "frame_count", header.FrameCount));
  HeaderFact controllers = Fact("controllers", "controllers", HeaderFact::Kind::kPlayers);
  // Counting upwards keeps `players` ascending, as HeaderFact promises. A mask with no player
  // leaves the list empty, which FactText shows as "none".
  for (int player = 1; player <= kPlayers; ++player) {
    if (HasPlayer(header.mask, player)) {
      controllers.players.push_back(player);
    }
  }
  facts.push_back(controllers);
  HeaderFact option = Fact("allow left+right/up+down", "allow_udlr", HeaderFact::Kind::kSwitch);
  option.on = header.AllowUDLR();
  facts.push_back(option);
  facts.push_back(Number("controller data offset", "controller_data_offset", header.data_offset));
  // For other versions these facts are left out rather than given as zero, so a comparison with an
  // extended header reports them as fields that one movie lacks.
  if (smv::HasExtendedHeader(header.version)) {
    HeaderFact ports = Fact("ports", "ports", HeaderFact::Kind::kNames);
    for (const std::uint8_t type : header.port_types) {
      ports.names.push_back(PortName(type));
    }
    facts.push_back(ports);
    facts.push_back(Number("sample count", "sample_count", header.sample_count));
  }
  return facts;
}

std::vector<HeaderFact> FactsOf(const MovieProperties& properties) {
  std::vector<HeaderFact> facts = FactsOf(properties.header);
  if (properties.author) {
    facts.push_back(Text("author", "author", *properties.author));
  } else {
    // The fact is added even without a value, so the "author" key is present either way and
    // AllFactsOf finds its place to insert the author's room.
    facts.push_back(Fact("author", "author", HeaderFact::Kind::kMissing));
  }
  facts.push_back(Text("recorded", "recorded", UtcTimeText(properties.identifier)));
  facts.push_back(Number("rerecord count", "rerecord_count", properties.rerecord_count));
  facts.push_back(
      Text("start", "start", properties.StartsFromPowerOn() ? "power-on" : "savestate"));
  facts.push_back(Text("region", "region", properties.IsPal() ? "PAL" : "NTSC"));
  HeaderFact sync = Fact("sync flags", "sync_flags", HeaderFact::Kind::kFlags);
  sync.number = properties.SyncFlags();
  facts.push_back(sync);
  facts.push_back(Number("savestate offset", "savestate_offset", properties.savestate_offset));
  // The CRC32 and the name come together or not at all.
  if (properties.rom) {
    facts.push_back(Text("rom crc32", "rom_crc32", HexDigits(properties.rom->crc32)));
    facts.push_back(Text("rom name", "rom_name", properties.rom->name));
  }
  return facts;
}

std::vector<HeaderFact> AllFactsOf(const MovieProperties& properties) {
  std::vector<HeaderFact> facts = FactsOf(properties);
  for (auto at = facts.begin(); at != facts.end(); ++at) {
    if (at->key == "author") {
      // Inserting may move the vector's storage and invalidates `at`, so the loop has to end right
      // after it. `at + 1` is valid even for the last fact, where it equals end().
      facts.insert(at + 1, Number("author room", "author_space", properties.author_space));
      break;
    }
  }
  // Prints the lowest byte first, the order the bytes have in a little-endian file: 0x1A564D53
  // becomes "53 4d 56 1a". Those 11 characters and the null fit the buffer.
  char signature[16];
  std::snprintf(signature, sizeof signature, "%02x %02x %02x %02x",
                static_cast<unsigned>(properties.signature & 0xFF),
                static_cast<unsigned>((properties.signature >> 8) & 0xFF),
                static_cast<unsigned>((properties.signature >> 16) & 0xFF),
                static_cast<unsigned>(properties.signature >> 24));
  facts.push_back(Text("signature", "signature", signature));
  HeaderFact reserved = Fact("reserved flags", "reserved_flags", HeaderFact::Kind::kFlags);
  reserved.number = properties.extra_sync_flags;
  facts.push_back(reserved);
  if (smv::HasExtendedHeader(properties.header.version)) {
    HeaderFact ids = Fact("port controller ids", "port_ids", HeaderFact::Kind::kNames);
    for (std::size_t port = 0; port < properties.port_ids.size(); ++port) {
      std::string list;
      for (const std::uint8_t id : properties.port_ids[port]) {
        // Appended piece by piece: GCC 12 warns, wrongly, about a prefix added with operator+.
        list += list.empty() ? "" : " ";
        // The value FF stands for no controller, so the IDs 0, 1 and FF of the first port read
        // "port 1: 0 1 none".
        list += id == 0xFF ? std::string("none") : std::to_string(id);
      }
      ids.names.push_back("port " + std::to_string(port + 1) + ": " + list);
    }
    facts.push_back(ids);
  }
  return facts;
}

// Each kind returns from inside the switch. An empty list of players reads "none", but an empty
// list of names gives an empty string.
std::string FactText(const HeaderFact& fact) {
  std::string text;
  switch (fact.kind) {
    case HeaderFact::Kind::kNumber:
      return std::to_string(fact.number);
    case HeaderFact::Kind::kSwitch:
      return fact.on ? "on" : "off";
    case HeaderFact::Kind::kPlayers:
      if (fact.players.empty()) {
        return "none";
      }
      for (const int player : fact.players) {
        // The separator goes before each number except the first, so none trails: players 1 and 3
        // give "1, 3".
        text += (text.empty() ? "" : ", ") + std::to_string(player);
      }
      return text;
    case HeaderFact::Kind::kNames:
      for (const std::string& name : fact.names) {
        text += (text.empty() ? "" : ", ") + name;
      }
      return text;
    case HeaderFact::Kind::kText:
      // Control characters are replaced only in the shown text; the fact keeps the original, so
      // SameValue still tells apart two lines that look alike here.
      return LineSafe(fact.text);
    case HeaderFact::Kind::kFlags: {
      char flags[8];
      // The mask limits the value to two hex digits, so the text has a fixed width (5 gives
      // "0x05") and fits the buffer.
      std::snprintf(flags, sizeof flags, "0x%02x", static_cast<unsigned>(fact.number & 0xFF));
      return flags;
    }
    case HeaderFact::Kind::kMissing:
      return "(unreadable)";
  }
  // Reached only if `kind` holds none of the enumeration's values; the text is then empty.
  return text;
}

}  // namespace padloom
