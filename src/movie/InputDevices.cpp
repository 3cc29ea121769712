/*
 * Reads the version, the two port types and the sample count from a movie's header in that order,
 * and returns at the first one that settles the answer.
 */
#include "movie/InputDevices.h"

#include "movie/SmvFormat.h"

namespace padloom {
namespace {

bool IsOtherDevice(std::uint32_t port_type) {
  return port_type == smv::kPortMouse || port_type == smv::kPortSuperScope ||
         port_type == smv::kPortJustifier;
}

}  // namespace

InputDevicesResult ReadInputDevices(io::FileChannels& channels, int channel,
                                    std::int64_t frame_count) {
  const io::ReadResult version = channels.Read32(channel, smv::PositionOf(smv::kVersionOffset));
  if (!version.ok()) {
    // The devices value is only a filler after a failed read, so a caller must look at the error
    // first.
    return {InputDevices::kJoypads, version.error};
  }
  if (!smv::HasExtendedHeader(version.value)) {
    return {};
  }
  for (std::int64_t port = 0; port < 2; ++port) {
    const io::ReadResult type =
        channels.Read8(channel, smv::PositionOf(smv::kPortTypeOffset + port));
    if (!type.ok()) {
      return {InputDevices::kJoypads, type.error};
    }
    if (IsOtherDevice(type.value)) {
      return {InputDevices::kOtherDevice, 0};
    }
  }
  const io::ReadResult samples = channels.Read32(channel, smv::PositionOf(smv::kSampleCountOffset));
  if (!samples.ok()) {
    return {InputDevices::kJoypads, samples.error};
  }
  // With a frame_count of 100, 101 samples give kMoreSamples, while 100 or fewer pass.
  if (static_cast<std::int64_t>(samples.value) > frame_count) {
    return {InputDevices::kMoreSamples, 0};
  }
  return {};
}

}  // namespace padloom
