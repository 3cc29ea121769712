// Reads the bytes as a mount table and as a glyph font source.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chooser/MountTable.h"
#include "pattern/GlyphFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace padloom;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  chooser::MountRoots(text);
  std::string error;
  for (const glyphs::Glyph& glyph : glyphs::ParseFont(text, &error)) {
    glyphs::Encode(glyph);
  }
  return 0;
}
