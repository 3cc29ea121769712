#include "movie/MovieWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <thread>
#include <type_traits>

#include "io/FileError.h"
#include "io/GuardedStores.h"
#include "movie/ResetScan.h"

namespace padloom {
namespace {

// What one patch runs between its guards: the caller's stores, then a copy for the recorder.
struct PatchRun {
  std::span<std::uint8_t> bytes;
  MovieWriter::Store store;
  void* context;
  std::uint8_t* found;  // the bytes before the stores, when someone keeps them
  std::uint8_t* left;   // and after them
};

void RunStore(void* context) {
  const auto& run = *static_cast<PatchRun*>(context);
  run.store(run.bytes, run.found, run.context);
}

void RunCopy(void* context) {
  const auto& run = *static_cast<PatchRun*>(context);
  std::memcpy(run.left, run.bytes.data(), run.bytes.size());
}

// What one words write runs between its guards.
struct WordRun {
  const WordWrite* write;
  std::span<std::uint8_t> bytes;
  std::uint8_t* found;    // each sample before it changes, for a recorder of bytes
  std::uint16_t* room;    // the words replaced, for a recorder of words
  std::uint32_t* resets;  // the frames whose reset went whole, when resets go whole
  std::size_t reset_count;
  // The samples of one block of a constant write that sets every word, or null.
  const std::uint8_t* pattern;
  std::size_t done;               // the frames whose stores are all done
  std::uint16_t* left = nullptr;  // unless plain: the words as left, laid out as varying words
};

// Frames are read and written a block at a time: a block is read whole (for the recorder, and for
// resets), then written whole.
constexpr std::size_t kBlockFrames = 256;
// The bytes of the pattern of a block: kBlockFrames samples of at most five words.
constexpr std::size_t kPatternBytes = kBlockFrames * 2 * kPlayers;

// A word of the file, low byte first: one load or store of 16 bits where the machine's order is
// the file's.
std::uint16_t LoadWord(const std::uint8_t* at) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint16_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

void StoreWord(std::uint8_t* at, std::uint16_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &word, sizeof word);
    return;
  }
  at[0] = static_cast<std::uint8_t>(word & 0xFF);
  at[1] = static_cast<std::uint8_t>(word >> 8);
}

// Zeros the sample of `sample` bytes (2 to 10) at `at` with stores in place: a call of memset
// for each of the millions of resets of a long range cost more than finding them.
void ZeroSample(std::uint8_t* at, std::size_t sample) {
  constexpr std::uint64_t kZeros = 0;
  std::size_t done = 0;
  if (sample >= sizeof kZeros) {
    std::memcpy(at, &kZeros, sizeof kZeros);
    done = sizeof kZeros;
  }
  for (; done < sample; done += 2) {
    StoreWord(at + done, 0);
  }
}

// A reset that is overwritten must go whole: players replay a sample that is partly 0xFF as a
// reset that never ends, so the words of the slots not written become 0.
void MakeResetWhole(WordRun& run, std::uint8_t* at, std::size_t frame) {
  if (IsResetSample(std::span<const std::uint8_t>(at, run.write->sample))) {
    ZeroSample(at, run.write->sample);
    run.resets[run.reset_count++] = static_cast<std::uint32_t>(frame);
  }
}

// Whether a reset at `frame` of a write that is not plain goes whole: a released frame of Add or
// Remove changes nothing, so a reset there stays as it is.
bool GoesWhole(const WordWrite& write, std::size_t frame) {
  if (write.mode == InsertMode::kReplace || !write.autofire) {
    return true;
  }
  const std::int64_t period = write.autofire->press + write.autofire->release;
  return (write.autofire_from + static_cast<std::int64_t>(frame)) % period < write.autofire->press;
}

