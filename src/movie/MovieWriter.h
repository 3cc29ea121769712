#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "grid/PlayerSet.h"
#include "io/FileChannels.h"
#include "movie/ContentHash.h"
#include "movie/InsertMode.h"

namespace padloom {

// A write of the words of some slots into a run of whole samples, every other byte left as the
// file holds it: what Insert writes.
struct WordWrite {
  std::int64_t position = 0;            // 1-based position of the first sample
  std::size_t sample = 0;               // the bytes of one sample, two per slot
  std::size_t frames = 0;               // how many samples, one per frame
  std::array<int, kPlayers> written{};  // the written slots (0-based), ascending; `count` of them
  int count = 0;
  // The new words: with `constant`, words[k] for the k-th written slot in every frame; else
  // words[k * frames + frame].
  const std::uint16_t* words = nullptr;
  bool constant = false;
  // A sample that is a console reset goes whole: the words of the slots not written become 0.
  bool whole_resets = false;
  // How each new word meets the word found (Replace puts it in place, Add and Remove set or clear
  // its bits) and, with `autofire`, on which frames: frame f of the write is the autofire's frame
  // `autofire_from` + f. Unless plain(), a word is stored only where it changes, a reset sample
  // goes whole only where a word is written into it (its words count as 0 then), and a recorder
  // hears the words as the stores left them.
  InsertMode mode = InsertMode::kReplace;
  std::optional<Autofire> autofire;
  std::int64_t autofire_from = 0;
  // Frames of the write (ascending, counted from its first) whose samples become console resets
  // once their words are in: every byte 0xFF, the slots not written too. Plain writes only; the
  // stores then go frame by frame, and a recorder hears the samples as bytes, since bytes of the
  // slots not written change.
  std::span<const std::uint32_t> reset_frames;

