// Loads the bytes as a pattern file and composes text from them as a glyph.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "grid/PatternGrid.h"
#include "io/OsFileSystem.h"
#include "pattern/PatternCommands.h"
#include "pattern/TextComposer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace padloom;
  fuzz::InputFile input(data, size, "A.pat");
  io::OsFileSystem files;
  io::FileChannels channels(files);
  fuzz::QuietPrompts prompts(true);
  PatternGrid grid;
  if (size > 0 && (data[0] & 1) != 0) {
    grid.SetEnabled(3, false);
  }
  PatternCommands commands(grid, channels, prompts);
  fuzz::FixedChooser chooser(channels, input.path());
  commands.ClickLoad(chooser);

  // Glyphs are read from the current folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(input.path()).parent_path());
  TextComposer composer(grid, channels, prompts, std::string());
  composer.Compose("aA");
  std::filesystem::current_path(previous);
  return 0;
}