// MakeResetWhole for the resets of the block of `size` bytes at `bytes`, whose first frame is
// `block`, that go whole: each found among the block's samples at once.
void MakeResetsWhole(WordRun& run, std::uint8_t* bytes, std::size_t size, std::size_t block) {
  const WordWrite& write = *run.write;
  std::array<std::uint32_t, kBlockFrames> found;
  const std::size_t count = ListResets(std::span<const std::uint8_t>(bytes, size), write.sample,
                                       found.data());
  for (std::size_t at = 0; at < count; ++at) {
    const std::size_t frame = block + found[at];
    if (write.plain() || GoesWhole(write, frame)) {
      ZeroSample(bytes + found[at] * write.sample, write.sample);
      run.resets[run.reset_count++] = static_cast<std::uint32_t>(frame);
    }
  }
}

// The stores of one words write from frame run.done on, frame after frame: each frame is read
// (for the recorder, and for a reset) before it is changed, so that the frames before the one a
// cut of the file stops at are whole.
void StoreFrameByFrame(WordRun& run) {
  const WordWrite& write = *run.write;
  const std::size_t sample = write.sample;
  const auto count = static_cast<std::size_t>(write.count);
  const std::size_t frames = write.frames;
  const std::span<const std::uint32_t> made = write.reset_frames;
  auto next_reset = std::lower_bound(made.begin(), made.end(), run.done);
  for (std::size_t frame = run.done; frame < frames; ++frame) {
    std::uint8_t* at = run.bytes.data() + frame * sample;
    if (run.found != nullptr) {
      std::memcpy(run.found + frame * sample, at, sample);
    }
    for (std::size_t k = 0; run.room != nullptr && k < count; ++k) {
      run.room[frame * count + k] = LoadWord(at + 2 * static_cast<std::size_t>(write.written[k]));
    }
    if (run.resets != nullptr) {
      MakeResetWhole(run, at, frame);
    }
    for (std::size_t k = 0; k < count; ++k) {
      StoreWord(at + 2 * static_cast<std::size_t>(write.written[k]),
                write.constant ? write.words[k] : write.words[k * frames + frame]);
    }
    if (next_reset != made.end() && *next_reset == frame) {
      std::memset(at, 0xFF, sample);
      ++next_reset;
    }
  }
  run.done = frames;
}

// Puts the words of the `kCount` written slots (at `offsets` in a sample) of frames [block, end),
// whose samples start at `bytes`, into the recorder's room, as the file holds them before the
// stores.
template <std::size_t kCount>
void KeepReplacedWords(WordRun& run, const std::uint8_t* bytes, std::size_t block, std::size_t end,
                       const std::array<std::size_t, kCount>& offsets) {
  const std::size_t sample = run.write->sample;
  std::uint16_t* room = run.room + block * kCount;
  // The replaced words of a write of every slot are the samples themselves, in the file's order.
  if (kCount * 2 == sample && std::endian::native == std::endian::little) {
    std::memcpy(room, bytes, (end - block) * sample);
    return;
  }
  for (std::size_t frame = block; frame < end; ++frame, bytes += sample, room += kCount) {
    for (std::size_t k = 0; k < kCount; ++k) {
      room[k] = LoadWord(bytes + offsets[k]);
    }
  }
}

// The stores of frames [block, end) of a plain write, whose samples start at `bytes`, each sample
// tested for a reset just before its words are stored: a reset goes whole (MakeResetWhole) in the
// same pass. `kSample` is the size of a sample, so that the test is a few machine words, or 0 for
// the write's own size, tested as IsResetSample does.
template <std::size_t kCount, std::size_t kSample>
void StoreOverResetsOf(WordRun& run, std::uint8_t* bytes, std::size_t block, std::size_t end,
                       const std::array<std::size_t, kCount>& offsets,
                       const std::array<std::uint16_t, kCount>& constant) {
  const WordWrite& write = *run.write;
  const std::size_t sample = kSample != 0 ? kSample : write.sample;
  std::uint8_t* at = bytes;
  for (std::size_t frame = block; frame < end; ++frame, at += sample) {
    bool reset = false;
    if constexpr (kSample != 0) {
      reset = ResetsAt<kSample>(at) != 0;
    } else {
      reset = IsResetSample(std::span<const std::uint8_t>(at, sample));
    }
    if (reset) {
      ZeroSample(at, sample);
      run.resets[run.reset_count++] = static_cast<std::uint32_t>(frame);
    }
    for (std::size_t k = 0; k < kCount; ++k) {
      StoreWord(at + offsets[k],
                write.constant ? constant[k] : write.words[k * write.frames + frame]);
    }
  }
}

