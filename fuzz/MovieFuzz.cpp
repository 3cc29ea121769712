// Opens the file part of the input as a movie and runs the movie commands on it as the script
// says: Open, Insert with the script's picture, boxes and range, Toggle U+D/L+R, Controllers with
// the script's players, Close, Undo and Redo, and a look at the input view; between them another
// program may change the file, and any system call of a command may fail. After each command the
// file and its folder are held against what the command may have done. The files are in memory,
// or real ones in the process's workspace when PADLOOM_FUZZ_REAL_FILES is set (as to replay a kept
// input against the system's own mappings, cuts, renames and locks).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FixedChooser.h"
#include "ForwardingFileSystem.h"
#include "FuzzCheck.h"
#include "FuzzGrid.h"
#include "FuzzPrompts.h"
#include "FuzzScript.h"
#include "MovieFacts.h"
#include "RunFiles.h"
#include "editor/Editor.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "movie/ControllersCommand.h"
#include "movie/ControllersDialogRunner.h"
#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieCommands.h"
#include "movie/MovieHistory.h"
#include "movie/MovieTexts.h"
#include "movie/MovieWriter.h"
#include "support/FaultyFileSystem.h"
#include "view/InputLayout.h"
#include "view/InputReader.h"
#include "view/MovieSpanRead.h"
#include "view/VisibleRows.h"

namespace padloom::fuzz {
namespace {

using testing::FsOp;

constexpr std::uint64_t kDiskCap = 1 << 16;

// Movie names whose endings the copy's name treats differently.
constexpr const char* kMovieNames[] = {"in.smv", "In.SMV", "run", "a.b.smv", "movie.smvx", "x.Smv"};

// The value of a text of at most 18 digits: every frame number and every sum of two fits.
std::optional<std::int64_t> SmallValue(const std::string& text) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// The Controllers dialog as the script works it: the boxes set to the chosen players (or left as
// loaded), then Convert, and once more after a failure.
class ScriptRunner final : public ControllersDialogRunner {
 public:
  ScriptRunner(std::optional<PlayerSet> kept, bool retry) : m_kept(kept), m_retry(retry) {}

  void Run(ControllersTool& tool) override {
    ran = true;
    if (m_kept) {
      for (int player = 1; player <= 5; ++player) {
        tool.SetChecked(player, (*m_kept)[static_cast<std::size_t>(player - 1)]);
      }
    }
    for (int player = 1; player <= 5; ++player) {
      checked[static_cast<std::size_t>(player - 1)] = tool.IsChecked(player);
    }
    for (int attempt = 0; attempt < (m_retry ? 2 : 1) && !tool.Success(); ++attempt) {
      attempted = attempted || tool.ConvertEnabled();
      tool.ClickConvert();
    }
    success = tool.Success();
    new_file_name = tool.NewFileName();
  }

  bool ran = false;
  bool attempted = false;
  bool success = false;
  PlayerSet checked{};
  std::string new_file_name;

 private:
  std::optional<PlayerSet> m_kept;
  bool m_retry;
};

// Notes when the system refused to delete a file: the one case in which a failed Convert cannot
// take its temporary file away.
class RemoveWatch final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int Remove(const std::string& path) override {
    const int error = ForwardingFileSystem::Remove(path);
    refused = refused || error != 0;
    return error;
  }
  bool refused = false;
};

bool IsTemporaryName(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name.find(".padloom-") != std::string::npos;
}

class MovieRun {
 public:
  MovieRun(Script& script, RunFiles& disk) : m_script(script), m_disk(disk), m_prompts(script) {
    // A lock that a fault refused once is looked for again at once: the poll's pause of 25 ms,
    // for runs of a few hundred microseconds, would otherwise be a tenth of the fuzzer's time.
    m_movie.writer().SetLockWait(MovieWriter::kLockWait, std::chrono::milliseconds(0));
  }

