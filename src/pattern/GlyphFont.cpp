/*
 * Turns the text drawing of the glyph set into pictures, and a picture into the bytes of a pattern
 * file. ParseFont walks the lines with one index, a name and then its rows, and gives up at the
 * first fault. It checks only shape and repeated names; whether the names are those that GlyphName
 * produces is for CheckCoverage, which gathers all problems in one string instead of stopping.
 */
#include "pattern/GlyphFont.h"

#include <functional>
#include <set>
#include <utility>

#include "pattern/GlyphName.h"

namespace padloom::glyphs {
namespace {

// The lines are views into `text`, so its characters must outlive them. A newline at the very end
// adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A checkout with Windows line ends must give the same glyphs.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The search also finds nothing in an empty line, hence the separate test. The length is left to
// the caller.
bool IsRow(std::string_view line) {
  return !line.empty() && line.find_first_not_of("#.") == std::string_view::npos;
}

std::string At(std::size_t index, const std::string& what) {
  return "line " + std::to_string(index + 1) + ": " + what;
}

}  // namespace

std::vector<Glyph> ParseFont(std::string_view text, std::string* error) {
  const std::vector<std::string_view> lines = SplitLines(text);
  std::vector<Glyph> glyphs;
  std::set<std::string, std::less<>> names;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == kComment) {
      ++i;
      continue;
    }
    // This test comes before the name is taken, so a name can't consist of '#' and '.' alone. A
    // sixth row under a glyph ends up here too.
    if (IsRow(line)) {
      *error = At(i, "a picture line outside a glyph");
      return {};
    }
    Glyph glyph;
    glyph.name = std::string(line);
    if (!names.insert(glyph.name).second) {
      *error = At(i, "the glyph \"" + glyph.name + "\" again");
      return {};
    }
    for (int row = 0; row < kRows; ++row) {
      ++i;
      // The bounds test must come first, as the text may end inside a glyph; the error then names
      // the line after the last one. Comments and blank lines are not skipped between rows.
      if (i >= lines.size() || !IsRow(lines[i]) ||
          lines[i].size() != static_cast<std::size_t>(kColumns)) {
        *error = At(i, "\"" + glyph.name + "\" needs " + std::to_string(kRows) + " lines of " +
                           std::to_string(kColumns) + " of '#' and '.'");
        return {};
      }
      // Rows run from the top down while players count from the bottom up: row 0 is player 5, row
      // 4 is player 1.
      const int player = kRows - row;
      for (int column = 1; column <= kColumns; ++column) {
        glyph.on[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(column - 1)] =
            lines[i][static_cast<std::size_t>(column - 1)] == kOn;
      }
    }
    // The index still stands on the glyph's bottom row; without this step that row would be taken
    // for a picture line outside a glyph.
    ++i;
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

std::string CheckCoverage(const std::vector<Glyph>& glyphs) {
  const std::vector<std::string> wanted = GlyphNames();
  std::set<std::string, std::less<>> expected(wanted.begin(), wanted.end());
  std::set<std::string, std::less<>> seen;
  std::string problems;
  for (const Glyph& glyph : glyphs) {
    if (!expected.contains(glyph.name)) {
      problems += "no character draws \"" + glyph.name + "\"; ";
    } else if (!seen.insert(glyph.name).second) {
      problems += "\"" + glyph.name + "\" is drawn twice; ";
    }
  }
  // Walking the wanted list, not the set, reports missing names in character order.
  for (const std::string& name : wanted) {
    if (!seen.contains(name)) {
      problems += "\"" + name + "\" is missing; ";
    }
  }
  return problems;
}

pat::Bytes Encode(const Glyph& glyph) {
  pat::Cells cells{};
  for (int player = 1; player <= kRows; ++player) {
    for (int column = 1; column <= kColumns; ++column) {
      // CellOf counts cells from 1 and the array from 0. Cells beyond column 3 keep their initial
      // false.
      cells[static_cast<std::size_t>(PatternGrid::CellOf(player, column) - 1)] =
          glyph.on[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(column - 1)];
    }
  }
  return pat::Encode(kGlyphMask, cells);
}

}  // namespace padloom::glyphs