// StoreOverResetsOf for the write's sample size.
template <std::size_t kCount>
void StoreOverResets(WordRun& run, std::uint8_t* bytes, std::size_t block, std::size_t end,
                     const std::array<std::size_t, kCount>& offsets,
                     const std::array<std::uint16_t, kCount>& constant) {
  switch (run.write->sample) {
    case 2:
      return StoreOverResetsOf<kCount, 2>(run, bytes, block, end, offsets, constant);
    case 4:
      return StoreOverResetsOf<kCount, 4>(run, bytes, block, end, offsets, constant);
    case 6:
      return StoreOverResetsOf<kCount, 6>(run, bytes, block, end, offsets, constant);
    case 8:
      return StoreOverResetsOf<kCount, 8>(run, bytes, block, end, offsets, constant);
    case 10:
      return StoreOverResetsOf<kCount, 10>(run, bytes, block, end, offsets, constant);
    default:
      return StoreOverResetsOf<kCount, 0>(run, bytes, block, end, offsets, constant);
  }
}

// The stores a block at a time, for `kCount` written slots. A cut of the file stops them inside
// a block that may have frames before the cut unwritten: the caller goes on frame by frame from
// run.done then.
template <std::size_t kCount>
void StoreByBlocks(WordRun& run) {
  const WordWrite& write = *run.write;
  const std::size_t sample = write.sample;
  const std::size_t frames = write.frames;
  std::array<std::size_t, kCount> offsets{};
  // A constant source's words, held here: a store through the mapping could alias the source's.
  std::array<std::uint16_t, kCount> constant{};
  for (std::size_t k = 0; k < kCount; ++k) {
    offsets[k] = 2 * static_cast<std::size_t>(write.written[k]);
    constant[k] = write.constant ? write.words[k] : 0;
  }
  for (std::size_t block = run.done; block < frames; block += kBlockFrames) {
    const std::size_t end = std::min(frames, block + kBlockFrames);
    std::uint8_t* bytes = run.bytes.data() + block * sample;
    const std::size_t size = (end - block) * sample;
    if (run.found != nullptr) {
      std::memcpy(run.found + block * sample, bytes, size);
    }
    if (run.room != nullptr) {
      KeepReplacedWords<kCount>(run, bytes, block, end, offsets);
    }
    const bool over_resets =
        run.resets != nullptr && MayHoldReset(std::span<const std::uint8_t>(bytes, size));
    if (run.pattern != nullptr) {
      if (over_resets) {
        MakeResetsWhole(run, bytes, size, block);
      }
      std::memcpy(bytes, run.pattern, size);
    } else if (over_resets) {
      StoreOverResets<kCount>(run, bytes, block, end, offsets, constant);
    } else if (write.constant) {
      std::uint8_t* at = bytes;
      for (std::size_t frame = block; frame < end; ++frame, at += sample) {
        for (std::size_t k = 0; k < kCount; ++k) {
          StoreWord(at + offsets[k], constant[k]);
        }
      }
    } else {
      std::uint8_t* at = bytes;
      for (std::size_t frame = block; frame < end; ++frame, at += sample) {
        for (std::size_t k = 0; k < kCount; ++k) {
          StoreWord(at + offsets[k], write.words[k * frames + frame]);
        }
      }
    }
    run.done = end;
  }
}

