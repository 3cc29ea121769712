// Reads the file part of the input as a pattern file through Load Pattern, through the column
// loader that text composition uses, and as the glyph files of a text; the script sets the boxes,
// the picture, the columns and the text, and saves the grid back. Each result is held against
// what the file's bytes say.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FixedChooser.h"
#include "FuzzCheck.h"
#include "FuzzGrid.h"
#include "FuzzPrompts.h"
#include "FuzzScript.h"
#include "FuzzWorkspace.h"
#include "PatFacts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "pattern/GlyphName.h"
#include "pattern/PatternCommands.h"
#include "pattern/PatternReader.h"
#include "pattern/TextComposer.h"

namespace padloom::fuzz {
namespace {

constexpr const char* kPatternName = "picture.pat";
constexpr const char* kSavedName = "saved.pat";

// Plays one input's script against a single grid that lasts through the run. Before each command
// the expected result is worked out from the file's bytes and the grid as it stands, then the real
// command runs and the two are compared.
class PatternRun {
 public:
  PatternRun(Script& script, Workspace& workspace, std::span<const std::uint8_t> file)
      : m_script(script),
        m_workspace(workspace),
        m_prompts(script),
        m_file(file.begin(), file.end()) {}

  void Play() {
    m_path = m_workspace.PathOf(kPatternName);
    m_composer.SetGlyphFolder(m_workspace.folder());
    // mkdir fails on an existing folder, so the workspace must be empty when a run starts. The
    // folder must exist before Compose writes glyphs into it.
    Require(::mkdir(m_installed.c_str(), 0700) == 0, "the installed glyph set's folder is made");
    Require(WriteWhole(m_path, m_file), "the pattern file can be written");
    SetBoxes();
    // At most eight commands run, fewer when the script is used up, which bounds the disk work of
    // one input.
    for (int commands = 0; commands < 8 && !m_script.Done(); ++commands) {
      switch (m_script.In(0, 4)) {
        case 0:
          Load();
          break;
        case 1:
          LoadColumns();
          break;
        case 2:
          Save();
          break;
        case 3:
          Compose();
          break;
        default:
          EditGrid(m_script, m_grid);
          break;
      }
      RequireGridRule(m_grid);
    }
  }

 private:
  // The boxes as an open movie leaves them: a player the movie lacks is unchecked and disabled.
  void SetBoxes() {
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      if (m_script.In(0, 3) == 0) {
        m_grid.SetChecked(player, false);
        m_grid.SetEnabled(player, false);
      }
    }
    EditGrid(m_script, m_grid);
  }

  void Load() {
    // The model needs the grid from before the click, because a disabled player's box and the
    // cells of its row, when checked, depend on it.
    const PatternGrid before = m_grid;
    const PatFacts facts = PatFactsOf(m_file);
    // Forgotten here so that Tells counts the messages of this command alone.
    m_prompts.Forget();
    FixedChooser chooser(m_channels, m_path);
    m_commands.ClickLoad(chooser);
    Require(ReadWhole(m_path) == m_file, "Load Pattern does not write the file");
    Require(!m_channels.IsOpen(PatternCommands::kLoadChannel), "Load Pattern closes its channel");
    // Only the four magic bytes decide. A file of just "VOP!" is a pattern whose missing bytes
    // read as 0, so it unchecks every enabled box without a message.
    if (!facts.magic) {
      Require(SameGrid(m_grid, before), "a file that is not a pattern changes nothing");
      Require(m_prompts.Tells() == 1, "a file that is not a pattern is told");
      return;
    }
    Require(m_prompts.Tells() == 0, "a pattern file loads without a message");
    Require(SameGrid(m_grid, LoadedGrid(before, facts, PatternGrid::kColumns)),
            "Load Pattern sets the enabled boxes from the mask and the checked rows from the bits");
  }

