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

}  // namespace padloom