// The stores of a write that is not plain, frame after frame from run.done on: each word is
// worked out from the word found and stored only where it changes.
void StoreCombinedFrameByFrame(WordRun& run) {
  const WordWrite& write = *run.write;
  const std::size_t sample = write.sample;
  const auto count = static_cast<std::size_t>(write.count);
  const std::size_t frames = write.frames;
  const InsertMode mode = write.mode;
  const bool constant = write.constant;
  const std::uint16_t* words = write.words;
  std::array<std::size_t, kPlayers> offsets{};
  for (std::size_t k = 0; k < count; ++k) {
    offsets[k] = 2 * static_cast<std::size_t>(write.written[k]);
  }
  // Where the frame lies in the autofire's period, counted on from frame to frame.
  const std::int64_t period = write.autofire ? write.autofire->press + write.autofire->release : 1;
  const std::int64_t press = write.autofire ? write.autofire->press : 1;
  std::int64_t phase = (write.autofire_from + static_cast<std::int64_t>(run.done)) % period;
  for (std::size_t frame = run.done; frame < frames; ++frame) {
    std::uint8_t* at = run.bytes.data() + frame * sample;
    if (run.found != nullptr) {
      std::memcpy(run.found + frame * sample, at, sample);
    }
    const bool pressed = phase < press;
    phase = phase + 1 == period ? 0 : phase + 1;
    // A released frame of Add or Remove changes nothing, so a reset there stays whole as it is.
    if ((pressed || mode == InsertMode::kReplace) && run.resets != nullptr) {
      for (std::size_t k = 0; run.room != nullptr && k < count; ++k) {
        run.room[frame * count + k] = LoadWord(at + offsets[k]);
      }
      MakeResetWhole(run, at, frame);
    } else if (run.room != nullptr) {
      for (std::size_t k = 0; k < count; ++k) {
        run.room[frame * count + k] = LoadWord(at + offsets[k]);
      }
    }
    for (std::size_t k = 0; k < count; ++k) {
      std::uint8_t* word_at = at + offsets[k];
      const std::uint16_t found = LoadWord(word_at);
      const std::uint16_t left =
          WordLeft(mode, pressed, found, constant ? words[k] : words[k * frames + frame]);
      if (left != found) {
        StoreWord(word_at, left);
      }
      if (run.left != nullptr) {
        run.left[k * frames + frame] = left;
      }
    }
  }
  run.done = frames;
}

// The stores of a write that is not plain, of a constant source, a block at a time for `kCount`
// written slots, each word left worked out with the masks (WordMasks) of a pressed frame or of a
// released one. The block that a cut of the file stops may go on frame by frame (see
// StoreByBlocks).
template <std::size_t kCount>
void StoreCombinedByBlocks(WordRun& run) {
  const WordWrite& write = *run.write;
  const std::size_t sample = write.sample;
  const std::size_t frames = write.frames;
  std::array<std::size_t, kCount> offsets{};
  // [0] for a released frame, [1] for a pressed one.
  std::array<std::array<WordMasks, kCount>, 2> masks{};
  for (std::size_t k = 0; k < kCount; ++k) {
    offsets[k] = 2 * static_cast<std::size_t>(write.written[k]);
    for (const bool pressed : {false, true}) {
      masks[pressed][k] = MasksOf(write.mode, pressed, write.words[k]);
    }
  }
  const std::int64_t period = write.autofire ? write.autofire->press + write.autofire->release : 1;
  const std::int64_t press = write.autofire ? write.autofire->press : 1;
  for (std::size_t block = run.done; block < frames; block += kBlockFrames) {
    const std::size_t end = std::min(frames, block + kBlockFrames);
    std::uint8_t* bytes = run.bytes.data() + block * sample;
    const std::size_t size = (end - block) * sample;
    if (run.room != nullptr) {
      KeepReplacedWords<kCount>(run, bytes, block, end, offsets);
    }
    if (run.resets != nullptr && MayHoldReset(std::span<const std::uint8_t>(bytes, size))) {
      MakeResetsWhole(run, bytes, size, block);
    }
    std::int64_t phase = (write.autofire_from + static_cast<std::int64_t>(block)) % period;
    std::uint8_t* at = bytes;
    for (std::size_t frame = block; frame < end; ++frame, at += sample) {
      const bool pressed = phase < press;
      phase = phase + 1 == period ? 0 : phase + 1;
      // Every word is stored, the same one where nothing changes: a store is one of the words
      // written in any case, and a loop without a branch runs at the speed of the plain one.
      for (std::size_t k = 0; k < kCount; ++k) {
        StoreWord(at + offsets[k], masks[pressed][k].Left(LoadWord(at + offsets[k])));
      }
    }
    run.done = end;
  }
}

