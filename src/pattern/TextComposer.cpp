#include "pattern/TextComposer.h"

#include "io/FileError.h"
#include "pattern/GlyphName.h"

namespace padloom {
namespace {

constexpr const char* kGlyphExtension = ".pat";

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

}  // namespace

TextComposer::TextComposer(PatternGrid& grid, PatternCommands& commands, io::FileChannels& channels)
    : m_grid(grid), m_commands(commands), m_channels(channels) {}

void TextComposer::ClickText(TextInput& input) {
  Compose(input.AskText());
}

void TextComposer::Compose(const std::string& text) {
  const std::string upper = UpperAscii(text);
  if (upper.empty()) {
    return;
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
}

void TextComposer::DrawGlyph(unsigned char code) {
  constexpr int channel = PatternCommands::kLoadChannel;
  // Opening for reading and writing creates the file of a missing glyph, and leaves it there.
  if (m_channels.Open(channel, GlyphName(code) + kGlyphExtension) != io::kNoError) {
    return;
  }
  io::ChannelGuard guard(m_channels, channel);
  std::uint8_t mask = 0;
  if (m_commands.ReadHeader(&mask) != PatternCommands::Header::kValid) {
    return;
  }
  m_commands.ApplyMask(mask);
  m_commands.LoadPatternColumns(kGlyphColumns);
}

}  // namespace padloom
