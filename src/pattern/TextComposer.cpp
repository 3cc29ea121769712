#include "pattern/TextComposer.h"

#include <algorithm>
#include <utility>

#include "common/AsciiCase.h"
#include "grid/PlayerSet.h"
#include "io/ChannelNumbers.h"
#include "io/FileError.h"
#include "io/PathNames.h"
#include "pattern/GlyphName.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternReader.h"
#include "pattern/PatternTexts.h"

namespace padloom {
namespace {

// Only these mean that there is no such file; any other failure is a file that is there but
// cannot be read, which no other copy replaces.
bool IsMissing(int error) {
  return error == io::kFileNotFound || error == io::kPathNotFound;
}

}  // namespace

TextComposer::TextComposer(PatternGrid& grid, io::FileChannels& channels, Prompts& prompts,
                           std::string installed_glyphs)
    : m_grid(grid),
      m_channels(channels),
      m_prompts(prompts),
      m_installed_glyphs(std::move(installed_glyphs)) {}

std::string TextComposer::LimitsNote() const {
  PlayerSet absent{};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    absent[static_cast<std::size_t>(player - 1)] = !m_grid.IsEnabled(player);
  }
  return pattern_texts::TextLimits(kMaxLength, PlayerList(absent), CountOf(absent) == 1);
}

std::vector<MissingGlyph> TextComposer::ClickText(TextInput& input) {
  return Compose(input.AskText(LimitsNote()));
}

std::vector<MissingGlyph> TextComposer::Compose(const std::string& text) {
  m_missing.clear();
  const std::string upper = ascii::Upper(text);
  if (upper.empty()) {
    return {};
  }
  m_grid.Reset();
  for (std::size_t i = upper.size(); i >= 1; --i) {
    DrawGlyph(static_cast<unsigned char>(upper[i - 1]));
    if (i > 1) {
      // Each move is the Shift Right button's own, so the Roll box applies to it as well.
      for (int shift = 0; shift < kAdvance; ++shift) {
        m_grid.ShiftRight();
      }
    }
  }
  return std::exchange(m_missing, {});
}

void TextComposer::DrawGlyph(unsigned char code) {
  const io::FileLease glyph = OpenGlyph(GlyphName(code) + pat::kExtension);
  if (!glyph) {
    return;
  }
  PatternReader reader(m_channels, glyph.channel(), m_prompts);
  std::uint8_t mask = 0;
  if (reader.ReadHeader(&mask) != PatternReader::Header::kValid) {
    return;
  }
  ApplyMask(m_grid, mask);
  reader.LoadPatternColumns(m_grid, kGlyphColumns);
}

TextStrip TextComposer::Strip(const std::string& text, std::vector<MissingGlyph>* missing) {
  m_missing.clear();
  const std::string upper = ascii::Upper(text);
  TextStrip strip = BlankStrip(static_cast<int>(upper.size()));
  // Each glyph is read into a grid of its own, every player there, as Load Pattern reads one.
  PatternGrid glyph_grid;
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    glyph_grid.SetEnabled(player, true);
  }
  for (std::size_t k = 0; k < upper.size(); ++k) {
    const io::FileLease glyph =
        OpenGlyph(GlyphName(static_cast<unsigned char>(upper[k])) + pat::kExtension, false);
    if (!glyph) {
      continue;
    }
    PatternReader reader(m_channels, glyph.channel(), m_prompts);
    std::uint8_t mask = 0;
    if (reader.ReadHeader(&mask) != PatternReader::Header::kValid) {
      continue;
    }
    glyph_grid.Reset();
    ApplyMask(glyph_grid, mask);
    reader.LoadPatternColumns(glyph_grid, kGlyphColumns);
    for (int column = 1; column <= kGlyphColumns; ++column) {
      std::uint8_t& cells =
          strip.columns[k * TextStrip::kAdvance + static_cast<std::size_t>(column - 1)];
      for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
        if (glyph_grid.IsOn(player, column)) {
          cells = static_cast<std::uint8_t>(cells | (1u << (player - 1)));
        }
      }
    }
  }
  if (missing != nullptr) {
    *missing = m_missing;
  }
  m_missing.clear();
  return strip;
}

io::FileLease TextComposer::OpenGlyph(const std::string& file, bool create) {
  const std::string here_path = m_folder.empty() ? file : io::JoinPath(m_folder, file);
  int error = 0;
  if (io::FileLease here = OpenForReading(here_path, &error); here || !IsMissing(error)) {
    return here;
  }
  if (!m_installed_glyphs.empty()) {
    const std::string installed = io::JoinPath(m_installed_glyphs, file);
    if (io::FileLease shipped = OpenForReading(installed, &error); shipped || !IsMissing(error)) {
      return shipped;
    }
  }
  // The empty file stands for the missing glyph in the current directory, where the user can
  // draw it; it draws nothing now. Where it cannot be created the character draws nothing either.
  int created = io::kFileNotFound;
  if (create) {
    created = m_channels.CreateNew(io::kGlyphChannel, here_path);
    if (created == io::kNoError) {
      m_channels.Close(io::kGlyphChannel);
    }
  }
  // A character met again finds the file created the first time, or fails the same way.
  const bool told = std::any_of(m_missing.begin(), m_missing.end(),
                                [&](const MissingGlyph& glyph) { return glyph.path == here_path; });
  if (!told) {
    m_missing.push_back({here_path, created});
  }
  return {};
}

io::FileLease TextComposer::OpenForReading(const std::string& path, int* error) {
  *error = m_channels.OpenForReading(io::kGlyphChannel, path);
  if (*error != io::kNoError) {
    return {};
  }
  return io::FileLease(m_channels, io::kGlyphChannel, path);
}

}  // namespace padloom