// Calls `blocks` with the write's count of slots as a constant (1 to 5), so that its stores are
// laid out for that count; `other` for any other count.
template <typename Blocks>
void BySlots(WordRun& run, Blocks blocks, void (*other)(WordRun&)) {
  switch (run.write->count) {
    case 1:
      return blocks(std::integral_constant<std::size_t, 1>{});
    case 2:
      return blocks(std::integral_constant<std::size_t, 2>{});
    case 3:
      return blocks(std::integral_constant<std::size_t, 3>{});
    case 4:
      return blocks(std::integral_constant<std::size_t, 4>{});
    case 5:
      return blocks(std::integral_constant<std::size_t, 5>{});
    default:
      return other(run);
  }
}

void StoreWords(void* context) {
  auto& run = *static_cast<WordRun*>(context);
  if (!run.write->plain()) {
    // Words told one by one, a changing source or a recorder of bytes go frame by frame.
    if (!run.write->constant || run.left != nullptr || run.found != nullptr) {
      return StoreCombinedFrameByFrame(run);
    }
    return BySlots(
        run, [&run](auto count) { StoreCombinedByBlocks<count()>(run); },
        StoreCombinedFrameByFrame);
  }
  if (!run.write->reset_frames.empty()) {
    return StoreFrameByFrame(run);
  }
  BySlots(run, [&run](auto count) { StoreByBlocks<count()>(run); }, StoreFrameByFrame);
}

void StoreRestFrameByFrame(void* context) {
  auto& run = *static_cast<WordRun*>(context);
  if (!run.write->plain()) {
    return StoreCombinedFrameByFrame(run);
  }
  StoreFrameByFrame(run);
}

}  // namespace

int MovieWriter::Replace(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                         std::span<const std::uint8_t> new_bytes) {
  std::size_t done = 0;
  const int error = m_channels.WriteThrough(m_channel, position, new_bytes, &done);
  // A recorder that let the step go may get no old bytes (Insert reads none for it).
  if (m_recorder != nullptr && done > 0 && m_recorder->Listening()) {
    m_recorder->Recorded(position, old_bytes.first(done), new_bytes.first(done));
  }
  return error;
}

int MovieWriter::Patch(std::int64_t position, std::size_t size, Store store, void* context) {
  io::FileChannels::Mapping mapping;
  bool unmappable = false;
  if (const int error = m_channels.Map(m_channel, position, size, &mapping, &unmappable);
      error != 0) {
    return unmappable ? PatchByCopy(position, size, store, context) : error;
  }
  PatchRun run{mapping.bytes(), store, context, nullptr, nullptr};
  if (m_recorder != nullptr) {
    m_found.resize(size);
    m_left.resize(size);
    run.found = m_found.data();
    run.left = m_left.data();
  }
  // What the stores did before a cut is in the file, but where they stopped is not known here:
  // the recorder hears nothing of it, so that no step claims bytes it may not have left.
  if (!io::RunStores(RunStore, &run) || (run.left != nullptr && !io::RunStores(RunCopy, &run))) {
    return io::kInputPastEnd;
  }
  if (m_recorder != nullptr) {
    m_recorder->Recorded(position, m_found, m_left);
  }
  return mapping.Release();
}

