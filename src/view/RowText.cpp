/*
 * Turns rows of movie input into text whose columns line up. AppendRowLine pads the frame number,
 * takes each slot's cell from CellText, pads that too and cuts the trailing blanks. CellText gives
 * a row without input its label, and otherwise passes the slot's word to WordText, which walks the
 * grid columns.
 */
#include "view/RowText.h"

#include <algorithm>

#include "grid/ControllerWord.h"
#include "view/ViewTexts.h"

namespace padloom {
namespace {

constexpr std::uint16_t kNoButtonBits = 0x000F;
constexpr std::uint16_t kBitZero = 0x0001;

// A column whose bit is one of the low four goes into the brackets, not among the letters.
bool IsButtonColumn(int column) {
  return (ColumnBit(column) & kNoButtonBits) == 0;
}

}  // namespace

bool HasNoButtonBits(std::uint16_t word) {
  return (word & kNoButtonBits) != 0;
}

std::string WordText(std::uint16_t word) {
  std::string text;
  std::string marks;
  for (int column = 1; column <= PatternGrid::kColumns; ++column) {
    const bool set = (word & ColumnBit(column)) != 0;
    const char caption = PatternGrid::ColumnCaption(column)[0];
    if (IsButtonColumn(column)) {
      text += set ? caption : ' ';
    } else if (set) {
      marks += caption;
    }
  }
  if ((word & kBitZero) != 0) {
    marks += view_texts::kBitZeroMark;
  }
  // For 0x0001 no letter is set, so the text is one blank for each button column, then " [*]".
  if (!marks.empty()) {
    text += " [" + marks + "]";
  }
  return text;
}

std::string FrameText(std::int64_t frame) {
  return std::to_string(frame);
}

std::string CellText(const InputRow& row, int slot) {
  const auto first_only = [slot](const char* text) { return std::string(slot == 0 ? text : ""); };
  switch (row.kind) {
    case RowKind::kReset:
      return first_only(view_texts::kReset);
    case RowKind::kMissing:
      return first_only(view_texts::kMissing);
    case RowKind::kUnreadable:
      return first_only(view_texts::kUnreadable);
    case RowKind::kInput:
      break;
  }
  if (slot < 0 || slot >= row.count) {
    return "";
  }
  return WordText(row.words[static_cast<std::size_t>(slot)]);
}

void AppendRowLine(const InputRow& row, std::string* text) {
  const std::size_t start = text->size();
  const std::string frame = FrameText(row.frame);
  // The subtraction is unsigned and would wrap for a longer number, hence the test; 1234 gets six
  // blanks.
  if (frame.size() < kFrameTextWidth) {
    text->append(kFrameTextWidth - frame.size(), ' ');
  }
  *text += frame;
  const int slots = row.kind == RowKind::kInput ? row.count : 1;
  for (int slot = 0; slot < slots; ++slot) {
    const std::string cell = CellText(row, slot);
    *text += "  ";
    *text += cell;
    if (cell.size() < kWordTextWidth) {
      text->append(kWordTextWidth - cell.size(), ' ');
    }
  }
  // The blanks at the end of this line go; what lies before it in `text` is not this line's.
  std::size_t end = text->size();
  // The frame's digits stop this loop, so a row whose words are all 0 leaves just the padded
  // number.
  while (end > start && (*text)[end - 1] == ' ') {
    --end;
  }
  text->resize(end);
}

std::string RowLine(const InputRow& row) {
  std::string line;
  AppendRowLine(row, &line);
  return line;
}

}  // namespace padloom
