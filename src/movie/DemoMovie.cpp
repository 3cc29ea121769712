/*
 * Builds a movie file from nothing: a table of header fields written one by one, then a single
 * span of zero words, then a flush. WriteDemoMovie only supplies fixed choices to WriteBlankMovie,
 * which creates the file, has WriteContent fill it and closes the channel. Errors travel back as
 * numbers, and the first one ends the writing.
 */
#include "movie/DemoMovie.h"

#include <vector>

#include "grid/PlayerSet.h"
#include "io/FileError.h"
#include "movie/MovieLayout.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

constexpr std::uint32_t kVersion = 1;
// 2026-01-01 00:00:00 UTC, a fixed identity so that every demo movie is the same file.
constexpr std::uint32_t kRecordTime = 1767225600;

struct HeaderField {
  std::int64_t offset;
  int width;
  std::uint32_t value;
};

// Writes the low bytes of the value that fit the field: 1 or 2 for those widths, while any other
// width is written as 4 bytes.
int WriteField(io::FileChannels& channels, int channel, const HeaderField& field) {
  const std::int64_t position = smv::PositionOf(field.offset);
  switch (field.width) {
    case 1:
      return channels.Write8(channel, position, static_cast<std::uint8_t>(field.value));
    case 2:
      return channels.Write16(channel, position, static_cast<std::uint16_t>(field.value));
    default:
      return channels.Write32(channel, position, field.value);
  }
}

int WriteContent(io::FileChannels& channels, int channel, std::int32_t frame_count,
                 std::uint8_t mask, std::uint8_t option) {
  // Goes into the header and also places the words below, so the header cannot point anywhere but
  // at the data.
  const auto data_offset = static_cast<std::uint32_t>(smv::kBaseHeaderSize);
  const HeaderField header[] = {
      {smv::kSignatureOffset, 4, smv::kSignature},
      {smv::kVersionOffset, 4, kVersion},
      {smv::kRecordTimeOffset, 4, kRecordTime},
      {smv::kRerecordOffset, 4, 0},
      {smv::kFrameCountOffset, 4, static_cast<std::uint32_t>(frame_count)},
      {smv::kMaskOffset, 1, static_cast<std::uint32_t>(mask & kPlayerMaskBits)},
      {smv::kStartFlagsOffset, 1, smv::kStartsFromReset},
      {smv::kReservedOffset, 1, 0},
      {smv::kOptionOffset, 1, option},
      // No savestate and no metadata: both begin where the controller data does.
      {smv::kSavestateOffsetOffset, 4, data_offset},
      {smv::kDataOffsetOffset, 4, data_offset},
  };
  for (const HeaderField& field : header) {
    if (const int error = WriteField(channels, channel, field); error != 0) {
      return error;
    }
  }
  // One word per stored frame and player. For the demo, 3000 counts 3001 frames and mask 0x03
  // gives two players, so 6002 words. The mask is cut to the player bits exactly as in the header,
  // which keeps the amount of data in step with the controllers the header names.
  const std::int64_t words = FramesStored(frame_count) * CountOf(PlayersOf(mask & kPlayerMaskBits));
  const std::vector<std::uint8_t> blank(static_cast<std::size_t>(words * smv::kControllerWordSize),
                                        0);
  if (const int error = channels.WriteSpan(channel, smv::PositionOf(data_offset), blank);
      error != 0) {
    return error;
  }
  return channels.Flush(channel);
}

}  // namespace

int WriteBlankMovie(io::FileChannels& channels, int channel, const std::string& path,
                    std::int32_t frame_count, std::uint8_t mask, std::uint8_t option) {
  // Refused before the file is created, so a negative count leaves an older file at this path as
  // it was.
  if (frame_count < 0) {
    return io::kBadRecordNumber;
  }
  // An older file in its place must not leave a longer tail behind.
  if (const int error = channels.CreateEmpty(channel, path); error != 0) {
    return error;
  }
  // The channel is closed whether or not the content was written, since callers count on getting
  // it back free. A write error wins over a close error because it came first; a close error alone
  // still makes the whole call fail.
  const int error = WriteContent(channels, channel, frame_count, mask, option);
  const int closed = channels.Close(channel);
  return error != 0 ? error : closed;
}

int WriteDemoMovie(io::FileChannels& channels, int channel, const std::string& path) {
  // Sync data present, Left+Right/Up+Down clear, so that opening it shows the option question.
  constexpr std::uint8_t kDemoOption = 0x01;
  return WriteBlankMovie(channels, channel, path, kDemoFrameCount, kDemoMask, kDemoOption);
}

}  // namespace padloom