  void Play(std::span<const std::uint8_t> movie) {
    m_path = m_disk.PathOf(kMovieNames[m_script.In<std::size_t>(0, std::size(kMovieNames) - 1)]);
    Require(m_disk.Write(m_path, movie), "the movie can be written");
    Heal();
    Open();
    m_stale = m_fault;
    for (int commands = 0; commands < 10 && !m_script.Done(); ++commands) {
      if (OtherWriter()) {
        m_last.reset();
        m_undone.reset();
        m_stale = true;
      }
      m_fault = false;
      // Every command but Close reads the file afresh before it acts.
      bool rereads = true;
      switch (m_script.In(0, 7)) {
        case 0:
          rereads = !m_movie.open();
          Open();
          break;
        case 1: {
          const Bytes before = Disk();
          Toggle();
          Wrote(before, Disk());
          break;
        }
        case 2:
          Convert();
          break;
        case 3:
          rereads = false;
          CloseMovie();
          break;
        case 4:
          rereads = m_history.CanUndo();
          Replay(true);
          break;
        case 5:
          rereads = m_history.CanRedo();
          Replay(false);
          break;
        default: {
          const Bytes before = Disk();
          Insert();
          Wrote(before, Disk());
          break;
        }
      }
      m_stale = m_fault || (m_stale && !rereads);
      if (m_script.Bool()) {
        View();
      }
    }
  }

  // The input view of the open movie: a few moves of the rows in view, each row as the file holds
  // it. A view shows what the last command left, so it is looked at only when nothing has changed
  // the file behind the channel since.
  void View() {
    if (!m_movie.open() || m_stale) {
      return;
    }
    const Bytes disk = Disk();
    const MovieFacts facts = FactsOf(disk);
    VisibleRows rows(InputReader(m_movie.layout(), MovieSpanRead(m_movie)));
    for (int moves = m_script.In(1, 3); moves > 0; --moves) {
      const auto top = m_script.In<std::int64_t>(-2, facts.frames + 2);
      const auto count = m_script.In<std::int64_t>(-1, 40);
      Require(rows.Show(top, count) == 0, "the view of an open movie reads");
      Require(static_cast<std::int64_t>(rows.rows().size()) <= std::max<std::int64_t>(count, 0),
              "the view shows no more rows than asked for");
      for (std::size_t i = 0; i < rows.rows().size(); ++i) {
        const InputRow& row = rows.rows()[i];
        const std::int64_t frame = rows.top() + static_cast<std::int64_t>(i);
        Require(row.frame == frame && frame >= 0 && frame < facts.frames,
                "the view shows consecutive frames of the movie");
        RequireRowOf(disk, facts, row);
      }
    }
    Require(Disk() == disk, "a view writes nothing");
  }

  // `row` is its frame's sample as `movie` holds it.
  static void RequireRowOf(const Bytes& movie, const MovieFacts& facts, const InputRow& row) {
    const std::int64_t at = facts.WordOffset(row.frame, 0);
    if (at + 2 * facts.controllers > static_cast<std::int64_t>(movie.size())) {
      Require(row.kind == RowKind::kMissing, "a sample past the end of the file is missing");
      return;
    }
    Require(row.kind == (facts.IsReset(movie, row.frame) ? RowKind::kReset : RowKind::kInput),
            "a sample of 0xFF bytes is a reset, any other one input");
    Require(row.count == facts.controllers, "a row holds one word per player");
    for (int slot = 0; slot < facts.controllers; ++slot) {
      const auto byte = static_cast<std::size_t>(at + 2 * slot);
      Require(row.words[static_cast<std::size_t>(slot)] == (movie[byte] | movie[byte + 1] << 8),
              "a row's words are the sample's");
    }
  }

 private:
  Bytes Disk() const { return m_disk.Read(m_path).value_or(Bytes{}); }

  // A system call of the next command may fail: one chosen call, a short write, or a full disk.
  void MaybeFault(std::uint64_t size) {
    m_fault = m_script.In(0, 3) == 0;
    if (!m_fault) {
      return;
    }
    constexpr int kErrors[] = {EIO, ENOSPC, EACCES, EROFS};
    switch (m_script.In(0, 2)) {
      case 0: {
        const auto op = static_cast<FsOp>(m_script.In(0, static_cast<int>(FsOp::kSyncFolder)));
        const int nth = m_script.In(1, 8);
        const int error = kErrors[m_script.In(0, 3)];
        Trace("fault: call %d of kind %d fails with %d", nth, static_cast<int>(op), error);
        m_files.FailNth(op, nth, error);
        break;
      }
      case 1: {
        const int nth = m_script.In(1, 3);
        const auto bytes = m_script.In<std::size_t>(0, 80);
        Trace("fault: write %d stops after %zu bytes", nth, bytes);
        m_files.ShortenNthWrite(nth, bytes, ENOSPC);
        break;
      }
      default: {
        const auto bytes = m_script.In<std::uint64_t>(0, size + 80);
        Trace("fault: disk full at %llu bytes", static_cast<unsigned long long>(bytes));
        m_files.LimitDisk(bytes);
        break;
      }
    }
  }
  // The disk holds at most kDiskCap bytes past any file's start, so that a movie without players
  // that claims two billion frames cannot fill the machine when it is converted.
  void Heal() {
    m_files.Heal();
    m_files.LimitDisk(kDiskCap);
  }

