/*
 * Writes a run of frames as lines of text and reads such lines back. FramesText fills one InputRow
 * per frame and has AppendRowLine print it. ParseFramesText splits the text into lines, ReadLine
 * cuts a line into columns of fixed width, and WordOf turns a column into a controller word. A
 * refusal passes its reason up through `why`, and the first one ends the whole parse.
 */
#include "view/FramesText.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "view/InputRow.h"
#include "view/RowText.h"
#include "view/ViewTexts.h"

namespace padloom {
namespace {

// Fills every slot of a reset frame, in writing and in reading alike.
constexpr std::uint16_t kResetWord = 0xFFFF;
// From the start of one column of a line to the next: the column and the two blanks after it.
constexpr std::size_t kColumnStep = kWordTextWidth + 2;
static_assert(kButtonCount == kButtons, "the view shows every button of a controller");

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view TrimEnd(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The bit that the mark `mark` in brackets stands for, or 0 for a character that is no mark.
std::uint16_t MarkBit(char mark) {
  // Bit 0 has no grid column, so the search below could not find it.
  if (mark == view_texts::kBitZeroMark) {
    return 0x0001;
  }
  for (int column = 1; column <= PatternGrid::kColumns; ++column) {
    const char caption = PatternGrid::ColumnCaption(column)[0];
    // Only the columns that no button has carry a mark.
    if (caption == mark && HasNoButtonBits(ColumnBit(column))) {
      return ColumnBit(column);
    }
  }
  return 0;
}

// The word of one column's text (up to kWordTextWidth characters, blanks at its end cut), or
// none with `*why` said.
std::optional<std::uint16_t> WordOf(std::string_view cell, int column, std::string* why) {
  const std::string where = "in column " + std::to_string(column) + ", ";
  std::uint16_t word = 0;
  // Each button has a fixed place in the cell, so a letter shifted by one is refused rather than
  // taken for another button. Places past the end of a short cell count as blanks.
  for (int button = 0; button < kButtons; ++button) {
    const char found = static_cast<std::size_t>(button) < cell.size()
                           ? cell[static_cast<std::size_t>(button)]
                           : ' ';
    const char caption = PatternGrid::ColumnCaption(ButtonColumn(button))[0];
    if (found == caption) {
      word = static_cast<std::uint16_t>(word | ButtonBit(button));
    } else if (found != ' ') {
      *why = where + "character " + std::to_string(button + 1) + " is '" + found +
             "' where only '" + caption + "' or a blank may be";
      return std::nullopt;
    }
  }
  const std::string_view marks = TrimEnd(cell.size() > static_cast<std::size_t>(kButtons)
                                             ? cell.substr(static_cast<std::size_t>(kButtons))
                                             : std::string_view());
  if (marks.empty()) {
    return word;
  }
  // The least that passes is a blank, the brackets and one mark, 4 characters, so empty brackets
  // are refused. For " [0*]" the loop below gets the 2 characters from index 2, "0*".
  if (marks.size() < 4 || marks.substr(0, 2) != " [" || marks.back() != ']') {
    *why = where + "the buttons are followed by \"" + std::string(marks) +
           "\" where only bits in brackets, such as \" [0*]\", may be";
    return std::nullopt;
  }
  for (const char mark : marks.substr(2, marks.size() - 3)) {
    const std::uint16_t bit = MarkBit(mark);
    // The test for a bit already set must come before the bit is added, or a repeated mark would
    // pass unnoticed.
    if (bit == 0 || (word & bit) != 0) {
      *why = where + "'" + std::string(1, mark) + "' in brackets is " +
             (bit == 0 ? "no bit (0, 1, 2 or *)" : "given twice");
      return std::nullopt;
    }
    word = static_cast<std::uint16_t>(word | bit);
  }
  return word;
}

// Reads one line into `words` (a frame for `count` players) and `*reset`; false with `*why`.
bool ReadLine(std::string_view line, std::size_t count, std::vector<std::uint16_t>* words,
              bool* reset, int* columns, std::string* why) {
  const std::size_t digits = line.find_first_not_of(' ');
  // For a line of blanks `digits` is npos and this search finds nothing either, so both can be
  // tested together below. A line that is only a number makes `number_end` the line's length.
  const std::size_t after = line.find_first_not_of("0123456789", digits);
  const std::size_t number_end = after == std::string_view::npos ? line.size() : after;
  if (digits == std::string_view::npos || number_end == digits) {
    *why = "it does not begin with a frame number";
    return false;
  }
  std::string_view rest = TrimEnd(line.substr(number_end));
  // Every player starts with no buttons, so a line that ends early leaves the remaining players at
  // 0. This also clears the words of the line before, as the caller reuses the vector.
  words->assign(count, 0);
  *reset = false;
  if (rest.empty()) {
    return true;
  }
  // The blanks at the end are gone already, so a valid rest has at least one character after its
  // two blanks.
  if (rest.size() < 3 || rest.substr(0, 2) != "  ") {
    *why = "the frame number is not followed by two blanks";
    return false;
  }
  rest.remove_prefix(2);
  if (rest == view_texts::kReset) {
    words->assign(count, kResetWord);
    *reset = true;
    return true;
  }
  if (rest == view_texts::kMissing || rest == view_texts::kUnreadable) {
    *why = "the frame is " + std::string(rest) + ", not input";
    return false;
  }
  int column = 0;
  // Columns are found by position alone, kColumnStep apart, so a player without buttons still
  // takes up the full width of a column.
  for (std::size_t start = 0; start < rest.size(); start += kColumnStep, ++column) {
    const std::string_view cell = rest.substr(start, kWordTextWidth);
    const std::size_t gap = start + kWordTextWidth;
    // Text in the gap would mean that this column runs on into the next one. The last column may
    // have no gap after it.
    if (gap < rest.size() && !IsBlank(rest.substr(gap, 2))) {
      *why = "column " + std::to_string(column + 1) + " is longer than " +
             std::to_string(kWordTextWidth) + " characters";
      return false;
    }
    const std::optional<std::uint16_t> word = WordOf(cell, column + 1, why);
    if (!word) {
      return false;
    }
    // Columns past the players have been checked by WordOf like the others; only their words are
    // dropped.
    if (static_cast<std::size_t>(column) < count) {
      (*words)[static_cast<std::size_t>(column)] = *word;
    }
  }
  *columns = std::max(*columns, column);
  return true;
}

}  // namespace

std::string FramesText(const FrameWords& words, std::int64_t first) {
  const int count = CountOf(words.players);
  std::string text;
  InputRow row;
  row.count = count;
  // Moves forward together with `frame`, so the resets must be ascending and without duplicates: a
  // repeated entry would never be passed, and later resets would print as input. They count from
  // the run's start, not from `first`.
  auto next_reset = words.resets.begin();
  for (std::int64_t frame = 0; frame < words.frames; ++frame) {
    row.frame = first + frame;
    row.kind = RowKind::kInput;
    if (next_reset != words.resets.end() && *next_reset == frame) {
      row.kind = RowKind::kReset;
      ++next_reset;
    }
    // The words lie frame by frame: with 2 players, frame 3 begins at index 6.
    const auto at = static_cast<std::size_t>(frame) * static_cast<std::size_t>(count);
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(count); ++slot) {
      row.words[slot] = row.kind == RowKind::kReset ? kResetWord : words.words[at + slot];
    }
    AppendRowLine(row, &text);
    text += '\n';
  }
  return text;
}

FramesTextReading ParseFramesText(std::string_view text, const PlayerSet& players) {
  FramesTextReading reading;
  reading.words.players = players;
  const auto count = static_cast<std::size_t>(CountOf(players));
  std::vector<std::string_view> lines;
  // The bound includes text.size(), so a final newline yields one more, empty line, and an empty
  // text yields one too. The loop below drops them.
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    begin = end + 1;
  }
  // Only blank lines at the end go; one between frames reaches ReadLine and is refused for having
  // no frame number.
  while (!lines.empty() && IsBlank(lines.back())) {
    lines.pop_back();
  }
  if (lines.empty()) {
    reading.empty = true;
    return reading;
  }
  std::vector<std::uint16_t> words;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    bool reset = false;
    if (!ReadLine(lines[at], count, &words, &reset, &reading.columns, &reading.why)) {
      reading.line = static_cast<std::int64_t>(at + 1);
      // The frames read before the bad line are dropped, so a refused text never gives a partial
      // run.
      reading.words = FrameWords{};
      reading.words.players = players;
      return reading;
    }
    if (reset) {
      // Line indexes serve as frame numbers within the run, which gives the ascending order that
      // FramesText relies on.
      reading.words.resets.push_back(static_cast<std::int64_t>(at));
    }
    reading.words.words.insert(reading.words.words.end(), words.begin(), words.end());
  }
  reading.words.frames = static_cast<std::int64_t>(lines.size());
  return reading;
}

}  // namespace padloom
