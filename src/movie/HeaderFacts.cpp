#include "movie/HeaderFacts.h"

#include "grid/PlayerSet.h"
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

}  // namespace padloom