  // What the history may give back: the bytes that the movie's own commands changed since it was
  // opened, the last write command's file before and after when nothing came after it, and the
  // step that the last Undo took back when nothing came after that.
  void ForgetWrites() {
    m_changed.clear();
    m_last.reset();
    m_undone.reset();
  }
  void Wrote(const Bytes& before, const Bytes& after) {
    m_last.reset();
    m_undone.reset();
    m_changed.resize(std::max(m_changed.size(), after.size()));
    const bool changed = MarkDifferences(before, after, &m_changed);
    if (changed && !m_fault && before.size() == after.size()) {
      m_last = Change{before, after};
    }
  }

  // Edit > Undo or Edit > Redo.
  void Replay(bool undo) {
    // The menu item is disabled while there is nothing to take back or do again.
    if (undo ? !m_history.CanUndo() : !m_history.CanRedo()) {
      return;
    }
    const Bytes disk = Disk();
    const bool was_open = m_movie.open();
    MaybeFault(disk.size());
    m_prompts.Forget();
    if (undo) {
      m_history.Undo();
    } else {
      m_history.Redo();
    }
    Heal();
    const Bytes after = Disk();
    Trace("%s: %s%s", undo ? "Undo" : "Redo", after == disk ? "unchanged" : "written",
          m_fault ? " (fault)" : "");
    Require(after.size() == disk.size(), "Undo and Redo never change the movie's length");
    Require(DiffersOnlyWhereMarked(disk, after, m_changed),
            "Undo and Redo write only bytes that the movie's commands changed");
    if (!m_movie.open()) {
      Require(after == disk, "Undo or Redo that found no usable movie writes nothing");
      ForgetWrites();
      return;
    }
    if (!m_fault) {
      RequireSessionAgrees();
    }
    const std::optional<Change> last = undo ? m_last : m_undone;
    m_last.reset();
    m_undone.reset();
    if (last && !m_fault && was_open && disk == last->after) {
      Require(after == last->before, undo ? "Undo right after a command gives back its file"
                                          : "Redo right after Undo gives back the command's file");
      if (undo) {
        m_undone = Change{last->after, last->before};
      } else {
        m_last = Change{last->after, last->before};
      }
    }
  }

