#include "movie/ButtonEdit.h"

#include <array>
#include <cstddef>
#include <span>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "grid/WordSource.h"
#include "movie/FrameEditTexts.h"

namespace padloom {
namespace {

namespace texts = frame_edit_texts;

bool Valid(const Movie& movie, int player, int button) {
  return button >= 0 && button < kButtons && player >= 1 && player <= kPlayers &&
         movie.layout().players[static_cast<std::size_t>(player - 1)];
}

InsertResult Refused(const FrameRange& range, InsertResult::Kind kind) {
  InsertResult result;
  result.kind = kind;
  result.range = range;
  return result;
}

// Add presses the bit and Remove releases it, each leaving every other bit of the word as it is
// found when the word is stored.
InsertResult WriteBit(Movie& movie, const FrameRange& range, int player, int button, bool pressed,
                      const std::string& step_name) {
  PlayerSet players{};
  std::array<std::uint16_t, kPlayers> words{};
  players[static_cast<std::size_t>(player - 1)] = true;
  words[static_cast<std::size_t>(player - 1)] = ButtonBit(button);
  const ConstantWords source(players, words);
  InsertPolicy policy;
  policy.mode = pressed ? InsertMode::kAdd : InsertMode::kRemove;
  // Unset: a reset in the frames is kept and nothing is written.
  policy.overwrite_resets = nullptr;
  policy.step_name = step_name;
  return Insert(movie, range, source, policy);
}

std::string Caption(int button) {
  return PatternGrid::ColumnCaption(ButtonColumn(button));
}

}  // namespace

InsertResult ToggleButton(Movie& movie, std::int64_t frame, int player, int button) {
  const FrameRange range{frame, frame};
  if (!Valid(movie, player, button)) {
    return Refused(range, InsertResult::Kind::kNothingToWrite);
  }
  if (frame < 0 || frame > movie.header().FrameCount) {
    // Insert tells these before it reads anything.
    return WriteBit(movie, range, player, button, true, {});
  }
  // The bit as the file holds it now decides the way; a file that ends before the word reads
  // as no button, and Insert then finds it cut.
  const MovieLayout& layout = movie.layout();
  std::array<std::uint8_t, 2> bytes{};
  std::size_t got = 0;
  const std::int64_t position = layout.SamplePosition(frame) + 2 * layout.SlotOf(player);
  if (const int error = movie.ReadSpan(position, bytes, &got); error != 0) {
    InsertResult result = Refused(range, InsertResult::Kind::kReadFailed);
    result.error = error;
    return result;
  }
  const auto word = static_cast<std::uint16_t>(got == bytes.size() ? bytes[0] | bytes[1] << 8 : 0);
  const bool pressed = (word & ButtonBit(button)) != 0;
  return WriteBit(movie, range, player, button, !pressed,
                  texts::ToggleStep(Caption(button), player, frame));
}

InsertResult SetButton(Movie& movie, const FrameRange& range, int player, int button,
                       bool pressed) {
  if (!Valid(movie, player, button)) {
    return Refused(range, InsertResult::Kind::kNothingToWrite);
  }
  return WriteBit(movie, range, player, button, pressed,
                  texts::SetStep(Caption(button), player, range.first, range.last, pressed));
}

}  // namespace padloom
