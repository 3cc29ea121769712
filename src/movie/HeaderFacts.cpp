#include "movie/HeaderFacts.h"

#include <cstdio>
#include <utility>

#include "grid/PlayerSet.h"
#include "movie/HeaderText.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

HeaderFact Fact(const char* label, const char* key, HeaderFact::Kind kind) {
  HeaderFact fact;
  fact.label = label;
  fact.key = key;
  fact.kind = kind;
  return fact;
}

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
      return "type " + std::to_string(type);
  }
}

std::vector<HeaderFact> FactsOf(const MovieHeader& header) {
  std::vector<HeaderFact> facts;
  facts.push_back(Number("version", "version", header.version));
  facts.push_back(Number("frame count", "frame_count", header.FrameCount));
  HeaderFact controllers = Fact("controllers", "controllers", HeaderFact::Kind::kPlayers);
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
  if (properties.rom) {
    facts.push_back(Text("rom crc32", "rom_crc32", HexDigits(properties.rom->crc32)));
    facts.push_back(Text("rom name", "rom_name", properties.rom->name));
  }
  return facts;
}

namespace {

// `text` with each C0 and C1 control character (U+0000 to U+001F, U+007F to U+009F) as U+FFFD.
// `text` is UTF-8 as the header's facts give it.
std::string LineSafe(const std::string& text) {
  std::string safe;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) {
      AppendUtf8(safe, 0xFFFD);
      at += c1 ? 1 : 0;
    } else {
      safe.push_back(text[at]);
    }
  }
  return safe;
}

}  // namespace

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
        text += (text.empty() ? "" : ", ") + std::to_string(player);
      }
      return text;
    case HeaderFact::Kind::kNames:
      for (const std::string& name : fact.names) {
        text += (text.empty() ? "" : ", ") + name;
      }
      return text;
    case HeaderFact::Kind::kText:
      return LineSafe(fact.text);
    case HeaderFact::Kind::kFlags: {
      char flags[8];
      std::snprintf(flags, sizeof flags, "0x%02x", static_cast<unsigned>(fact.number & 0xFF));
      return flags;
    }
    case HeaderFact::Kind::kMissing:
      return "(unreadable)";
  }
  return text;
}

}  // namespace padloom