int MovieWriter::WriteWords(const WordWrite& write) {
  const std::size_t size = write.frames * write.sample;
  if (size == 0) {
    return 0;
  }
  io::FileChannels::Mapping mapping;
  bool unmappable = false;
  if (const int error = m_channels.Map(m_channel, write.position, size, &mapping, &unmappable);
      error != 0) {
    return unmappable ? WriteWordsByCopy(write) : error;
  }
  WriteRecorder* recorder = m_recorder != nullptr && m_recorder->Listening() ? m_recorder : nullptr;
  WordRun run{&write, mapping.bytes(), nullptr, nullptr, nullptr, 0, nullptr, 0};
  std::array<std::uint8_t, kPatternBytes> pattern;
  if (write.plain() && write.constant &&
      static_cast<std::size_t>(write.count) * 2 == write.sample &&
      write.sample * kBlockFrames <= pattern.size()) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(write.count); ++k) {
      StoreWord(pattern.data() + 2 * static_cast<std::size_t>(write.written[k]), write.words[k]);
    }
    for (std::size_t at = write.sample; at < write.sample * kBlockFrames; at += write.sample) {
      std::memcpy(pattern.data() + at, pattern.data(), write.sample);
    }
    run.pattern = pattern.data();
  }
  if (recorder != nullptr) {
    run.room = write.reset_frames.empty() ? recorder->WordRoom(write.Words()) : nullptr;
    if (run.room == nullptr) {
      m_found.resize(size);
      m_left.resize(size);
      run.found = m_found.data();
    }
  }
  if (write.whole_resets) {
    if (m_resets.size() < write.frames) {
      m_resets.resize(write.frames);
    }
    run.resets = m_resets.data();
  }
  // The words that a constant source leaves by Add, Remove or autofire follow from the words
  // found, which the recorder keeps: only a changing source's are told one by one.
  if (run.room != nullptr && !write.plain() && !write.constant) {
    if (m_left_words.size() < write.Words()) {
      m_left_words.resize(write.Words());
    }
    run.left = m_left_words.data();
  }
  // As in Patch: after a cut the recorder hears nothing of the stores. The frames of the block
  // that the cut stopped are written one by one up to it, so that all before it are whole.
  if (!io::RunStores(StoreWords, &run)) {
    static_cast<void>(io::RunStores(StoreRestFrameByFrame, &run));
    return io::kInputPastEnd;
  }
  if (run.found != nullptr) {
    PatchRun copy{mapping.bytes(), nullptr, nullptr, run.found, m_left.data()};
    if (!io::RunStores(RunCopy, &copy)) {
      return io::kInputPastEnd;
    }
    recorder->Recorded(write.position, m_found, m_left);
  } else if (run.room != nullptr) {
    // Unless plain, a changing source's words left are what the stores worked out, frame by
    // frame.
    WordWrite heard = write;
    if (run.left != nullptr) {
      heard.words = m_left_words.data();
      heard.constant = false;
    }
    recorder->RecordedWords(heard,
                            std::span<const std::uint32_t>(m_resets.data(), run.reset_count));
  }
  return mapping.Release();
}