  // The reading that text composition does: magic, mask, then the first columns only.
  void LoadColumns() {
    // The range takes in 0, which sets the boxes but no cell, and one past the last column, which
    // must act like all of them.
    const int columns = m_script.In(0, PatternGrid::kColumns + 1);
    const PatternGrid before = m_grid;
    const PatFacts facts = PatFactsOf(m_file);
    m_prompts.Forget();
    Require(m_channels.OpenForReading(PatternCommands::kLoadChannel, m_path) == 0,
            "the pattern file opens for reading");
    PatternReader reader(m_channels, PatternCommands::kLoadChannel, m_prompts);
    std::uint8_t mask = 0;
    const PatternReader::Header header = reader.ReadHeader(&mask);
    if (header == PatternReader::Header::kValid) {
      // The mask goes first because the columns are read only into checked rows, and it decides
      // which rows those are.
      ApplyMask(m_grid, mask);
      reader.LoadPatternColumns(m_grid, columns);
    }
    Require(m_channels.Close(PatternCommands::kLoadChannel) == 0, "the channel closes");
    Require(ReadWhole(m_path) == m_file, "reading a pattern does not write it");
    Require((header == PatternReader::Header::kValid) == facts.magic,
            "a file is a pattern exactly when it begins with the magic");
    // The check above would let a read error pass for a file without the magic; this one leaves
    // kNotPattern as the only answer there.
    Require(header == PatternReader::Header::kNotPattern || facts.magic,
            "a short or foreign file is no pattern, not a read error");
    // Unlike Load Pattern, which tells the user once about a foreign file, the reader alone stays
    // silent.
    Require(m_prompts.Tells() == 0, "reading a pattern shows nothing");
    Require(SameGrid(m_grid, facts.magic ? LoadedGrid(before, facts, columns) : before),
            "the first columns of the checked rows take the file's bits, the others stay");
  }

  void Save() {
    const std::string saved = m_workspace.PathOf(kSavedName);
    // The chooser's save mode hands over a new, empty file.
    static_cast<void>(::unlink(saved.c_str()));
    // Taken before the click, from the grid the command is given. Players 1 and 3 checked and
    // enabled make the mask 0x05, and cell 10 sets bit 1 of byte 6.
    const Bytes expected = SavedBytes(m_grid);
    FixedChooser chooser(m_channels, saved);
    m_prompts.Forget();
    m_commands.ClickSave(chooser);
    Require(!m_channels.IsOpen(PatternCommands::kSaveChannel), "Save Pattern closes its channel");
    Require(m_prompts.Tells() == 0, "Save Pattern succeeds on a working disk");
    Require(ReadWhole(saved) == expected, "Save Pattern writes the 15 bytes of the grid");

    // Loaded back with every box enabled, the file gives the same picture and checked players.
    PatternGrid loaded;
    // A second set of commands works on a grid of its own, so loading back leaves m_grid as it was
    // for the rest of the script.
    PatternCommands commands(loaded, m_channels, m_prompts);
    FixedChooser again(m_channels, saved);
    commands.ClickLoad(again);
    // The file keeps neither the disabled boxes nor the roll setting. A player who was checked but
    // disabled has no bit in the mask, so it comes back unchecked.
    PatternGrid want = m_grid;
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      want.SetEnabled(player, true);
      want.SetChecked(player, m_grid.IsChecked(player) && m_grid.IsEnabled(player));
    }
    want.SetRoll(false);
    Require(SameGrid(loaded, want), "a saved pattern loads back as it was drawn");
  }

