#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Prompts.h"
#include "grid/PlayerSet.h"
#include "movie/FrameFields.h"
#include "movie/HistoryTexts.h"
#include "movie/Movie.h"
#include "movie/MovieCommands.h"
#include "movie/MovieWriter.h"

namespace padloom {

// Undo and Redo of the writes into the open movie. Hears every write through the movie's writer
// and keeps, per step, the bytes each write replaced and the bytes it put there, for the bytes it
// changed: an Insert's as the replaced words of the slots it wrote, packed, beside the word it
// repeats (or its words, for a source that changes from frame to frame); any other write's as
// runs of bytes. A replay first checks that the file still holds, at every byte the step changed,
// what the step left (Undo) or found (Redo), or already the value the replay writes; when another
// program changed any of them nothing is written. A replay writes the changed bytes only, and the
// unchanged bytes among them just when the file still holds them as they were.
//
// A step that wrote the movie anew with more or fewer bytes (a longer author's line, frames
// inserted or deleted) keeps the bytes it replaced and the ones it wrote (a run of zeros as its
// length), the header fields it patched, and the stamp (size and hash) of the whole file as its
// last write left it; its replay writes the movie anew again (MovieRewriter) when the file still
// matches that stamp. One too big to keep goes alone, and the older steps whose bytes it moved
// refuse their Undo. Every step is replayed on the file as it left it: Undo and Redo go through
// the steps in order, so the steps before a rewrite are replayed only after the rewrite's Undo
// has put back the layout they were written on, and they are kept as they are.
class MovieHistory final : public WriteRecorder {
 public:
  // The bytes the history keeps in all before it lets the oldest steps go. A step bigger than that
  // alone is not kept, and only it goes.
  static constexpr std::size_t kDefaultBound = std::size_t{64} << 20;

  // Attaches itself as the recorder of the writer of `commands`' movie until it is destroyed;
  // every reference must outlive the history. `bound` is the most bytes it keeps, replaced and
  // written together.
  MovieHistory(MovieCommands& commands, FrameFields& frames, Prompts& prompts,
               std::size_t bound = kDefaultBound);
  ~MovieHistory() override;
  MovieHistory(const MovieHistory&) = delete;
  MovieHistory& operator=(const MovieHistory&) = delete;

  // True when a step can be undone or redone.
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  // The texts of the Undo and Redo menu items: "Undo Insert frames 100-119", or "Undo" alone when
  // there is nothing to undo; the Undo text says when steps were let go, and names the last step
  // when it was too big to keep.
  std::string UndoText() const;
  std::string RedoText() const;
  // The bytes kept now, replaced and written together, with what it costs to keep them apart.
  std::size_t kept_bytes() const { return m_kept; }

  // The Click of Edit > Undo: writes back what the last step replaced, after the movie's own
  // check. Tells a failure or a change by another program; after a failed read or write the step
  // stays, to be tried again; after a change by another program it goes, with every older step.
  void Undo();
  // The Click of Edit > Redo: writes again what the last undone step wrote, likewise; a change by
  // another program drops every step that could be redone.
  void Redo();

  void BeginStep(const std::string& name) override;
  void Recorded(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                std::span<const std::uint8_t> new_bytes) override;
  void EndStep() override;
  void Forget() override;
  void ExpectWords(std::int64_t words, bool constant, std::int64_t resets) override;
  bool Listening() const override { return m_open.has_value(); }
  std::uint16_t* WordRoom(std::size_t count) override;
  void RecordedWords(const WordWrite& write, std::span<const std::uint32_t> resets) override;
  void ExpectRewrite(std::int64_t position, std::int64_t bytes) override;
  void Rewrote(const MovieRewrite& rewrite) override;