  // Another program changes the movie between two commands, as an emulator that re-records or a
  // second editor does. True when it did.
  bool OtherWriter() {
    if (m_script.In(0, 5) != 0) {
      return false;
    }
    Bytes bytes = Disk();
    const int change = m_script.In(0, 5);
    Trace("other writer: %d", change);
    switch (change) {
      case 0: {
        if (bytes.empty()) {
          break;
        }
        const auto at = m_script.In<std::size_t>(0, bytes.size() - 1);
        const std::string put = m_script.Text(8);
        for (std::size_t i = 0; i < put.size() && at + i < bytes.size(); ++i) {
          bytes[at + i] = static_cast<std::uint8_t>(put[i]);
        }
        // In place: the same file, opened and written.
        Require(m_disk.Write(m_path, bytes), "the other writer can write");
        break;
      }
      case 1:
        Require(m_disk.Cut(m_path, static_cast<std::uint64_t>(m_script.In<std::int64_t>(
                                       0, static_cast<std::int64_t>(bytes.size())))) ||
                    bytes.empty(),
                "the other writer can cut the file");
        break;
      case 2: {
        // Re-recording: more frames in the header, their words at the end.
        const MovieFacts facts = FactsOf(bytes);
        if (!facts.header_read) {
          break;
        }
        const auto more = m_script.In<std::int32_t>(1, 40);
        const auto count =
            static_cast<std::uint32_t>(facts.frame_count) + static_cast<std::uint32_t>(more);
        for (int i = 0; i < 4; ++i) {
          bytes[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
        }
        bytes.resize(bytes.size() + static_cast<std::size_t>(2 * facts.controllers * more),
                     m_script.Any<std::uint8_t>());
        Require(m_disk.Write(m_path, bytes), "the other writer can re-record");
        break;
      }
      case 3: {
        const std::string more = m_script.Text(64);
        bytes.insert(bytes.end(), more.begin(), more.end());
        Require(m_disk.Write(m_path, bytes), "the other writer can append");
        break;
      }
      case 4: {
        // Replaced by rename, with the same bytes or changed ones: another file under the name.
        if (!bytes.empty() && m_script.Bool()) {
          bytes[m_script.In<std::size_t>(0, bytes.size() - 1)] ^= m_script.In<std::uint8_t>(1, 255);
        }
        const std::string fresh = m_path + ".new";
        Require(m_disk.Write(fresh, bytes) && m_disk.Rename(fresh, m_path),
                "the other writer can replace the file");
        break;
      }
      default:
        m_disk.Remove(m_path);
        break;
    }
    return true;
  }

  // While the movie is open, the session is the file's as it is now: the path names the file that
  // was opened, its header is usable, and the window shows that header.
  void RequireSessionAgrees() {
    if (!m_movie.open()) {
      return;
    }
    Require(m_movie.path() == m_path, "the session names the movie's path");
    Require(m_disk.IdentityAt(m_path) == m_identity,
            "an open movie's path still names the file opened");
    const MovieFacts facts = FactsOf(Disk());
    Require(facts.MayOpen(), "an open movie has a usable header");
    const MovieHeader& header = m_movie.header();
    Require(header.FrameCount == facts.frame_count, "the session shows the file's frame count");
    Require(header.mask == facts.mask, "the session holds the file's mask");
    Require(header.option == facts.option, "the session holds the file's option byte");
    Require(header.AllowUDLR() == ((facts.option & 4) != 0), "the option's mark follows its bit");
    Require(header.data_offset == facts.data_offset, "the session holds the file's data offset");
    const MovieLayout& layout = m_movie.layout();
    Require(layout.ControllerOffset == std::int64_t{facts.data_offset} + 1,
            "the first word's position follows the data offset");
    Require(layout.ControllerCount == facts.controllers, "the layout counts the mask's players");
    for (int player = 1; player <= 5; ++player) {
      Require(m_grid.IsEnabled(player) == (((facts.mask >> (player - 1)) & 1) != 0),
              "the enabled rows are the movie's players");
    }
  }

  void Open() {
    if (m_movie.open()) {
      return;
    }
    const Bytes disk = Disk();
    const MovieFacts facts = FactsOf(disk);
    MaybeFault(disk.size());
    m_prompts.Forget();
    const bool opened = m_commands.OpenPath(m_path);
    Heal();
    Trace("Open %s: %s%s", m_path.c_str(), opened ? "opened" : "refused",
          m_fault ? " (fault)" : "");
    const Bytes after = Disk();
    RequireGridRule(m_grid);
    ForgetWrites();
    if (!opened) {
      Require(!m_movie.open(), "a refused movie is not open");
      // The option byte written on Yes may be in the file when what refused the movie was the
      // sync that was to make it durable: that is told as a failed write, not undone.
      for (std::size_t i = 0; i < after.size() && i < disk.size(); ++i) {
        Require(after[i] == disk[i] ||
                    (i == kOptionAt && m_fault && m_prompts.Asked(movie_texts::kAllowTitle) &&
                     after[i] == (disk[i] | 4)),
                "a refused movie is not written, but for an option byte whose sync failed");
      }
      Require(after.size() == disk.size(), "a refused movie keeps its length");
      // Without a failing call, only the program's own rules refuse a movie that meets these.
      const bool plain = facts.MayOpen() && (!facts.Extended() ||
                                             std::int64_t{facts.sample_count} <= facts.frame_count);
      Require(m_fault || !plain, "a usable movie opens");
      Require(m_prompts.Tells() > 0, "a movie that did not open was told");
      return;
    }
    Require(m_movie.open(), "an opened movie is open");
    Require(facts.MayOpen(), "a header that lies is refused at Open");
    Require(after.size() == disk.size(), "Open does not change the movie's length");
    Require(SameBytesBut(disk, after, kOptionAt), "Open writes the option byte alone");
    const bool set = after[kOptionAt] != disk[kOptionAt];
    Require(!set || after[kOptionAt] == (disk[kOptionAt] | 4), "Open sets bit 2 alone");
    Require(!set || m_prompts.Asked(movie_texts::kAllowTitle), "Open sets the bit only on Yes");
    m_identity = m_disk.IdentityAt(m_path);
    RequireSessionAgrees();
    Wrote(disk, after);
  }

  void CloseMovie() {
    const Bytes disk = Disk();
    if (!m_movie.open()) {
      Open();
      return;
    }
    FixedChooser chooser(m_channels, m_path);
    m_commands.ClickOpen(chooser);
    ForgetWrites();
    Require(!m_movie.open(), "Close closes the movie");
    Require(Disk() == disk, "Close writes nothing");
  }

  void Toggle() {
    const Bytes disk = Disk();
    const bool was_open = m_movie.open();
    MaybeFault(disk.size());
    m_prompts.Forget();
    m_commands.ToggleUDLR();
    Heal();
    Trace("Toggle%s", m_fault ? " (fault)" : "");
    const Bytes after = Disk();
    Require(after.size() == disk.size(), "Toggle does not change the movie's length");
    Require(SameBytesBut(disk, after, kOptionAt), "Toggle writes the option byte alone");
    if (after.size() > kOptionAt) {
      Require(
          (after[kOptionAt] ^ disk[kOptionAt]) == 0 || (after[kOptionAt] ^ disk[kOptionAt]) == 4,
          "Toggle changes bit 2 alone");
    }
    if (!m_movie.open()) {
      Require(after == disk, "Toggle without an open movie writes nothing");
      return;
    }
    if (!m_fault) {
      RequireSessionAgrees();
      Require(!was_open || after != disk || m_prompts.Refusals() > 0,
              "Toggle switches the bit unless its question was answered No");
    }
  }

  // The start and duration fields as the user types them: mostly a range inside the movie, now
  // and then one that reaches past its end, and texts that are no number.
  void TypeRange(std::int32_t frame_count) {
    const std::int64_t last = std::max<std::int64_t>(frame_count, 0);
    const auto typed = [this, last](bool start) -> std::optional<std::string> {
      switch (m_script.In(0, 9)) {
        case 0:
          return std::nullopt;
        case 1:
          return "0";
        case 2:
          return m_script.Text(24);
        case 3:
          return std::to_string(m_script.Any<std::uint64_t>());
        case 4:
          return std::to_string(start ? last + m_script.In<std::int64_t>(-1, 2)
                                      : m_script.In<std::int64_t>(-1, 2));
        default:
          return std::to_string(
              start ? m_script.In<std::int64_t>(0, last)
                    : m_script.In<std::int64_t>(1, std::min<std::int64_t>(last + 1, 80)));
      }
    };
    if (const auto text = typed(true)) {
      m_frames.SetStart(*text);
    }
    if (const auto text = typed(false)) {
      m_frames.SetDuration(*text);
    }
    const auto start = SmallValue(m_frames.start());
    const auto duration = SmallValue(m_frames.duration());
    const bool usable = start && duration && *duration > 0 && m_frames.duration()[0] != '0' &&
                        (m_frames.start() == "0" || m_frames.start()[0] != '0');
    if (usable) {
      Require(m_frames.end() == std::to_string(*start + *duration - 1),
              "the ending frame is start + duration - 1");
    }
    Require(!m_frames.end().empty() || !usable, "usable fields give an ending frame");
  }

  void Insert() {
    EditGrid(m_script, m_grid);
    TypeRange(m_movie.header().FrameCount);
    const std::string start_text = m_frames.start();
    const std::string end_text = m_frames.end();
    const Bytes disk = Disk();
    const MovieFacts facts = FactsOf(disk);
    MaybeFault(disk.size());
    m_prompts.Forget();
    m_insertion.ClickInsert();
    Heal();
    const Bytes after = Disk();
    Trace("Insert %s..%s: start now %s, %s%s", start_text.c_str(), end_text.c_str(),
          m_frames.start().c_str(), after == disk ? "unchanged" : "written",
          m_fault ? " (fault)" : "");
    RequireGridRule(m_grid);
    Require(after.size() == disk.size(), "Insert never changes the movie's length");
    if (!m_movie.open()) {
      Require(after == disk, "an Insert that closed the movie, or found none, writes nothing");
      return;
    }
    if (!facts.MayOpen()) {
      Require(m_fault, "a movie whose header became unusable is closed by the next command");
      Require(after == disk, "a movie whose check failed is not written");
      return;
    }
    if (!m_fault) {
      RequireSessionAgrees();
    }
    const auto start = start_text == "0" || (!start_text.empty() && start_text[0] != '0')
                           ? SmallValue(start_text)
                           : std::nullopt;
    const auto end = SmallValue(end_text);
    if (!start || !end || *end > facts.frame_count) {
      Require(after == disk, "an Insert outside the movie writes nothing");
      Require(m_prompts.Tells() > 0 || m_fault, "an unusable range is told");
      if (!end_text.empty() && facts.frame_count >= 0 && !m_fault) {
        Require(m_frames.end() == std::to_string(facts.frame_count),
                "a range beyond the movie is corrected to end at its last frame");
      }
      return;
    }
    bool writes = false;
    for (int player = 1; player <= 5; ++player) {
      writes = writes || (m_grid.IsChecked(player) && m_grid.IsEnabled(player));
    }
    if (!writes) {
      Require(after == disk, "an Insert with no checked row writes nothing");
      Require(m_frames.start() == start_text, "an Insert that writes nothing keeps its start");
      return;
    }
    const Bytes goal = InsertedImage(disk, facts, m_grid, *start, *end);
    if (m_frames.start() == std::to_string(*end + 1)) {
      Require(after == goal, "a finished Insert wrote exactly the checked players' words");
      bool resets = false;
      for (std::int64_t frame = *start; frame <= *end && !resets; ++frame) {
        resets = facts.IsReset(disk, frame);
      }
      Require(!resets || m_prompts.Asked(movie_texts::kOverwriteResetTitle),
              "console resets are overwritten only after the question");
      return;
    }
    Require(m_frames.start() == start_text, "an Insert that did not finish keeps its start");
    if (after != disk) {
      Require(m_fault && m_prompts.Tells() > 0 && IsPartialWrite(disk, goal, after),
              "a failed Insert leaves the words before the failure and tells it");
    }
    Require(m_fault || m_prompts.Refusals() > 0, "only a No stops a usable Insert");
  }

  void Convert() {
    const std::optional<PlayerSet> kept = [this]() -> std::optional<PlayerSet> {
      if (m_script.Bool()) {
        return std::nullopt;
      }
      PlayerSet players{};
      for (bool& player : players) {
        player = m_script.Bool();
      }
      return players;
    }();
    const Bytes disk = Disk();
    const MovieFacts facts = FactsOf(disk);
    // An earlier file under the copy's name, which only a finished copy may replace.
    if (kept && m_movie.open() && m_script.Bool()) {
      Require(m_disk.Write(CopyName(m_commands.FileText(), *kept), Bytes{'o', 'l', 'd'}),
              "an earlier copy can be written");
    }
    const FolderImage before = m_disk.Image();
    const bool was_open = m_movie.open();
    ScriptRunner runner(kept, m_script.Bool());
    m_watch.refused = false;
    // On a system that cannot copy inside itself, the copy goes through the program instead.
    const bool inside = m_script.Bool();
    m_disk.AllowCopyInside(inside);
    MaybeFault(disk.size());
    m_prompts.Forget();
    ClickControllers(m_commands, m_prompts, runner);
    Heal();
    Trace("Controllers: ran %d attempted %d success %d, copied %s%s", runner.ran, runner.attempted,
          runner.success, inside ? "inside the system" : "through the program",
          m_fault ? " (fault)" : "");
    for (const ShownBox& box : m_prompts.boxes()) {
      Trace("  box %s: %s", box.title.c_str(), box.text.c_str());
    }
    const FolderImage after = m_disk.Image();
    RequireGridRule(m_grid);
    Require(Disk() == disk, "Controllers never writes the source movie");
    if (m_movie.open() && m_movie.path() == m_path) {
      Wrote(disk, disk);
    } else {
      // Closed, or the copy opened in its place: the history starts again, with the copy's option
      // byte the one write it may hold.
      ForgetWrites();
      m_changed.assign(kOptionAt + 1, false);
      m_changed[kOptionAt] = true;
    }
    Require(after.others == before.others, "Controllers makes no folder");
    Require(!runner.ran || was_open, "the dialog runs only for an open movie");
    std::string copy_name;
    if (runner.ran) {
      Require(facts.MayOpen(), "the dialog runs only for a usable movie");
      const std::string expected_name = CopyName(m_path, runner.checked);
      Require(!runner.attempted || runner.new_file_name == expected_name,
              "the copy is named after the movie and the kept players");
      copy_name = expected_name.substr(m_disk.folder().size() + 1);
    }
    for (const auto& [name, bytes] : after.files) {
      const auto old = before.files.find(name);
      if (name == copy_name && runner.success) {
        continue;
      }
      if (old == before.files.end() && IsTemporaryName(name) && m_watch.refused) {
        continue;
      }
      Require(old != before.files.end(), "Controllers leaves no file but the finished copy");
      Require(old->second == bytes, "Controllers changes no file but the copy's");
    }
    for (const auto& [name, bytes] : before.files) {
      Require(after.files.count(name) == 1 ||
                  (runner.attempted && !copy_name.empty() && IsHiddenNameOf(name, copy_name)),
              "Controllers removes no file but what an earlier Convert of the copy's name left");
    }
    if (!runner.ran) {
      return;
    }
    std::int64_t kept_count = 0;
    for (const bool keep : runner.checked) {
      kept_count += keep ? 1 : 0;
    }
    if (std::int64_t{facts.data_offset} + 2 * kept_count * facts.frames >
        static_cast<std::int64_t>(kDiskCap)) {
      // The copy does not fit on this disk; the folder's rules above still hold.
      Require(!runner.success, "a copy larger than the disk is not reported written");
      return;
    }
    const ExpectedCopy expected = ConvertedImage(disk, facts, runner.checked);
    if (runner.success) {
      Require(!expected.collision, "a copy that would turn input into a reset is not written");
      const auto copy = after.files.find(copy_name);
      Require(copy != after.files.end(), "a finished copy is there");
      Bytes written = copy->second;
      // A reopened copy may have had its option switched on by the open's question, and kept it
      // when the sync that was to make it durable failed and the open was given up.
      const bool reopened = (m_movie.open() && m_movie.path() != m_path) ||
                            (m_fault && m_prompts.Asked(movie_texts::kAllowTitle));
      if (reopened && written.size() > kOptionAt &&
          written[kOptionAt] == (expected.bytes[kOptionAt] | 4)) {
        written[kOptionAt] = expected.bytes[kOptionAt];
      }
      Require(written == expected.bytes, "the copy holds the header and the kept players' words");
    } else if (runner.attempted) {
      Require(m_prompts.Tells() > 0, "a failed Convert is told");
      Require(m_fault || expected.collision, "a Convert fails only for a failing call or a reset");
    }
    if (m_movie.open() && m_movie.path() != m_path) {
      Require(runner.success, "only a finished copy is reopened");
      m_path = m_movie.path();
      m_identity = m_disk.IdentityAt(m_path);
    }
    if (!m_fault) {
      RequireSessionAgrees();
    }
  }

  Script& m_script;
  RunFiles& m_disk;
  testing::FaultyFileSystem m_files{m_disk.system()};
  RemoveWatch m_watch{m_files};
  ScriptPrompts m_prompts;
  Editor m_editor{m_watch, m_prompts};
  io::FileChannels& m_channels = m_editor.channels;
  Movie& m_movie = m_editor.movie;
  PatternGrid& m_grid = m_editor.grid;
  FrameFields& m_frames = m_editor.frames;
  MovieCommands& m_commands = m_editor.commands;
  FrameInsertion& m_insertion = m_editor.insertion;
  MovieHistory& m_history = *m_editor.history;
  struct Change {
    Bytes before;
    Bytes after;
  };
  std::vector<bool> m_changed;
  std::optional<Change> m_last;
  std::optional<Change> m_undone;
  bool m_stale = false;  // the file may hold bytes that the channel has not seen
  std::string m_path;
  std::optional<io::FileIdentity> m_identity;
  bool m_fault = false;
};

}  // namespace
}  // namespace padloom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace padloom::fuzz;
  const FuzzInput input = SplitInput(data, size);
  Script script(input.script);
  const std::unique_ptr<RunFiles> disk = FreshRunFiles();
  MovieRun run(script, *disk);
  run.Play(input.file);
  return 0;
}