int MovieWriter::ReplaceWords(const WordWrite& write, std::span<const std::uint8_t> samples,
                              bool* reading) {
  const std::size_t size = write.frames * write.sample;
  WriteRecorder* recorder = m_recorder != nullptr && m_recorder->Listening() ? m_recorder : nullptr;
  // The room holds words in the machine's order: the file's bytes as they are only where that is
  // little-endian.
  std::uint16_t* room = recorder != nullptr && std::endian::native == std::endian::little
                            ? recorder->WordRoom(write.Words())
                            : nullptr;
  if (recorder != nullptr && room == nullptr) {
    return WriteWords(write);
  }
  if (room != nullptr) {
    const std::span<std::uint8_t> found(reinterpret_cast<std::uint8_t*>(room), size);
    std::size_t got = 0;
    if (const int error = m_channels.ReadSpan(m_channel, write.position, found, &got); error != 0) {
      *reading = true;
      return error;
    }
    if (got < size) {
      return io::kInputPastEnd;
    }
  }
  std::size_t done = 0;
  const int error = m_channels.WriteThrough(m_channel, write.position, samples.first(size), &done);
  if (room != nullptr && done > 0) {
    // The whole frames that reached the file are told as words, a part of one as bytes.
    WordWrite written = write;
    written.frames = done / write.sample;
    if (written.frames > 0) {
      recorder->RecordedWords(written, {});
    }
    if (const std::size_t whole = written.frames * write.sample; whole < done) {
      const auto* found = reinterpret_cast<const std::uint8_t*>(room);
      recorder->Recorded(write.position + static_cast<std::int64_t>(whole),
                         std::span(found + whole, done - whole),
                         samples.subspan(whole, done - whole));
    }
  }
  return error;
}

int MovieWriter::WriteWordsByCopy(const WordWrite& write) {
  // As PatchByCopy: read, changed in memory and written back whole, the recorder hearing bytes.
  const std::size_t size = write.frames * write.sample;
  m_found.resize(size);
  std::size_t got = 0;
  if (const int error = m_channels.ReadSpan(m_channel, write.position, m_found, &got); error != 0) {
    return error;
  }
  if (got < size) {
    return io::kInputPastEnd;
  }
  m_left = m_found;
  if (write.whole_resets && m_resets.size() < write.frames) {
    m_resets.resize(write.frames);
  }
  WordRun run{&write, m_left,  nullptr, nullptr, write.whole_resets ? m_resets.data() : nullptr,
              0,      nullptr, 0};
  if (write.plain()) {
    StoreFrameByFrame(run);
  } else {
    StoreCombinedFrameByFrame(run);
  }
  return Replace(write.position, m_found, m_left);
}

int MovieWriter::PatchByCopy(std::int64_t position, std::size_t size, Store store, void* context) {
  // Read, changed and written back whole: exact for this program's own bytes, but a byte that
  // another program writes between the read and the write is lost. Only where nothing maps.
  m_found.resize(size);
  m_left.resize(size);
  std::size_t got = 0;
  if (const int error = m_channels.ReadSpan(m_channel, position, m_found, &got); error != 0) {
    return error;
  }
  if (got < size) {
    return io::kInputPastEnd;
  }
  m_left = m_found;
  store(m_left, nullptr, context);
  return Replace(position, m_found, m_left);
}

MovieWriter::Command::Command(MovieWriter& writer, const std::string& name) : m_writer(writer) {
  const auto give_up = std::chrono::steady_clock::now() + writer.m_lock_wait;
  for (;;) {
    m_error = writer.m_channels.Lock(writer.m_channel);
    if (m_error != io::kPermissionDenied || std::chrono::steady_clock::now() >= give_up) {
      break;
    }
    std::this_thread::sleep_for(writer.m_lock_poll);
  }
  m_locked = m_error == 0;
  if (m_locked && writer.m_recorder != nullptr) {
    writer.m_recorder->BeginStep(name);
  }
}

MovieWriter::Command::~Command() {
  if (!m_locked) {
    return;
  }
  if (m_writer.m_recorder != nullptr) {
    m_writer.m_recorder->EndStep();
  }
  static_cast<void>(m_writer.m_channels.Unlock(m_writer.m_channel));
}

int MovieWriter::Command::Finish() {
  return m_writer.m_channels.Sync(m_writer.m_channel);
}

MovieWriter::Step::Step(MovieWriter& writer, const std::string& name)
    : m_recorder(writer.recorder()) {
  if (m_recorder != nullptr) {
    m_recorder->BeginStep(name);
  }
}

MovieWriter::Step::~Step() {
  if (m_recorder != nullptr) {
    m_recorder->EndStep();
  }
}

}  // namespace padloom
