#include "cli/MovieInfo.h"

#include <nlohmann/json.hpp>

#include "grid/PlayerSet.h"
#include "movie/SmvFormat.h"

namespace padloom::cli {
namespace {

std::string OnOff(bool on) {
  return on ? "on" : "off";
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

std::string InfoText(const std::string& path, const MovieHeader& header) {
  const std::string players = PlayerList(PlayersOf(header.mask));
  std::string text;
  text += "movie: " + path + "\n";
  text += "version: " + std::to_string(header.version) + "\n";
  text += "frame count: " + std::to_string(header.FrameCount) + "\n";
  text += "controllers: " + (players.empty() ? std::string("none") : players) + "\n";
  text += "allow left+right/up+down: " + OnOff(header.AllowUDLR) + "\n";
  text += "controller data offset: " + std::to_string(header.data_offset) + "\n";
  if (smv::HasExtendedHeader(header.version)) {
    text +=
        "ports: " + PortName(header.port_types[0]) + ", " + PortName(header.port_types[1]) + "\n";
    text += "sample count: " + std::to_string(header.sample_count) + "\n";
  }
  return text;
}

std::string InfoJson(const std::string& path, const MovieHeader& header) {
  nlohmann::ordered_json info;
  info["movie"] = path;
  info["version"] = header.version;
  info["frame_count"] = header.FrameCount;
  nlohmann::ordered_json controllers = nlohmann::ordered_json::array();
  for (int player = 1; player <= kPlayers; ++player) {
    if (HasPlayer(header.mask, player)) {
      controllers.push_back(player);
    }
  }
  info["controllers"] = controllers;
  info["allow_udlr"] = header.AllowUDLR;
  info["controller_data_offset"] = header.data_offset;
  if (smv::HasExtendedHeader(header.version)) {
    info["ports"] = {PortName(header.port_types[0]), PortName(header.port_types[1])};
    info["sample_count"] = header.sample_count;
  }
  // A path that is not UTF-8 is shown with replacement characters rather than refused.
  return info.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace padloom::cli