 private:
  // Words in memory of their own, as many as `capacity`; reused once their step goes.
  struct Block {
    std::unique_ptr<std::uint16_t[]> words;
    std::size_t capacity = 0;
  };
  // A run of bytes at 1-based `position` as a write found them and as it left them. Bytes that
  // are equal in both were not changed and are kept only to join nearby changes into one record.
  struct Record {
    std::int64_t position = 0;
    std::vector<std::uint8_t> old_bytes;
    std::vector<std::uint8_t> new_bytes;
  };
  // The words of the slots that one words write (a chunk of an Insert) changed. The bytes it
  // changed are the bytes in which a word replaced and its new word differ, and every byte of a
  // reset sample that went whole.
  struct WordRecord {
    std::int64_t position = 0;  // 1-based position of the first sample of the write
    std::uint32_t frames = 0;   // the samples it covered
    std::uint32_t kept = 0;     // the frames whose words are kept
    std::uint8_t sample = 0;    // the bytes of one sample
    std::uint8_t count = 0;     // the written slots
    bool varying = false;       // the new words are kept after the old ones, else `constant`
    bool listed = false;        // the kept frames are listed, else they are all the frames
    // The new words follow from the replaced ones as Add, Remove or autofire left them: WordLeft
    // of `mode` with `constant`, pressed where the frame lies below `press` in the period, a
    // reset that went whole counting as 0. Only the replaced words are kept.
    bool derived = false;
    InsertMode mode = InsertMode::kReplace;
    std::array<std::uint8_t, kPlayers> written{};  // the written slots, ascending
    std::array<std::uint16_t, kPlayers> constant{};
    // The autofire's pressed frames and its period (each below 2^32), and where the write's
    // first frame lies in the period.
    std::uint32_t press = 1;
    std::uint32_t period = 1;
    std::uint32_t phase = 0;
    std::uint32_t resets = 0;
    // The words replaced in the kept frames, frame after frame (kept * count), then for a varying
    // source the words written there, the same way.
    Block words;
    // The kept frames (when listed, `kept` of them), then the frames whose reset went whole
    // (`resets` of them), each counted from the first frame of the write, ascending.
    std::vector<std::uint32_t> frame_list;
  };
  struct Step {
    std::string name;
    // The layout of the movie's input when the step was written.
    std::int64_t controller_offset = 0;
    std::int64_t controller_count = 0;
    PlayerSet players{};  // whose words the slots hold
    std::vector<Record> records;
    std::vector<WordRecord> words;  // never overlapping the records
    // The controller data the step's writes covered, changed or not: [data_begin, data_end).
    std::int64_t data_begin = 0;
    std::int64_t data_end = 0;
    bool option = false;  // the option byte is among the changed bytes
    // The step's words writes were announced and cannot cost more than the bound: older steps
    // may go as it grows. Else they wait until it is known to fit, so that a step too big for the
    // bound drops only itself.
    bool fits = false;
    // A step written after this one was too big to keep: its bytes may be where this one's were.
    bool behind_dropped = false;
    // ... and it wrote the movie anew, moving every byte from this 1-based position on.
    std::int64_t moved_from = std::numeric_limits<std::int64_t>::max();
    // The step wrote the movie anew: what it replaced and wrote (its `found` and `left` are of
    // the file before the step and after its last write, Undo's or Redo's included). Such a step
    // holds nothing else. Apart, so that every other step stays as small as it was.
    std::unique_ptr<MovieRewrite> rewrite;
    std::size_t bytes = 0;
    bool empty() const { return records.empty() && words.empty() && !rewrite; }
  };
  enum class Direction { kUndo, kRedo };
  // What the file holds where a step is to be replayed.
  struct Check {
    int read_error = 0;
    std::optional<std::int64_t> differs;  // the first position that another program changed
    bool cut = false;                     // ... because the file ends before it
    bool layout = false;                  // the header places the input elsewhere now
  };

  void Replay(Direction direction);
  // After a replay: the step undone waits to be redone, the step redone to be undone.
  void MoveReplayed(Direction direction);
  // The replay of a step that wrote the movie anew; `step` is the last of its list.
  void ReplayRewrite(Step& step, Direction direction);
  // Lets every step of the list a replay took its step from go, after another program changed
  // the movie: with Undo every older step, with Redo every later one.
  void DropAfterChange(Direction direction);
  // Reads what the file holds where `step` changed bytes.
  Check CheckStep(const Step& step);
  // Checks the `size` bytes of `record` from `from` on against `found`, what the file holds there
  // (fewer where it ends); true when one of them was changed by another program.
  bool CheckPiece(const Record& record, std::size_t from, std::span<const std::uint8_t> found,
                  std::size_t size, Check* check) const;
  // Checks the bytes that `record` changed against `found`, what the file holds over its samples
  // (fewer where it ends); true when one of them was changed by another program.
  bool CheckWords(const WordRecord& record, std::span<const std::uint8_t> found,
                  Check* check) const;
  // Writes what `step` (or one of its records) changed back (Undo) or again (Redo); 0 or the file
  // error of the write, or of the read (`*reading`), that failed, the bytes before it written.
  int WriteStep(const Step& step, Direction direction, bool* reading);
  int WriteRecord(const Record& record, Direction direction, bool* reading);
  int WriteWords(const WordRecord& record, Direction direction);
  void Follow(const Step& step, Direction direction);
  std::string Where(std::int64_t position) const;
  history_texts::StepKind KindOf(const Step& step) const;
  void Keep(Record record);
  void KeepWords(WordRecord record, std::size_t cost);
  // Counts `cost` more bytes to the open step, whose `first` change it is when so: that drops
  // what could be redone.
  void Count(std::size_t cost, bool first);
  // Widens the open step's controller data by the `size` bytes at `position`, when they are some.
  void Cover(std::int64_t position, std::int64_t size);
  void DropRedo();
  void StayWithinBound();
  // Lets the open step go, as too big to keep.
  void DropOpen();
  // Frees what `step` keeps, keeping its blocks for reuse within the bound.
  void Release(Step& step);
  Block TakeBlock(std::size_t capacity);

  MovieCommands& m_commands;
  Movie& m_movie;
  FrameFields& m_frames;
  Prompts& m_prompts;
  std::size_t m_bound;
  std::deque<Step> m_undo;     // oldest first
  std::vector<Step> m_redo;    // the next to redo last
  std::optional<Step> m_open;  // the step being written, while it is kept
  std::size_t m_kept = 0;
  bool m_dropped = false;  // steps were let go to stay within the bound
  std::string m_too_big;
  std::string m_last_dropped;  // the last step that was too big to keep   // the last step, when it
                               // was too big to keep
  Block m_room;                // where the next words write puts the words it replaces
  std::vector<Block> m_spare;  // blocks of steps let go, for new records
  std::size_t m_spare_bytes = 0;
  std::vector<std::uint8_t> m_piece;  // what a replay reads to check
};

}  // namespace padloom