  // Text: the file is the glyph of some of the text's characters, in the glyph folder, in the
  // installed set or in both; the other characters have no glyph file.
  void Compose() {
    const std::string text = m_script.Text(6);
    std::set<std::string> glyphs;
    for (const char c : text) {
      const std::string name = GlyphName(static_cast<unsigned char>(c)) + ".pat";
      // Characters that share a glyph name share one file, so the script chooses its place once.
      if (!glyphs.insert(name).second) {
        continue;
      }
      // Bit 0 puts the file in the glyph folder and bit 1 in the installed set. With 0 nothing is
      // written, yet a file from an earlier Compose may still be there, so the expectation is
      // built from the images taken below.
      const int where = m_script.In(0, 3);
      if ((where & 1) != 0) {
        Require(WriteWhole(m_workspace.PathOf(name), m_file), "a glyph file can be written");
      }
      if ((where & 2) != 0) {
        Require(WriteWhole(m_installed + "/" + name, m_file), "an installed glyph can be written");
      }
    }
    const FolderImage before = ImageOf(m_workspace.folder(), glyphs);
    const FolderImage installed = ImageOf(m_installed, glyphs);
    // Must come before Compose, since the model starts from the current m_grid.
    const PatternGrid expected = Composed(text, before, installed);
    m_prompts.Forget();
    m_composer.Compose(text);
    const FolderImage after = ImageOf(m_workspace.folder(), glyphs);
    Require(SameGrid(m_grid, expected), "Text draws each glyph's first columns, last one first");
    Require(m_prompts.Tells() == 0, "Text shows no message");
    Require(!m_channels.IsOpen(io::kGlyphChannel), "Text closes its channel");
    Require(ImageOf(m_installed, glyphs) == installed,
            "Text does not write the installed glyph set");
    Require(after.others == before.others, "Text makes no folder");
    for (const auto& [name, bytes] : after.files) {
      const auto old = before.files.find(name);
      if (old == before.files.end()) {
        // A new file is allowed only for a glyph of this text that the installed set lacks too,
        // and it must be empty.
        Require(glyphs.count(name) != 0 && installed.files.count(name) == 0 && bytes.empty(),
                "Text creates nothing but the empty files of glyphs found nowhere");
      } else {
        Require(old->second == bytes, "Text does not write a glyph file");
      }
    }
    // The other half of the rule above: a glyph found nowhere must have got its file, so that
    // leaving it out fails as well.
    for (const std::string& name : glyphs) {
      Require(after.files.count(name) != 0 || installed.files.count(name) != 0,
              "the file of a glyph found nowhere is left in the glyph folder");
    }
  }

  // The grid that composing `text` gives, from the glyph files in `folder`, else in `installed`.
  PatternGrid Composed(const std::string& text, const FolderImage& folder,
                       const FolderImage& installed) const {
    PatternGrid grid = m_grid;
    if (text.empty()) {
      return grid;
    }
    grid.Reset();
    // The text is drawn from its end. For "AB", B goes into columns 1 to 3, moves four to the
    // right, and A then takes columns 1 to 3. Each valid glyph also sets the enabled boxes anew,
    // so a later one can clear rows drawn before it.
    for (std::size_t i = text.size(); i >= 1; --i) {
      const std::string name = GlyphName(static_cast<unsigned char>(text[i - 1])) + ".pat";
      const Bytes* file = nullptr;
      // The glyph folder wins by the file's presence alone: an empty or foreign file there draws
      // nothing and still hides the installed glyph.
      if (const auto here = folder.files.find(name); here != folder.files.end()) {
        file = &here->second;
      } else if (const auto shipped = installed.files.find(name);
                 shipped != installed.files.end()) {
        file = &shipped->second;
      }
      if (file != nullptr) {
        const PatFacts facts = PatFactsOf(*file);
        if (facts.magic) {
          grid = LoadedGrid(grid, facts, 3);
        }
      }
      // The shift happens even when no glyph was drawn, which leaves a gap for that character; the
      // text's first character is not shifted.
      if (i > 1) {
        for (int shift = 0; shift < 4; ++shift) {
          grid.ShiftRight();
        }
      }
    }
    return grid;
  }

  Script& m_script;
  Workspace& m_workspace;
  // The order of these members matters, as they are initialized from top to bottom: the channels
  // take the file system, and the commands and the composer take the grid, channels, prompts and
  // installed path declared above them.
  io::OsFileSystem m_files;
  io::FileChannels m_channels{m_files};
  ScriptPrompts m_prompts;
  PatternGrid m_grid;
  PatternCommands m_commands{m_grid, m_channels, m_prompts};
  std::string m_installed = m_workspace.PathOf("installed");
  TextComposer m_composer{m_grid, m_channels, m_prompts, m_installed};
  // Never changed after construction, so it serves both as what is written and as the yardstick
  // when files are read back.
  Bytes m_file;
  std::string m_path;
};

}  // namespace
}  // namespace padloom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace padloom::fuzz;
  // The script must outlive the run, which keeps a reference to it. Fresh is called for every
  // input, before Play makes its folders.
  const FuzzInput input = SplitInput(data, size);
  Script script(input.script);
  PatternRun run(script, Workspace::Fresh(), input.file);
  run.Play();
  return 0;
}
