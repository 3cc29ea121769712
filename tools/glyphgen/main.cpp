// glyphgen FONT_TXT OUT_DIR: writes OUT_DIR/<name>.pat for every glyph of the font text, after
// checking that the font draws every glyph name once. Exit code 0 on success.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "pattern/GlyphFont.h"

namespace {

// One channel serves all glyphs in turn, which works because WriteGlyph closes it after each file
// it has created.
constexpr int kChannel = 1;

// Returns 0 or the first error code. A failing close counts as a failed write; after a failed
// write the result of the close is dropped, so the caller sees the original cause.
int WriteGlyph(padloom::io::FileChannels& channels, const std::string& path,
               const padloom::pat::Bytes& bytes) {
  if (const int error = channels.CreateEmpty(kChannel, path); error != 0) {
    return error;
  }
  if (const int error = channels.WriteSpan(kChannel, padloom::pat::PositionOf(0), bytes);
      error != 0) {
    channels.Close(kChannel);
    return error;
  }
  return channels.Close(kChannel);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: glyphgen FONT_TXT OUT_DIR\n";
    return 2;
  }
  // Binary mode keeps Windows from translating line ends, so ParseFont gets the bytes as stored.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "glyphgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const auto glyphs = padloom::glyphs::ParseFont(text, &error);
  // An empty result is what marks failure; the error text only supplies the reason, if there is
  // one.
  if (glyphs.empty()) {
    std::cerr << "glyphgen: " << argv[1] << ": " << (error.empty() ? "no glyphs" : error) << "\n";
    return 1;
  }
  // Runs before the first write, so an incomplete font leaves OUT_DIR untouched.
  if (const std::string missing = padloom::glyphs::CheckCoverage(glyphs); !missing.empty()) {
    std::cerr << "glyphgen: " << argv[1] << ": " << missing << "\n";
    return 1;
  }
  padloom::io::OsFileSystem files;
  padloom::io::FileChannels channels(files);
  for (const auto& glyph : glyphs) {
    const std::string path = (std::filesystem::path(argv[2]) / (glyph.name + ".pat")).string();
    // Stops at the first failure; glyph files already written stay in OUT_DIR.
    if (const int code = WriteGlyph(channels, path, padloom::glyphs::Encode(glyph)); code != 0) {
      std::cerr << "glyphgen: error " << code << " writing " << path << "\n";
      return 1;
    }
  }
  std::cout << "glyphgen: wrote " << glyphs.size() << " glyph files to " << argv[2] << "\n";
  return 0;
}
