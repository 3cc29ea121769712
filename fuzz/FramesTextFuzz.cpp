// Reads the input as copied frames, the text that Edit > Paste takes from the clipboard: any text
// either reads as frames or is refused with the line that is not one. Frames that were read give,
// written out again, the very lines that read back as the same frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "grid/PlayerSet.h"
#include "movie/FrameWords.h"
#include "view/FramesText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using padloom::fuzz::Require;
  if (size == 0) {
    return 0;
  }
  // The first byte picks the players of the movie the text goes into; the rest is the text.
  const padloom::PlayerSet players = padloom::PlayersOf(static_cast<std::uint8_t>(data[0] | 1));
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const padloom::FramesTextReading reading = padloom::ParseFramesText(text, players);
  if (!reading.ok()) {
    Require(reading.empty || reading.line >= 1, "a refusal names the line that is not a frame");
    Require(reading.words.frames == 0, "a refused text gives no frames");
    return 0;
  }
  const padloom::FrameWords& words = reading.words;
  Require(words.players == players, "the frames are for the movie's players");
  Require(words.frames >= 1, "a text of frames holds one at least");
  Require(words.words.size() == static_cast<std::size_t>(words.frames) *
                                    static_cast<std::size_t>(padloom::CountOf(players)),
          "a word for each player in each frame");
  for (std::size_t k = 0; k < words.resets.size(); ++k) {
    Require(words.resets[k] >= 0 && words.resets[k] < words.frames, "a reset is one of the frames");
    Require(k == 0 || words.resets[k - 1] < words.resets[k], "the resets ascend");
  }
  const std::string again = padloom::FramesText(words, 0);
  const padloom::FramesTextReading back = padloom::ParseFramesText(again, players);
  Require(back.ok() && back.words == words, "frames written out read back as the same frames");
  return 0;
}