  std::size_t Words() const { return frames * static_cast<std::size_t>(count); }
  bool plain() const { return mode == InsertMode::kReplace && !autofire; }
};

// Bytes of the header, before the bytes a rewrite replaces, that the rewrite changes in place: as
// many new ones as old (the frame count, the sample count).
struct HeaderPatch {
  std::int64_t offset = 0;              // 0-based offset of the field
  std::vector<std::uint8_t> old_bytes;  // what the file must hold there
  std::vector<std::uint8_t> new_bytes;  // what it holds afterwards, as many
  bool operator==(const HeaderPatch&) const = default;
};

// The movie written anew into a file that took its name, with some of its bytes replaced by more
// or fewer: every byte after them moved by the difference, the header's offsets that point past
// them moved with them (smv::kPointerOffsets) unless `offsets_stay`, and the header's `patches`
// written in place.
struct MovieRewrite {
  std::int64_t position = 0;            // 1-based position of the replaced bytes
  std::vector<std::uint8_t> old_bytes;  // what the old file held there
  std::int64_t old_zeros = 0;           // ... and after them this many bytes of zero
  std::vector<std::uint8_t> new_bytes;  // what the new file holds there
  std::int64_t new_zeros = 0;           // ... and after them this many bytes of zero
  std::vector<HeaderPatch> patches;     // with the bytes they replaced and wrote
  bool offsets_stay = false;
  FileStamp found;  // the old file, whole, as the rewrite read it
  FileStamp left;   // the new file, whole, as the rewrite wrote it
  // The bytes replaced, and the bytes written in their place.
  std::int64_t OldSize() const { return static_cast<std::int64_t>(old_bytes.size()) + old_zeros; }
  std::int64_t NewSize() const { return static_cast<std::int64_t>(new_bytes.size()) + new_zeros; }
  // The bytes after them moved by this many.
  std::int64_t Delta() const { return NewSize() - OldSize(); }
};

// Hears every write into the open movie, grouped into the steps of the commands that made them.
class WriteRecorder {
 public:
  virtual ~WriteRecorder() = default;
  // A command that writes begins; what it writes until EndStep is one step named `name`.
  virtual void BeginStep(const std::string& name) = 0;
  // `new_bytes` reached the movie at 1-based `position`, where `old_bytes` (as many) were.
  virtual void Recorded(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                        std::span<const std::uint8_t> new_bytes) = 0;
  // The command of the step has ended, whether it wrote all it meant to or not.
  virtual void EndStep() = 0;
  // The step's words writes will replace at most `words` words (frames times written slots),
  // `resets` reset samples among them going whole: a recorder that cannot keep so much may let
  // the step go at once.
  virtual void ExpectWords(std::int64_t words, bool constant, std::int64_t resets) {
    static_cast<void>(words);
    static_cast<void>(constant);
    static_cast<void>(resets);
  }
  // False while nothing that the step writes is kept any more: a writer then need not read the
  // bytes it replaces, and the recorder hears nothing more of the step.
  virtual bool Listening() const { return true; }
  // Room for the `count` words that the next words write replaces, owned by the recorder; null
  // for a recorder that hears every write as bytes (Recorded).
  virtual std::uint16_t* WordRoom(std::size_t count) {
    static_cast<void>(count);
    return nullptr;
  }
  // `write` reached the movie: the room that WordRoom gave holds the words it replaced, frame
  // after frame (room[frame * count + k]), and the samples at the frames `resets` (ascending,
  // counted from the write's first) were resets that went whole: all their bytes were 0xFF. A
  // write that is not plain left, in each slot, the words its mode and autofire work out
  // (WordLeft) from the words replaced and its constant words, a reset that went whole counting
  // as 0; or, for a changing source, its words as the stores left them.
  virtual void RecordedWords(const WordWrite& write, std::span<const std::uint32_t> resets) {
    static_cast<void>(write);
    static_cast<void>(resets);
  }
  // The step will write the movie anew from 1-based `position` on, and keep `bytes` bytes of
  // what it replaces and writes: a recorder that cannot keep so much may let the step go at once.
  virtual void ExpectRewrite(std::int64_t position, std::int64_t bytes) {
    static_cast<void>(position);
    static_cast<void>(bytes);
  }
  // The movie was written anew as `rewrite` says and is open again under its name; what was heard
  // before still applies to the file as it was before the rewrite. Heard also when the recorder
  // let the step go (no longer Listening): then the rewrite's bytes were not gathered, and only
  // its `position` and size say which bytes moved.
  virtual void Rewrote(const MovieRewrite& rewrite) { static_cast<void>(rewrite); }
  // The movie was closed or replaced: nothing heard so far applies any more.
  virtual void Forget() = 0;
};

// The one road of every write into the movie on its channel: each write goes through to the file
// before it returns, only the bytes a command means to write are written, and what reached the
// file is told to the recorder, also when a write fails partway.
class MovieWriter {
 public:
  // How long a command waits for another Padloom to finish writing the movie before it refuses.
  static constexpr std::chrono::milliseconds kLockWait{1000};
  // How often a command looks again for the writer's lock while it waits.
  static constexpr std::chrono::milliseconds kLockPoll{25};

  // Writes into the file on `channel` of `channels`, which must outlive the writer.
  MovieWriter(io::FileChannels& channels, int channel) : m_channels(channels), m_channel(channel) {}

  // The recorder that hears the writes from now on, or none; it must outlive its use.
  void SetRecorder(WriteRecorder* recorder) { m_recorder = recorder; }
  WriteRecorder* recorder() const { return m_recorder; }
  // How long Command waits for the writer's lock, looking again every `poll`; kLockWait and
  // kLockPoll unless set.
  void SetLockWait(std::chrono::milliseconds wait, std::chrono::milliseconds poll = kLockPoll) {
    m_lock_wait = wait;
    m_lock_poll = poll;
  }

  // Writes `new_bytes` at 1-based `position`, every one of them a byte the command means to write,
  // where the caller read `old_bytes` (as many) just before; with no recorder attached
  // `old_bytes` may be empty, as nobody keeps them. 0 or the file error of the write; the bytes
  // before a failure stay written.
  [[nodiscard]] int Replace(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                            std::span<const std::uint8_t> new_bytes);

