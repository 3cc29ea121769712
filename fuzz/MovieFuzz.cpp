// Opens the file part of the input as a movie and runs the movie commands on it as the script
// says: Open, Insert with the script's picture, boxes and range, Toggle U+D/L+R, Controllers with
// the script's players, Close, Undo and Redo, the edits of frames (a button over frames, Paste and
// Paste Insert, Insert Blank Frames, Delete Frames, Splice from the movie itself or a copy with
// other players), and a look at the input view; between them another
// program may change the file, and any system call of a command may fail. After each command the
// file and its folder are held against what the command may have done. The files are in memory,
// or real ones in the process's workspace when PADLOOM_FUZZ_REAL_FILES is set (as to replay a kept
// input against the system's own mappings, cuts, renames and locks).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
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
#include "grid/ControllerWord.h"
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
#include "view/FrameEditing.h"
#include "view/FrameSelection.h"
#include "view/FramesText.h"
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

// The copies of the movie that every run makes, kept from run to run so that a run copies into
// room that an earlier one made.
struct RunRoom {
  Bytes disk_before;
  Bytes disk_after;
  FolderImage folder_before;
  FolderImage folder_after;
};

class MovieRun {
 public:
  MovieRun(Script& script, RunFiles& disk, RunRoom& room)
      : m_script(script),
        m_disk(disk),
        m_prompts(script),
        m_disk_before(room.disk_before),
        m_disk_after(room.disk_after),
        m_folder_before(room.folder_before),
        m_folder_after(room.folder_after) {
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
      switch (m_script.In(0, 8)) {
        case 0:
          rereads = !m_movie.open();
          Open();
          break;
        case 1:
          Toggle();
          break;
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
        case 6:
          rereads = EditFrames();
          break;
        default:
          Insert();
          break;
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
    const Bytes& disk = ReadDisk(&m_disk_before);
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
    Require(DiskHolds(disk), "a view writes nothing");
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
  // The movie as it is now, copied into `buffer`: one kept from command to command for the file
  // before a command and one for after it, so that a run copies into room it already has.
  const Bytes& ReadDisk(Bytes* buffer) const {
    const std::span<const std::uint8_t> bytes = DiskView();
    buffer->assign(bytes.begin(), bytes.end());
    return *buffer;
  }
  // What the folder holds now, in `image`: as for the movie, one kept for the folder before a
  // command and one for after it.
  const FolderImage& ReadFolder(FolderImage* image) const {
    m_disk.Image(image);
    return *image;
  }
  // The folder of a command that does not look at it.
  static const FolderImage& Unread() {
    static const FolderImage none;
    return none;
  }
  // The movie as it is now without a copy, for a look that ends before anything changes the files.
  std::span<const std::uint8_t> DiskView() const { return m_disk.View(m_path); }
  // True when the movie holds `bytes` now.
  bool DiskHolds(const Bytes& bytes) const { return SameBytes(DiskView(), bytes); }

  // A system call of the next command may fail: one chosen call (of the kinds up to `last`), a
  // short write, or a full disk.
  void MaybeFault(std::uint64_t size, FsOp last = FsOp::kSyncFolder) {
    m_fault = m_script.In(0, 3) == 0;
    if (!m_fault) {
      return;
    }
    constexpr int kErrors[] = {EIO, ENOSPC, EACCES, EROFS};
    switch (m_script.In(0, 2)) {
      case 0: {
        const auto op = static_cast<FsOp>(m_script.In(0, static_cast<int>(last)));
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
    m_moved = false;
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
    const Bytes& disk = ReadDisk(&m_disk_before);
    const bool was_open = m_movie.open();
    MaybeFault(disk.size());
    m_prompts.Forget();
    if (undo) {
      m_history.Undo();
    } else {
      m_history.Redo();
    }
    Heal();
    const Bytes& after = ReadDisk(&m_disk_after);
    Trace("%s: %s%s", undo ? "Undo" : "Redo", SameBytes(after, disk) ? "unchanged" : "written",
          m_fault ? " (fault)" : "");
    // Once a step wrote the movie anew, the bytes of the steps around it lie where that step
    // put them: a replay may change the length, and writes a file of its own.
    if (!m_moved) {
      Require(after.size() == disk.size(), "Undo and Redo never change the movie's length");
      Require(DiffersOnlyWhereMarked(disk, after, m_changed),
              "Undo and Redo write only bytes that the movie's commands changed");
    }
    if (!m_movie.open()) {
      Require(SameBytes(after, disk) || (m_moved && m_fault),
              "Undo or Redo that found no usable movie writes nothing");
      ForgetWrites();
      return;
    }
    if (m_moved && !SameBytes(after, disk)) {
      m_identity = m_disk.IdentityAt(m_path);
    }
    if (!m_fault) {
      RequireSessionAgrees();
    }
    const std::optional<Change> last = undo ? m_last : m_undone;
    m_last.reset();
    m_undone.reset();
    if (last && !m_fault && was_open && SameBytes(disk, last->after)) {
      Require(SameBytes(after, last->before),
              undo ? "Undo right after a command gives back its file"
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
    const MovieFacts facts = FactsOf(DiskView());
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
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    MaybeFault(disk.size());
    m_prompts.Forget();
    const bool opened = m_commands.OpenPath(m_path);
    Heal();
    Trace("Open %s: %s%s", m_path.c_str(), opened ? "opened" : "refused",
          m_fault ? " (fault)" : "");
    const Bytes& after = ReadDisk(&m_disk_after);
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
    const Bytes& disk = ReadDisk(&m_disk_before);
    if (!m_movie.open()) {
      Open();
      return;
    }
    FixedChooser chooser(m_channels, m_path);
    m_commands.ClickOpen(chooser);
    ForgetWrites();
    Require(!m_movie.open(), "Close closes the movie");
    Require(DiskHolds(disk), "Close writes nothing");
  }

  void Toggle() {
    const Bytes& disk = ReadDisk(&m_disk_before);
    const bool was_open = m_movie.open();
    MaybeFault(disk.size());
    m_prompts.Forget();
    m_commands.ToggleUDLR();
    Heal();
    Trace("Toggle%s", m_fault ? " (fault)" : "");
    const Bytes& after = ReadDisk(&m_disk_after);
    Wrote(disk, after);
    Require(after.size() == disk.size(), "Toggle does not change the movie's length");
    Require(SameBytesBut(disk, after, kOptionAt), "Toggle writes the option byte alone");
    if (after.size() > kOptionAt) {
      Require(
          (after[kOptionAt] ^ disk[kOptionAt]) == 0 || (after[kOptionAt] ^ disk[kOptionAt]) == 4,
          "Toggle changes bit 2 alone");
    }
    if (!m_movie.open()) {
      Require(SameBytes(after, disk), "Toggle without an open movie writes nothing");
      return;
    }
    if (!m_fault) {
      RequireSessionAgrees();
      Require(!was_open || !SameBytes(after, disk) || m_prompts.Refusals() > 0,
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
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    MaybeFault(disk.size());
    m_prompts.Forget();
    m_insertion.ClickInsert();
    Heal();
    const Bytes& after = ReadDisk(&m_disk_after);
    Wrote(disk, after);
    Trace("Insert %s..%s: start now %s, %s%s", start_text.c_str(), end_text.c_str(),
          m_frames.start().c_str(), SameBytes(after, disk) ? "unchanged" : "written",
          m_fault ? " (fault)" : "");
    RequireGridRule(m_grid);
    Require(after.size() == disk.size(), "Insert never changes the movie's length");
    if (!m_movie.open()) {
      Require(SameBytes(after, disk),
              "an Insert that closed the movie, or found none, writes nothing");
      return;
    }
    if (!facts.MayOpen()) {
      Require(m_fault, "a movie whose header became unusable is closed by the next command");
      Require(SameBytes(after, disk), "a movie whose check failed is not written");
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
      Require(SameBytes(after, disk), "an Insert outside the movie writes nothing");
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
      Require(SameBytes(after, disk), "an Insert with no checked row writes nothing");
      Require(m_frames.start() == start_text, "an Insert that writes nothing keeps its start");
      return;
    }
    const Bytes goal = InsertedImage(disk, facts, m_grid, *start, *end);
    if (m_frames.start() == std::to_string(*end + 1)) {
      Require(SameBytes(after, goal), "a finished Insert wrote exactly the checked players' words");
      bool resets = false;
      for (std::int64_t frame = *start; frame <= *end && !resets; ++frame) {
        resets = facts.IsReset(disk, frame);
      }
      Require(!resets || m_prompts.Asked(movie_texts::kOverwriteResetTitle),
              "console resets are overwritten only after the question");
      return;
    }
    Require(m_frames.start() == start_text, "an Insert that did not finish keeps its start");
    if (!SameBytes(after, disk)) {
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
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    // An earlier file under the copy's name, which only a finished copy may replace.
    if (kept && m_movie.open() && m_script.Bool()) {
      Require(m_disk.Write(CopyName(m_commands.FileText(), *kept), Bytes{'o', 'l', 'd'}),
              "an earlier copy can be written");
    }
    const FolderImage& before = ReadFolder(&m_folder_before);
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
    const FolderImage& after = ReadFolder(&m_folder_after);
    RequireGridRule(m_grid);
    Require(DiskHolds(disk), "Controllers never writes the source movie");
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
      Require(SameBytes(old->second, bytes), "Controllers changes no file but the copy's");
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
      Require(SameBytes(written, expected.bytes),
              "the copy holds the header and the kept players' words");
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

  // The edits of frames of the window (FrameEditing): one chosen by the script. True when the
  // command read the file afresh.
  bool EditFrames() {
    if (!m_movie.open()) {
      // Every edit of frames begins with the movie's check, which finds none.
      const Bytes& disk = ReadDisk(&m_disk_before);
      m_editor.frame_edits.ClickInsertBlank(0, 1);
      Require(DiskHolds(disk), "an edit of frames without an open movie writes nothing");
      return false;
    }
    switch (m_script.In(0, 5)) {
      case 0:
        EditButton();
        return true;
      case 1:
      case 2:
        return Paste(m_script.Bool());
      case 3:
        InsertBlank();
        return true;
      case 4:
        return Delete();
      default:
        SpliceIn();
        return true;
    }
  }

  // A frame for an edit: mostly one of the movie's `frames`, often at their edges (frame 0, the
  // last one, the one after it), now and then past them, below 0 or anywhere.
  std::int64_t PickFrame(std::int64_t frames) {
    switch (m_script.In(0, 7)) {
      case 0:
        return 0;
      case 1:
        return frames - 1;
      case 2:
        return frames;
      case 3:
        return frames + m_script.In<std::int64_t>(1, 3);
      case 4:
        return -1;
      case 5:
        return m_script.Any<std::int64_t>();
      default:
        return m_script.In<std::int64_t>(0, std::max<std::int64_t>(frames - 1, 0));
    }
  }
  // A count of frames to insert into a movie of `facts`: mostly a few, now and then none, the most
  // the frame count or the sample count can take, one more, or any.
  std::int64_t PickCount(const MovieFacts& facts) {
    constexpr std::int64_t kMostFrames = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    constexpr std::int64_t kMostSamples = std::numeric_limits<std::uint32_t>::max();
    // The most itself fits only a movie without players on this small disk; with players it would
    // only fill the disk, as the faults do already, a megabyte of zeros at a time.
    const std::int64_t beyond = facts.controllers > 0 ? 1 : m_script.In<std::int64_t>(0, 1);
    switch (m_script.In(0, 7)) {
      case 0:
        return 0;
      case 1:
        return 1;
      case 2:
        return kMostFrames - facts.frames + beyond;
      case 3:
        return kMostSamples - std::int64_t{facts.sample_count} + beyond;
      case 4:
        return m_script.Any<std::int64_t>();
      default:
        return m_script.In<std::int64_t>(1, 40);
    }
  }

  // True when nothing but a failing call keeps a command from writing `facts`' movie: it was open
  // before and after the command and its header is one that Open takes without a question.
  bool Usable(bool was_open, const MovieFacts& facts) const {
    return was_open && m_movie.open() && facts.MayOpen() &&
           (!facts.Extended() || std::int64_t{facts.sample_count} <= facts.frame_count);
  }

  // The picked frames as the window's edits take them: the fields' range, when it starts at a
  // frame of the movie as the last check left it (`shown_last` its last frame).
  std::optional<FrameRange> PickedRange(std::int64_t shown_last) const {
    const std::optional<FrameRange> range = FieldsRange(m_frames);
    if (!range || range->first < 0 || range->last < range->first || range->first > shown_last) {
      return std::nullopt;
    }
    return range;
  }

  // The movie after a change of its length: `count` frames inserted before `at` (`samples` their
  // bytes), or deleted from `at` on for a negative `count`; none when the header's counts cannot
  // take it or the new file would not fit on the disk (which then refuses it anyway).
  static std::optional<Bytes> LengthImage(const Bytes& disk, const MovieFacts& facts,
                                          std::int64_t at, std::int64_t count,
                                          const Bytes* samples) {
    const std::int64_t removed = count < 0 ? -count : 0;
    const std::int64_t added = count < 0 ? 0 : count;
    if (facts.frames + added - removed - 1 >
        std::int64_t{std::numeric_limits<std::int32_t>::max()}) {
      return std::nullopt;
    }
    const std::int64_t samples_after = std::int64_t{facts.sample_count} + added - removed;
    if (facts.Extended() &&
        (samples_after < 0 ||
         samples_after > std::int64_t{std::numeric_limits<std::uint32_t>::max()})) {
      return std::nullopt;
    }
    const std::int64_t bytes = added * facts.SampleSize();
    if (static_cast<std::int64_t>(disk.size()) + bytes > static_cast<std::int64_t>(kDiskCap)) {
      return std::nullopt;
    }
    const Bytes zeros(samples ? 0 : static_cast<std::size_t>(bytes), 0);
    return ResizedImage(disk, facts, at, removed, samples ? *samples : zeros, added);
  }

  // After an edit that changes the movie's length: the movie is the old file byte for byte (a
  // refusal or a failure) or exactly `goal` (none: it may not be written), and the folder holds no
  // new file. `writes`: only a failing call stops the edit.
  void LengthEdited(const char* what, const Bytes& disk, const FolderImage& before,
                    const std::optional<Bytes>& goal, bool writes) {
    const Bytes& after = ReadDisk(&m_disk_after);
    Trace("%s: %s%s", what, SameBytes(after, disk) ? "unchanged" : "written",
          m_fault ? " (fault)" : "");
    RequireGridRule(m_grid);
    RequireFolderKept(before);
    m_last.reset();
    m_undone.reset();
    if (SameBytes(after, disk)) {
      Require(!writes || m_fault, "a change of length that may be made is written");
    } else {
      if (goal && !SameBytes(after, *goal)) {
        std::size_t at = 0;
        while (at < after.size() && at < goal->size() && after[at] == (*goal)[at]) {
          ++at;
        }
        Trace("  %zu bytes, %zu meant; the first difference at %zu", after.size(), goal->size(),
              at);
      }
      Require(goal && SameBytes(after, *goal),
              "a change of length leaves the old movie or exactly the movie with the frames moved");
      Require(m_movie.open() || m_fault, "the movie written anew is open");
      m_moved = true;
      if (m_movie.open()) {
        m_identity = m_disk.IdentityAt(m_path);
        if (!m_fault) {
          m_last = Change{disk, after};
        }
      }
    }
    if (!m_fault) {
      RequireSessionAgrees();
    }
  }

  // The folder holds the files of `before` as they were, but for the movie, the hidden files that
  // an earlier rewrite of it could not take away, and a temporary file that the system refused to
  // delete.
  void RequireFolderKept(const FolderImage& before) {
    const FolderImage& after = ReadFolder(&m_folder_after);
    const std::string leaf = m_path.substr(m_disk.folder().size() + 1);
    Require(after.others == before.others, "an edit of frames makes no folder");
    for (const auto& [name, bytes] : after.files) {
      const auto old = before.files.find(name);
      if (name == leaf || (old == before.files.end() && IsTemporaryName(name) && m_watch.refused)) {
        continue;
      }
      Require(old != before.files.end(), "an edit of frames leaves no new file");
      Require(SameBytes(old->second, bytes), "an edit of frames changes no other file");
    }
    for (const auto& [name, bytes] : before.files) {
      Require(after.files.count(name) == 1 || IsHiddenNameOf(name, leaf),
              "an edit of frames removes no file but what an earlier rewrite of the movie left");
    }
  }

  // After an edit in place: the movie holds `goal` (none: it may not be written), or after a
  // failing call the bytes of `goal` before the failure. `writes`: only a failing call stops it.
  void EditedInPlace(const char* what, const Bytes& disk, const std::optional<Bytes>& goal,
                     bool writes) {
    const Bytes& after = ReadDisk(&m_disk_after);
    Trace("%s: %s%s", what, SameBytes(after, disk) ? "unchanged" : "written",
          m_fault ? " (fault)" : "");
    RequireGridRule(m_grid);
    Require(after.size() == disk.size(), "an edit in place keeps the movie's length");
    if (SameBytes(after, disk)) {
      Require(!writes || m_fault || (goal && SameBytes(*goal, disk)),
              "an edit in place that may be made is written");
    } else {
      Require(goal.has_value(), "a refused edit in place writes nothing");
      Require(SameBytes(after, *goal) || (m_fault && IsPartialWrite(disk, *goal, after)),
              "an edit in place changes its bytes alone, all of them but after a failure");
    }
    Wrote(disk, after);
    if (!m_fault) {
      RequireSessionAgrees();
    }
  }

  // After an edit of the picked frames while none are picked: it neither checked nor wrote the
  // movie. False: it did not read the file.
  bool Unpicked(const char* what, const Bytes& disk, const FolderImage* before) {
    Trace("%s: no frames picked", what);
    Require(DiskHolds(disk), "an edit of no picked frames writes nothing");
    Require(!before || ReadFolder(&m_folder_after) == *before,
            "an edit of no picked frames makes no file");
    m_last.reset();
    m_undone.reset();
    return false;
  }

  // A click or a drag on one button's cells of the input view, over the script's frames.
  void EditButton() {
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    const bool was_open = m_movie.open();
    ButtonChange change;
    change.player = m_script.In(0, 6);
    change.button = m_script.In(-1, kButtons);
    change.frames.first = PickFrame(facts.frames);
    change.frames.last = m_script.Bool() ? change.frames.first : PickFrame(facts.frames);
    change.pressed = m_script.Bool();
    const FrameRange range = change.frames;
    const bool valid = change.player >= 1 && change.player <= 5 &&
                       ((facts.mask >> (change.player - 1)) & 1) != 0 && change.button >= 0 &&
                       change.button < kButtons && range.first >= 0 && range.last >= range.first &&
                       range.last <= facts.frame_count && facts.MayOpen();
    std::optional<Bytes> goal;
    bool resets = false;
    if (valid) {
      goal = disk;
      int slot = 0;
      while (facts.PlayerOfSlot(slot) != change.player) {
        ++slot;
      }
      const std::uint16_t bit = ButtonBit(change.button);
      for (std::int64_t frame = range.first; frame <= range.last; ++frame) {
        resets = resets || facts.IsReset(disk, frame);
        const auto at = static_cast<std::size_t>(facts.WordOffset(frame, slot));
        const auto word = static_cast<std::uint16_t>(disk[at] | disk[at + 1] << 8);
        const bool press = range.Count() == 1 ? (word & bit) == 0 : change.pressed;
        const auto now = static_cast<std::uint16_t>(press ? word | bit : word & ~bit);
        (*goal)[at] = static_cast<std::uint8_t>(now);
        (*goal)[at + 1] = static_cast<std::uint8_t>(now >> 8);
      }
      // A console reset's buttons cannot be edited: such a gesture writes nothing.
      if (resets) {
        goal.reset();
      }
    }
    MaybeFault(disk.size());
    m_prompts.Forget();
    m_editor.frame_edits.ClickButtons(change);
    Heal();
    Trace("Button %d of player %d at %lld..%lld", change.button, change.player,
          static_cast<long long>(range.first), static_cast<long long>(range.last));
    EditedInPlace("Button", disk, goal, goal && Usable(was_open, facts));
  }

  // Edit > Paste or Paste Insert of frames typed for the movie's players: the script's words and
  // resets as the clipboard's lines, over or before the picked frames. True when it read the file.
  bool Paste(bool insert) {
    TypeRange(m_movie.header().FrameCount);
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    // The folder is looked at only where the paste may write a file of its own.
    const FolderImage& before = insert ? ReadFolder(&m_folder_before) : Unread();
    const bool was_open = m_movie.open();
    const std::optional<FrameRange> picked = PickedRange(m_movie.layout().FrameCount);
    FrameWords words;
    words.players = PlayersOf(facts.mask);
    const std::int64_t at = picked ? picked->first : 0;
    // Often exactly as many frames as reach the last one, or one more.
    words.frames =
        m_script.Bool()
            ? m_script.In<std::int64_t>(1, 12)
            : std::max<std::int64_t>(facts.frame_count - at + m_script.In<std::int64_t>(1, 2), 1);
    words.frames = std::min<std::int64_t>(words.frames, 64);
    std::uint16_t buttons = 0;
    for (int button = 0; button < kButtons; ++button) {
      buttons = static_cast<std::uint16_t>(buttons | ButtonBit(button));
    }
    for (std::int64_t frame = 0; frame < words.frames; ++frame) {
      if (m_script.In(0, 5) == 0) {
        words.resets.push_back(frame);
      }
      for (int slot = 0; slot < CountOf(words.players); ++slot) {
        words.words.push_back(static_cast<std::uint16_t>(m_script.Any<std::uint16_t>() & buttons));
      }
      // A reset line holds no words: its frame reads back as every player's 0xFFFF.
      if (!words.resets.empty() && words.resets.back() == frame) {
        std::fill(words.words.end() - CountOf(words.players), words.words.end(), 0xFFFF);
      }
    }
    const std::string text = FramesText(words, at);
    // A movie without players takes frames too: they add to its counts alone.
    const bool valid = picked && facts.MayOpen();
    std::optional<Bytes> goal;
    if (valid && insert && at <= facts.frames) {
      const Bytes samples = SamplesOf(facts, words);
      goal = LengthImage(disk, facts, at, words.frames, &samples);
    } else if (valid && !insert && at + words.frames - 1 <= facts.frame_count) {
      goal = OverwrittenImage(disk, facts, at, words);
    }
    m_watch.refused = false;
    MaybeFault(disk.size(), insert ? FsOp::kMode : FsOp::kSyncFolder);
    m_prompts.Forget();
    m_editor.frame_edits.ClickPaste(text, insert);
    Heal();
    if (!picked) {
      return Unpicked("Paste", disk, insert ? &before : nullptr);
    }
    const bool writes = goal && Usable(was_open, facts);
    if (insert) {
      LengthEdited("Paste Insert", disk, before, goal, writes);
    } else {
      EditedInPlace("Paste", disk, goal, writes);
    }
    if (!DiskHolds(disk) && !m_fault) {
      Require(m_frames.start() == std::to_string(at) &&
                  m_frames.end() == std::to_string(at + words.frames - 1),
              "the frames pasted are picked");
    }
    return picked.has_value();
  }

  // Edit > Insert Blank Frames...: before the frame the window offers or one of the script's.
  void InsertBlank() {
    TypeRange(m_movie.header().FrameCount);
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    const FolderImage& before = ReadFolder(&m_folder_before);
    const bool was_open = m_movie.open();
    const bool offered = m_script.Bool();
    std::int64_t at = PickFrame(facts.frames);
    const std::int64_t count = PickCount(facts);
    m_watch.refused = false;
    MaybeFault(disk.size(), FsOp::kMode);
    m_prompts.Forget();
    if (offered) {
      const std::optional<std::int64_t> place = m_editor.frame_edits.BlankFramesAt();
      if (!place) {
        Heal();
        Require(m_fault || !Usable(was_open, facts), "a usable movie offers where frames go");
        LengthEdited("Insert Blank Frames", disk, before, std::nullopt, false);
        return;
      }
      const std::optional<FrameRange> picked = PickedRange(facts.frame_count);
      Require(
          m_fault || !Usable(was_open, facts) || *place == (picked ? picked->first : facts.frames),
          "blank frames go before the first picked frame, or after the last");
      at = *place;
    }
    m_editor.frame_edits.ClickInsertBlank(at, count);
    Heal();
    const bool valid = at >= 0 && at <= facts.frames && count > 0 &&
                       count <= std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1 &&
                       facts.MayOpen();
    const std::optional<Bytes> goal =
        valid ? LengthImage(disk, facts, at, count, nullptr) : std::nullopt;
    Trace("Insert %lld blank frames at %lld", static_cast<long long>(count),
          static_cast<long long>(at));
    LengthEdited("Insert Blank Frames", disk, before, goal, goal && Usable(was_open, facts));
    if (!DiskHolds(disk) && !m_fault) {
      Require(m_frames.start() == std::to_string(at) &&
                  m_frames.end() == std::to_string(at + count - 1),
              "the blank frames inserted are picked");
    }
  }

  // Edit > Delete Frames of the picked frames. True when it read the file.
  bool Delete() {
    TypeRange(m_movie.header().FrameCount);
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    const FolderImage& before = ReadFolder(&m_folder_before);
    const bool was_open = m_movie.open();
    const std::optional<FrameRange> picked = PickedRange(m_movie.layout().FrameCount);
    m_watch.refused = false;
    MaybeFault(disk.size(), FsOp::kMode);
    m_prompts.Forget();
    m_editor.frame_edits.ClickDelete();
    Heal();
    if (!picked) {
      return Unpicked("Delete Frames", disk, &before);
    }
    const bool valid = picked && picked->last <= facts.frame_count && facts.MayOpen();
    const std::optional<Bytes> goal =
        valid ? LengthImage(disk, facts, picked->first, -picked->Count(), nullptr) : std::nullopt;
    LengthEdited("Delete Frames", disk, before, goal, goal && Usable(was_open, facts));
    if (!DiskHolds(disk) && !m_fault) {
      // The frame that moved into the place of the first one deleted, or the new last frame.
      const std::int64_t next = std::min(picked->first, facts.frames - picked->Count() - 1);
      Require(next < 0 || (m_frames.start() == std::to_string(next) &&
                           m_frames.end() == std::to_string(next)),
              "the frame after the deleted ones is picked");
    }
    return picked.has_value();
  }

  // Movie > Splice... from the movie itself or from a copy of it with other players, over its
  // frames or inserted before one.
  void SpliceIn() {
    const Bytes& disk = ReadDisk(&m_disk_before);
    const MovieFacts facts = FactsOf(disk);
    std::string other_path = m_path;
    Bytes other = disk;
    if (m_script.Bool()) {
      other_path = m_disk.PathOf("other.smv");
      if (other.size() > kMaskAt) {
        other[kMaskAt] = m_script.Any<std::uint8_t>();
      }
      Require(m_disk.Write(other_path, other), "the other movie can be written");
    }
    const MovieFacts other_facts = FactsOf(other);
    const bool was_open = m_movie.open();
    SpliceChoice choice;
    choice.from.first = PickFrame(other_facts.frames);
    choice.from.last =
        m_script.Bool() ? PickFrame(other_facts.frames)
                        : choice.from.first + std::min<std::int64_t>(
                                                  m_script.In<std::int64_t>(0, 6),
                                                  std::numeric_limits<std::int64_t>::max() -
                                                      std::max<std::int64_t>(choice.from.first, 0));
    choice.at = PickFrame(facts.frames);
    choice.insert = m_script.Bool();
    const FolderImage& before = choice.insert ? ReadFolder(&m_folder_before) : Unread();
    const bool cancel = m_script.In(0, 7) == 0;
    std::optional<SpliceOffer> offer;
    FixedChooser chooser(m_channels, other_path);
    m_watch.refused = false;
    MaybeFault(disk.size(), choice.insert ? FsOp::kMode : FsOp::kSyncFolder);
    m_prompts.Forget();
    m_editor.frame_edits.ClickSplice(chooser, [&](const SpliceOffer& shown) {
      offer = shown;
      return cancel ? std::nullopt : std::optional<SpliceChoice>(choice);
    });
    Heal();
    Trace("Splice %lld..%lld of %s %s %lld%s", static_cast<long long>(choice.from.first),
          static_cast<long long>(choice.from.last), other_path.c_str(),
          choice.insert ? "before" : "over", static_cast<long long>(choice.at),
          offer ? "" : " (not asked)");
    if (offer && !m_fault) {
      Require(offer->other_path == other_path && offer->other_last == other_facts.frame_count &&
                  offer->last == facts.frame_count,
              "the Splice dialog is shown both movies' last frames");
    }
    const FrameRange from = choice.from;
    const bool valid = offer && !cancel && facts.MayOpen() && other_facts.MayOpen() &&
                       from.first >= 0 && from.last >= from.first &&
                       from.last <= other_facts.frame_count && choice.at >= 0 &&
                       (facts.mask & other_facts.mask & 0x1F) != 0;
    std::optional<Bytes> goal;
    if (valid && choice.insert && choice.at <= facts.frames) {
      const Bytes samples = SamplesOf(facts, RunOf(other, other_facts, from.first, from.last));
      goal = LengthImage(disk, facts, choice.at, from.Count(), &samples);
    } else if (valid && !choice.insert && choice.at <= facts.frame_count &&
               from.Count() - 1 <= facts.frame_count - choice.at) {
      goal = OverwrittenImage(disk, facts, choice.at,
                              RunOf(other, other_facts, from.first, from.last));
    }
    const bool writes = goal && Usable(was_open, facts);
    if (choice.insert) {
      LengthEdited("Splice", disk, before, goal, writes);
    } else {
      EditedInPlace("Splice", disk, goal, writes);
    }
    if (other_path != m_path) {
      Require(m_disk.Read(other_path) == other, "Splice writes nothing to the other movie");
      m_disk.Remove(other_path);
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
  Bytes& m_disk_before;
  Bytes& m_disk_after;
  FolderImage& m_folder_before;
  FolderImage& m_folder_after;
  std::vector<bool> m_changed;
  std::optional<Change> m_last;
  std::optional<Change> m_undone;
  bool m_stale = false;  // the file may hold bytes that the channel has not seen
  bool m_moved = false;  // a step of the history wrote the movie anew since it was opened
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
  RunFiles& disk = FreshRunFiles();
  static RunRoom room;
  MovieRun run(script, disk, room);
  run.Play(input.file);
  return 0;
}
