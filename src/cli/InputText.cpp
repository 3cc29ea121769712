/*
 * Renders the input of one frame as a line of text in fixed columns. FrameLine writes the frame
 * number and chooses between "missing", "reset" and the controller words; WordText spells each
 * word with the grid's column letters, and AppendCell pads the cells so that successive lines
 * align.
 */
#include "cli/InputText.h"

#include <algorithm>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "movie/SmvFormat.h"

namespace padloom::cli {
namespace {

constexpr std::size_t kFrameWidth = 10;  // the digits of the largest frame, 2^31 - 1
constexpr std::size_t kWordWidth = 19;   // twelve buttons, " [", four marks and "]"
constexpr std::uint16_t kNoButtonBits = 0x000F;
constexpr std::uint16_t kBitZero = 0x0001;

void AppendCell(std::string& line, const std::string& cell) {
  line += "  ";
  line += cell;
  // The min keeps the unsigned subtraction from wrapping: a cell wider than the column gets no
  // padding.
  line.append(kWordWidth - std::min(kWordWidth, cell.size()), ' ');
}

}  // namespace

std::string WordText(std::uint16_t word) {
  std::string buttons;
  std::string marks;
  for (int column = 1; column <= PatternGrid::kColumns; ++column) {
    const std::uint16_t bit = ColumnBit(column);
    const char letter = PatternGrid::ColumnCaption(column)[0];
    // A button's column adds a character even when it is not pressed, which keeps the later
    // letters in place. The other columns add a mark only when set.
    if ((bit & kNoButtonBits) == 0) {
      buttons += (word & bit) != 0 ? letter : ' ';
    } else if ((word & bit) != 0) {
      marks += letter;
    }
  }
  // Bit 0 is tested outside the loop and marked last: word 0x0001 gives twelve blanks and " [*]".
  if ((word & kBitZero) != 0) {
    marks += '*';
  }
  return marks.empty() ? buttons : buttons + " [" + marks + "]";
}

std::string FrameLine(std::int64_t frame, std::span<const std::uint8_t> sample, int controllers) {
  std::string line = std::to_string(frame);
  line.insert(0, kFrameWidth - std::min(kFrameWidth, line.size()), ' ');
  const auto words = static_cast<std::size_t>(std::max(controllers, 0));
  const std::size_t size = smv::kControllerWordSize * words;
  // This test comes first because the next one reads `size` bytes. There, size > 0 matters since
  // all_of is true for an empty range, which would show a movie without controllers as reset.
  if (sample.size() < size) {
    AppendCell(line, "missing");
  } else if (size > 0 &&
             std::all_of(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(size),
                         [](std::uint8_t byte) { return byte == 0xFF; })) {
    AppendCell(line, "reset");
  } else {
    for (std::size_t slot = 0; slot < words; ++slot) {
      // The low byte comes first: bytes 0x80, 0x10 make the word 0x1080.
      AppendCell(line, WordText(static_cast<std::uint16_t>(sample[2 * slot] |
                                                           (unsigned{sample[2 * slot + 1]} << 8))));
    }
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace padloom::cli