  // Changes bytes of the `size` bytes at 1-based `position` (all inside the file) in place:
  // `store(bytes, found, context)` gets them as the file holds them now and changes exactly the
  // ones the command means to write, so that what another program writes beside them stays; when
  // `found` is not null it copies every byte of `bytes` there, at the same offset, each stretch
  // before it changes it, in order, so that a cut of the file stops it with a copy of all it did.
  // The recorder hears the span as it was and as it is. 0; kInputPastEnd when the file was cut
  // under the stores (those before the cut stay); or the file error of the mapping. `store` must
  // hold nothing that needs destroying: a cut leaves it midway.
  using Store = void (*)(std::span<std::uint8_t> bytes, std::uint8_t* found, void* context);
  [[nodiscard]] int Patch(std::int64_t position, std::size_t size, Store store, void* context);

  // Stores the words of `write` into the file in place (all its samples inside the file), frame
  // after frame, so that what another program writes beside them stays; a recorder that keeps
  // words gets the words replaced straight into its room, any other hears the span as bytes. 0;
  // kInputPastEnd when the file was cut under the stores (the frames before the cut are
  // written); or the file error of the mapping.
  [[nodiscard]] int WriteWords(const WordWrite& write);
  // As WriteWords for a write of every slot of its samples, whose bytes `samples` (the samples
  // of `write`, whole) are all the command's own: they are written through as they are. A
  // recorder that keeps words gets the samples as they were read just before into its room; any
  // other hears them through WriteWords. 0, kInputPastEnd when the file no longer holds them all
  // (nothing written), or the file error of the read (`*reading`, nothing written) or the write
  // (the bytes before it stay written, and are told).
  [[nodiscard]] int ReplaceWords(const WordWrite& write, std::span<const std::uint8_t> samples,
                                 bool* reading);

  // Buffers that bulk commands reuse from one command to the next, so that no command allocates
  // (and the system clears) a chunk's memory anew. Their contents mean nothing between calls.
  struct Scratch {
    std::vector<std::uint8_t> read;
    std::vector<std::uint8_t> written;
    std::vector<std::uint16_t> words;
  };
  Scratch& scratch() { return m_scratch; }

  // One command's writes: from construction it holds the movie's writer lock, so that no other
  // Padloom writes the movie meanwhile, and the recorder hears its writes as one step named
  // `name`; Finish makes them durable. The lock goes when the command does.
  class Command {
   public:
    Command(MovieWriter& writer, const std::string& name);
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // 0, or kPermissionDenied when another Padloom went on writing the movie for longer than the
    // wait (nothing may be written then), or the file error of taking the lock.
    int error() const { return m_error; }
    // Syncs what the command wrote to the disk: 0 or the file error of the sync, a failed write.
    [[nodiscard]] int Finish();

   private:
    MovieWriter& m_writer;
    int m_error = 0;
    bool m_locked = false;
  };

  // Marks the writes of one command as one step for the recorder, from construction to the end of
  // the scope, without the lock: for a writer that holds it already.
  class Step {
   public:
    Step(MovieWriter& writer, const std::string& name);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    WriteRecorder* m_recorder;
  };

  // Tells the recorder that the movie was written anew (see MovieRewrite) and is open again.
  void TellRewrite(const MovieRewrite& rewrite) {
    if (m_recorder != nullptr) {
      m_recorder->Rewrote(rewrite);
    }
  }

  // Tells the recorder that the movie is gone.
  void Forget() {
    if (m_recorder != nullptr) {
      m_recorder->Forget();
    }
  }

 private:
  // Patch where the system cannot map the file (Windows so far): the span is read, changed in
  // memory and written back.
  int PatchByCopy(std::int64_t position, std::size_t size, Store store, void* context);
  int WriteWordsByCopy(const WordWrite& write);

  io::FileChannels& m_channels;
  int m_channel;
  WriteRecorder* m_recorder = nullptr;
  std::chrono::milliseconds m_lock_wait = kLockWait;
  std::chrono::milliseconds m_lock_poll = kLockPoll;
  // The bytes a patch found and left, for the recorder.
  std::vector<std::uint8_t> m_found;
  std::vector<std::uint8_t> m_left;
  // The words a write that is not plain left, for the recorder.
  std::vector<std::uint16_t> m_left_words;
  // The frames of a words write whose resets went whole, for the recorder.
  std::vector<std::uint32_t> m_resets;
  Scratch m_scratch;
};

}  // namespace padloom
