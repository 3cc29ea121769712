#include "movie/MovieHistory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "io/ChannelNumbers.h"
#include "io/FileError.h"
#include "movie/HeaderEditTexts.h"
#include "movie/Insert.h"
#include "movie/MovieRewriter.h"
#include "movie/MovieTexts.h"
#include "movie/SmvFormat.h"

namespace padloom {

namespace texts = history_texts;

namespace {

// The most bytes a replay reads at once to check what the file holds.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

constexpr std::int64_t kOptionPosition = smv::PositionOf(smv::kOptionOffset);

constexpr std::size_t kWordBytes = sizeof(std::uint16_t);
// Blocks of fewer words are made to measure and freed with their step; larger ones are kept for
// reuse when their step goes, so that a long Insert does not make the system clear new memory.
constexpr std::size_t kSmallBlock = 4096;
// The spare blocks may hold this much more than the bound leaves to the steps. Once the steps
// fill the bound, each new one makes the oldest go only after it has taken its block: the slack
// lets the block of the step that went wait for the next, up to an Insert of five players over an
// hour's movie (2.16 MB), so that such Inserts one after another do not make the system clear
// new memory for each.
constexpr std::size_t kSpareSlack = std::size_t{4} << 20;
// The words of a pattern that repeats every written slot's word a whole number of times for any
// number of slots (1 to 5) and fills whole machine words: 60 is a multiple of 1 to 5 and of 4.
constexpr std::size_t kPatternWords = 60;
// A words write whose old and new words differ in at most this share of their machine words
// (one in eight) is looked at frame by frame, to keep only the frames it changed.
constexpr std::size_t kSparseShare = 8;

// The writer tells no recorder while the history replays a step, so that a replay is never heard
// as a new step.
class Unrecorded {
 public:
  explicit Unrecorded(MovieWriter& writer) : m_writer(writer), m_recorder(writer.recorder()) {
    m_writer.SetRecorder(nullptr);
  }
  ~Unrecorded() { m_writer.SetRecorder(m_recorder); }
  Unrecorded(const Unrecorded&) = delete;
  Unrecorded& operator=(const Unrecorded&) = delete;

 private:
  MovieWriter& m_writer;
  WriteRecorder* m_recorder;
};

// The end of the run of changed bytes that starts at `begin`, where `from` and `to` differ.
std::size_t ChangedRunEnd(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                          std::size_t begin) {
  std::size_t end = begin;
  while (end < from.size() && from[end] != to[end]) {
    ++end;
  }
  return end;
}

// The first byte at or after `at` where `from` and `to` differ, or their size.
std::size_t NextChange(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                       std::size_t at) {
  // Long equal stretches (an Insert that changed little) are passed eight bytes at a time.
  constexpr std::size_t kStep = sizeof(std::uint64_t);
  while (at + kStep <= from.size() && std::memcmp(from.data() + at, to.data() + at, kStep) == 0) {
    at += kStep;
  }
  while (at < from.size() && from[at] == to[at]) {
    ++at;
  }
  return at;
}

}  // namespace

MovieHistory::MovieHistory(MovieCommands& commands, FrameFields& frames, Prompts& prompts,
                           std::size_t bound)
    : m_commands(commands),
      m_movie(commands.movie()),
      m_frames(frames),
      m_prompts(prompts),
      m_bound(bound) {
  m_movie.writer().SetRecorder(this);
}

MovieHistory::~MovieHistory() {
  if (m_movie.writer().recorder() == this) {
    m_movie.writer().SetRecorder(nullptr);
  }
}

std::string MovieHistory::UndoText() const {
  // The last step, when it was too big to keep, is named even though an older one can be undone.
  if (!m_too_big.empty()) {
    return texts::TooBigText(m_too_big);
  }
  const std::string dropped = m_dropped ? texts::kDroppedSuffix : "";
  if (CanUndo()) {
    return std::string(texts::kUndo) + " " + m_undo.back().name + dropped;
  }
  return texts::kUndo + dropped;
}

std::string MovieHistory::RedoText() const {
  return CanRedo() ? std::string(texts::kRedo) + " " + m_redo.back().name
                   : std::string(texts::kRedo);
}

void MovieHistory::BeginStep(const std::string& name) {
  if (m_open) {
    EndStep();
  }
  Step step;
  step.name = name;
  step.controller_offset = m_movie.layout().ControllerOffset;
  step.controller_count = m_movie.layout().ControllerCount;
  step.players = m_movie.layout().players;
  m_open = std::move(step);
}

void MovieHistory::Recorded(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                            std::span<const std::uint8_t> new_bytes) {
  // Unchanged bytes between two changes cost two bytes each to keep (found and left), a record of
  // its own its bookkeeping: gaps shorter than that stay inside one record.
  constexpr std::size_t kJoinGap = sizeof(Record) / 2;
  if (!m_open || old_bytes.size() != new_bytes.size() || old_bytes.empty()) {
    return;
  }
  Cover(position, static_cast<std::int64_t>(old_bytes.size()));
  std::size_t at = NextChange(old_bytes, new_bytes, 0);
  while (at < old_bytes.size()) {
    const std::size_t begin = at;
    std::size_t end = ChangedRunEnd(old_bytes, new_bytes, begin);
    for (std::size_t next = NextChange(old_bytes, new_bytes, end);
         next < old_bytes.size() && next - end < kJoinGap;
         next = NextChange(old_bytes, new_bytes, end)) {
      end = ChangedRunEnd(old_bytes, new_bytes, next);
    }
    Record record;
    record.position = position + static_cast<std::int64_t>(begin);
    record.old_bytes.assign(old_bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                            old_bytes.begin() + static_cast<std::ptrdiff_t>(end));
    record.new_bytes.assign(new_bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                            new_bytes.begin() + static_cast<std::ptrdiff_t>(end));
    Keep(std::move(record));
    if (!m_open) {
      return;
    }
    at = NextChange(old_bytes, new_bytes, end);
  }
}

void MovieHistory::Cover(std::int64_t position, std::int64_t size) {
  if (m_open->controller_count > 0 && position >= m_open->controller_offset) {
    const bool first = m_open->data_end == m_open->data_begin;
    m_open->data_begin = first ? position : std::min(m_open->data_begin, position);
    m_open->data_end = std::max(m_open->data_end, position + size);
  }
}

void MovieHistory::Keep(Record record) {
  // What the record holds in memory, its list's growth included, is what it costs.
  std::size_t cost = record.old_bytes.capacity() + record.new_bytes.capacity();
  const bool first = m_open->empty();
  // Bytes cost what no announcement counted: older steps wait until the step is known to fit.
  m_open->fits = false;
  const auto option_at = kOptionPosition - record.position;
  if (option_at >= 0 && option_at < static_cast<std::int64_t>(record.old_bytes.size()) &&
      record.old_bytes[static_cast<std::size_t>(option_at)] !=
          record.new_bytes[static_cast<std::size_t>(option_at)]) {
    m_open->option = true;
  }
  const std::size_t listed = m_open->records.capacity();
  m_open->records.push_back(std::move(record));
  cost += (m_open->records.capacity() - listed) * sizeof(Record);
  Count(cost, first);
}

void MovieHistory::KeepWords(WordRecord record, std::size_t cost) {
  const bool first = m_open->empty();
  const std::size_t listed = m_open->words.capacity();
  m_open->words.push_back(std::move(record));
  cost += (m_open->words.capacity() - listed) * sizeof(WordRecord);
  Count(cost, first);
}

void MovieHistory::Count(std::size_t cost, bool first) {
  if (first) {
    // The first change of a new step: what was undone can no longer be written again.
    DropRedo();
    cost += sizeof(Step) + m_open->name.size();
  }
  m_open->bytes += cost;
  m_kept += cost;
  StayWithinBound();
}

void MovieHistory::StayWithinBound() {
  if (m_open && m_open->bytes > m_bound) {
    // The step alone is more than the bound: it is let go at once, nothing more of it is kept,
    // and the older steps stay.
    DropOpen();
    return;
  }
  if (m_open && !m_open->fits) {
    return;
  }
  while (m_kept > m_bound && !m_undo.empty()) {
    m_kept -= m_undo.front().bytes;
    Release(m_undo.front());
    m_undo.pop_front();
    m_dropped = true;
  }
}

void MovieHistory::DropOpen() {
  m_kept -= m_open->bytes;
  m_too_big = m_open->name;
  m_last_dropped = m_open->name;
  for (Step& older : m_undo) {
    older.behind_dropped = true;
  }
  Release(*m_open);
  m_open.reset();
}

void MovieHistory::Release(Step& step) {
  // What the steps may still keep, and the slack, bounds the spare blocks.
  const std::size_t room = (m_bound > m_kept ? m_bound - m_kept : 0) + kSpareSlack;
  for (WordRecord& record : step.words) {
    const std::size_t bytes = record.words.capacity * kWordBytes;
    if (record.words.capacity >= kSmallBlock && m_spare_bytes + bytes <= room) {
      m_spare_bytes += bytes;
      m_spare.push_back(std::move(record.words));
    }
  }
  step.words.clear();
  step.records.clear();
}

MovieHistory::Block MovieHistory::TakeBlock(std::size_t capacity) {
  if (capacity >= kSmallBlock) {
    for (auto spare = m_spare.begin(); spare != m_spare.end(); ++spare) {
      // A spare block a little larger will do: a chunk of Insert is mostly as long as the last.
      if (spare->capacity >= capacity && spare->capacity <= capacity + capacity / 4) {
        Block block = std::move(*spare);
        m_spare.erase(spare);
        m_spare_bytes -= block.capacity * kWordBytes;
        return block;
      }
    }
  }
  return Block{std::make_unique_for_overwrite<std::uint16_t[]>(capacity), capacity};
}

void MovieHistory::DropRedo() {
  for (Step& step : m_redo) {
    m_kept -= step.bytes;
    Release(step);
  }
  m_redo.clear();
}

void MovieHistory::EndStep() {
  if (m_open && !m_open->empty()) {
    m_undo.push_back(std::move(*m_open));
    m_too_big.clear();
    // The older steps that waited for the step to be known to fit go now, oldest first.
    while (m_kept > m_bound && m_undo.size() > 1) {
      m_kept -= m_undo.front().bytes;
      Release(m_undo.front());
      m_undo.pop_front();
      m_dropped = true;
    }
  }
  m_open.reset();
}

void MovieHistory::Forget() {
  m_undo.clear();
  m_redo.clear();
  m_open.reset();
  m_kept = 0;
  m_dropped = false;
  m_too_big.clear();
  m_spare.clear();
  m_spare_bytes = 0;
  m_room = {};
}

void MovieHistory::ExpectWords(std::int64_t words, bool constant, std::int64_t resets) {
  if (!m_open) {
    return;
  }
  // The most the step can cost: every word replaced kept (with its new word, for a source that
  // changes), every reset listed, a record for each chunk of Insert (a chunk holds at least
  // kInsertChunkBytes / 10 frames), and the list of records grown by doubling.
  const auto all = static_cast<std::uint64_t>(std::max<std::int64_t>(0, words));
  const std::uint64_t records = all / (kInsertChunkBytes / (2 * kPlayers)) + 1;
  const std::uint64_t most =
      all * kWordBytes * (constant ? 1 : 2) +
      static_cast<std::uint64_t>(std::max<std::int64_t>(0, resets)) * sizeof(std::uint32_t) +
      2 * records * sizeof(WordRecord) + sizeof(Step) + m_open->name.size();
  if (most > m_bound) {
    // It may not fit: it is let go before it writes, and the older steps stay. What was undone
    // can no longer be written again once it writes.
    DropRedo();
    DropOpen();
    return;
  }
  m_open->fits = true;
}

std::uint16_t* MovieHistory::WordRoom(std::size_t count) {
  if (m_room.capacity < count) {
    m_room = TakeBlock(count);
  }
  return m_room.words.get();
}

namespace {

// The word that slot `k` of frame `frame` (counted from the write's first) of a derived words
// record holds after the write, where `found` was (0 for a reset that went whole).
template <typename Record>
std::uint16_t DerivedWord(const Record& record, std::size_t frame, std::uint16_t found,
                          std::size_t k) {
  // Without autofire every frame is pressed; a record's frames fit 32 bits.
  const std::uint32_t period = record.period;
  const bool pressed =
      period == 1 ||
      (record.phase + static_cast<std::uint32_t>(frame) % period) % period < record.press;
  return WordLeft(record.mode, pressed, found, record.constant[k]);
}

// How many of the machine words of the `count` words at `old` (frame after frame, `slots` words
// a frame) differ from the words `constant` repeats in every frame.
std::size_t DifferingPieces(const std::uint16_t* old, std::size_t count, std::size_t slots,
                            const std::array<std::uint16_t, kPlayers>& constant) {
  std::array<std::uint16_t, kPatternWords> pattern{};
  for (std::size_t at = 0; at < kPatternWords; ++at) {
    pattern[at] = constant[at % slots];
  }
  constexpr std::size_t kPieceWords = sizeof(std::uint64_t) / kWordBytes;
  constexpr std::size_t kPieces = kPatternWords / kPieceWords;
  std::array<std::uint64_t, kPieces> pieces{};
  std::memcpy(pieces.data(), pattern.data(), sizeof pattern);
  std::size_t differ = 0;
  std::size_t at = 0;
  for (; at + kPatternWords <= count; at += kPatternWords) {
    for (std::size_t piece = 0; piece < kPieces; ++piece) {
      std::uint64_t word;
      std::memcpy(&word, old + at + piece * kPieceWords, sizeof word);
      differ += word != pieces[piece] ? 1 : 0;
    }
  }
  for (; at < count; ++at) {
    differ += old[at] != pattern[at % kPatternWords] ? 1 : 0;
  }
  return differ;
}

// The longest autofire period whose frames DerivedChangesOf counts a window at a time.
constexpr std::size_t kMaxWindowPeriod = 64;

// The frames of a derived words record (see WordRecord::derived) whose words the write changed:
// how many, and with `list` each of them, ascending. Works the words out as the writer does, with
// the masks (WordMasks) of a pressed or a released frame, the autofire's phase counted on from
// frame to frame; a reset of `resets` that went whole counts as 0 found.
// For `kCount` written slots; without resets and list, and with a period of at most
// kMaxWindowPeriod, the loop has no branch.
template <std::size_t kCount, typename Record>
std::size_t DerivedChangesOf(const Record& record, const std::uint16_t* old, std::size_t frames,
                             std::span<const std::uint32_t> resets,
                             std::vector<std::uint32_t>* list) {
  // [0] for a released frame, [1] for a pressed one.
  std::array<std::array<WordMasks, kCount>, 2> masks{};
  for (std::size_t k = 0; k < kCount; ++k) {
    for (const bool pressed : {false, true}) {
      masks[pressed][k] = MasksOf(record.mode, pressed, record.constant[k]);
    }
  }
  std::size_t changed = 0;
  if (resets.empty() && list == nullptr && record.period <= kMaxWindowPeriod) {
    // The masks of a window of whole periods, from the record's phase on: frame after frame of
    // the window, every window alike, so the loop has no branch.
    const std::size_t period = record.period;
    const std::size_t window = period * (kMaxWindowPeriod / period);
    std::array<std::array<WordMasks, kCount>, kMaxWindowPeriod> in_window;
    for (std::size_t at = 0; at < window; ++at) {
      in_window[at] = masks[(record.phase + at) % period < record.press ? 1 : 0];
    }
    for (std::size_t first = 0; first < frames; first += window) {
      const std::size_t count = std::min(window, frames - first);
      for (std::size_t at = 0; at < count; ++at, old += kCount) {
        std::uint16_t differ = 0;
        for (std::size_t k = 0; k < kCount; ++k) {
          differ |= static_cast<std::uint16_t>(in_window[at][k].Left(old[k]) ^ old[k]);
        }
        changed += differ != 0 ? 1 : 0;
      }
    }
    return changed;
  }
  const std::uint32_t period = record.period;
  const std::uint32_t press = record.press;
  std::uint32_t phase = record.phase;
  std::size_t reset_at = 0;
  for (std::size_t frame = 0; frame < frames; ++frame, old += kCount) {
    const bool pressed = phase < press;
    phase = phase + 1 == period ? 0 : phase + 1;
    const bool whole = reset_at < resets.size() && resets[reset_at] == frame;
    reset_at += whole ? 1 : 0;
    const std::uint16_t found_mask = whole ? 0 : 0xFFFF;
    std::uint16_t differ = 0;
    for (std::size_t k = 0; k < kCount; ++k) {
      const auto found = static_cast<std::uint16_t>(old[k] & found_mask);
      differ |= static_cast<std::uint16_t>(masks[pressed][k].Left(found) ^ old[k]);
    }
    if (differ != 0) {
      ++changed;
      if (list != nullptr) {
        list->push_back(static_cast<std::uint32_t>(frame));
      }
    }
  }
  return changed;
}

template <typename Record>
std::size_t DerivedChanges(const Record& record, const std::uint16_t* old, std::size_t frames,
                           std::span<const std::uint32_t> resets,
                           std::vector<std::uint32_t>* list) {
  switch (record.count) {
    case 1:
      return DerivedChangesOf<1>(record, old, frames, resets, list);
    case 2:
      return DerivedChangesOf<2>(record, old, frames, resets, list);
    case 3:
      return DerivedChangesOf<3>(record, old, frames, resets, list);
    case 4:
      return DerivedChangesOf<4>(record, old, frames, resets, list);
    default:
      return DerivedChangesOf<static_cast<std::size_t>(kPlayers)>(record, old, frames, resets, list);
  }
}

}  // namespace

void MovieHistory::RecordedWords(const WordWrite& write, std::span<const std::uint32_t> resets) {
  if (!m_open || write.frames == 0 || write.count == 0) {
    return;
  }
  Cover(write.position, static_cast<std::int64_t>(write.frames * write.sample));
  const std::size_t frames = write.frames;
  const auto count = static_cast<std::size_t>(write.count);
  const std::uint16_t* old = m_room.words.get();
  WordRecord record;
  record.position = write.position;
  record.frames = static_cast<std::uint32_t>(frames);
  record.sample = static_cast<std::uint8_t>(write.sample);
  record.count = static_cast<std::uint8_t>(count);
  record.varying = !write.constant;
  record.derived = write.constant && !write.plain();
  record.mode = write.mode;
  if (write.autofire) {
    const std::int64_t period = write.autofire->press + write.autofire->release;
    record.press = static_cast<std::uint32_t>(write.autofire->press);
    record.period = static_cast<std::uint32_t>(period);
    record.phase = static_cast<std::uint32_t>(write.autofire_from % period);
  }
  for (std::size_t k = 0; k < count; ++k) {
    record.written[k] = static_cast<std::uint8_t>(write.written[k]);
    if (write.constant) {
      record.constant[k] = write.words[k];
    }
  }
  // The word a write whose new words are not derived left in slot k of a frame.
  const auto new_word = [&](std::size_t frame, std::size_t k) {
    return write.constant ? write.words[k] : write.words[k * frames + frame];
  };
  // All frames are kept unless few changed: then only those, listed. Listing a frame costs its
  // number beside its words.
  const auto dense_with = [&](std::size_t listed) {
    return listed * (count * kWordBytes + sizeof(std::uint32_t)) >= frames * count * kWordBytes;
  };
  std::vector<std::uint32_t> changed;
  bool dense = false;
  if (record.derived) {
    // Counted first, so that a dense write lists nothing.
    const std::size_t differ = DerivedChanges(record, old, frames, resets, nullptr);
    dense = dense_with(differ);
    if (!dense && differ > 0) {
      changed.reserve(differ);
      DerivedChanges(record, old, frames, resets, &changed);
    }
  } else {
    dense = write.constant &&
            DifferingPieces(old, frames * count, count, record.constant) * kSparseShare >
                frames * count * kWordBytes / sizeof(std::uint64_t);
  }
  if (!dense && !record.derived) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
      for (std::size_t k = 0; k < count; ++k) {
        if (old[frame * count + k] != new_word(frame, k)) {
          changed.push_back(static_cast<std::uint32_t>(frame));
          break;
        }
      }
    }
    dense = dense_with(changed.size());
  }
  if (!dense && changed.empty() && resets.empty()) {
    return;  // the write changed nothing
  }
  record.listed = !dense;
  record.kept = static_cast<std::uint32_t>(dense ? frames : changed.size());
  const std::size_t kept_words = record.kept * count;
  const std::size_t needed = kept_words * (record.varying ? 2 : 1);
  if (dense && !record.varying && m_room.capacity <= needed + needed / 4) {
    // The replaced words are where the record keeps them already.
    record.words = std::move(m_room);
    m_room = {};
  } else {
    record.words = TakeBlock(needed);
    std::uint16_t* to = record.words.words.get();
    for (std::size_t at = 0; at < record.kept; ++at) {
      const std::size_t frame = dense ? at : changed[at];
      std::memcpy(to + at * count, old + frame * count, count * kWordBytes);
      if (record.varying) {
        for (std::size_t k = 0; k < count; ++k) {
          to[kept_words + at * count + k] = new_word(frame, k);
        }
      }
    }
  }
  record.frame_list.reserve((dense ? 0 : changed.size()) + resets.size());
  if (!dense) {
    record.frame_list.assign(changed.begin(), changed.end());
  }
  record.frame_list.insert(record.frame_list.end(), resets.begin(), resets.end());
  record.resets = static_cast<std::uint32_t>(resets.size());
  const std::size_t cost =
      record.words.capacity * kWordBytes + record.frame_list.capacity() * sizeof(std::uint32_t);
  KeepWords(std::move(record), cost);
}

void MovieHistory::Rewrote(const MovieRewrite& rewrite) {
  if (!m_open) {
    // The step was too big to keep, yet it moved every byte from its position on: an older step
    // that wrote there would write its bytes back into other frames.
    for (Step& older : m_undo) {
      older.moved_from = std::min(older.moved_from, rewrite.position);
    }
    return;
  }
  const bool first = m_open->empty();
  m_open->rewrite = std::make_unique<MovieRewrite>(rewrite);
  std::size_t cost = sizeof(MovieRewrite) + m_open->rewrite->old_bytes.capacity() +
                     m_open->rewrite->new_bytes.capacity();
  for (const HeaderPatch& patch : m_open->rewrite->patches) {
    cost += sizeof(HeaderPatch) + patch.old_bytes.capacity() + patch.new_bytes.capacity();
  }
  Count(cost, first);
}

void MovieHistory::ExpectRewrite(std::int64_t /*position*/, std::int64_t bytes) {
  if (!m_open) {
    return;
  }
  const auto most = static_cast<std::uint64_t>(std::max<std::int64_t>(0, bytes)) +
                    sizeof(MovieRewrite) + sizeof(Step) + m_open->name.size();
  if (most > m_bound) {
    // As a words write announced too big: the step goes before it writes and the older steps
    // stay. What was undone can no longer be written again once it writes.
    DropRedo();
    DropOpen();
  }
}

void MovieHistory::Undo() {
  Replay(Direction::kUndo);
}

void MovieHistory::Redo() {
  Replay(Direction::kRedo);
}

void MovieHistory::Replay(Direction direction) {
  const bool undo = direction == Direction::kUndo;
  if (undo ? m_undo.empty() : m_redo.empty()) {
    return;
  }
  const texts::StepKind kind = KindOf(undo ? m_undo.back() : m_redo.back());
  int read_error = 0;
  if (!m_commands.Recheck(&read_error)) {
    if (read_error != 0) {
      m_prompts.Tell(movie_texts::kFileIoErrorTitle, texts::FailureText(kind, true, read_error));
    }
    return;
  }
  if (Step& last = undo ? m_undo.back() : m_redo.back(); last.rewrite) {
    ReplayRewrite(last, direction);
    return;
  }
  const Step& step = undo ? m_undo.back() : m_redo.back();
  // The replay is a command of its own: no other Padloom writes between its look and its writes,
  // and nothing hears it as a step.
  const Unrecorded quiet(m_movie.writer());
  MovieWriter::Command command(m_movie.writer(), step.name);
  if (command.error() == io::kPermissionDenied) {
    m_prompts.Tell(movie_texts::kInUseTitle, movie_texts::InUseText(m_movie.path()));
    return;
  }
  if (command.error() != 0) {
    m_prompts.Tell(movie_texts::kFileIoErrorTitle,
                   texts::FailureText(kind, false, command.error()));
    return;
  }
  const Check check = CheckStep(step);
  if (check.read_error != 0) {
    m_prompts.Tell(movie_texts::kFileIoErrorTitle,
                   texts::FailureText(kind, true, check.read_error));
    return;
  }
  if (check.layout || check.differs) {
    const std::string text =
        check.layout ? texts::LayoutText(step.name, undo)
        : check.cut  ? texts::CutText(Where(*check.differs), step.name, undo)
        : undo && step.behind_dropped
            ? texts::ChangedByDroppedText(Where(*check.differs), step.name, m_last_dropped)
            : texts::ChangedText(Where(*check.differs), step.name, undo);
    m_prompts.Tell(movie_texts::kChangedTitle, text);
    DropAfterChange(direction);
    return;
  }
  bool reading = false;
  int error = WriteStep(step, direction, &reading);
  // What was written back is made durable also after a failure, so that it is there or told.
  if (const int synced = command.Finish(); error == 0) {
    error = synced;
  }
  if (error != 0) {
    m_prompts.Tell(movie_texts::kFileIoErrorTitle, texts::FailureText(kind, reading, error));
    return;
  }
  if (!m_movie.StillAtItsPath()) {
    // Written into a file that no longer has the movie's name: the step stays where it was, and
    // the next command finds the movie gone.
    m_prompts.Tell(
        movie_texts::kChangedTitle,
        movie_texts::ReplacedDuringText(m_movie.path(), (undo ? "Undo " : "Redo ") + step.name));
    return;
  }
  Follow(step, direction);
  // The Undo item names the next step again, not one too big to keep.
  m_too_big.clear();
  MoveReplayed(direction);
}

void MovieHistory::MoveReplayed(Direction direction) {
  if (direction == Direction::kUndo) {
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
  } else {
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
  }
}

void MovieHistory::DropAfterChange(Direction direction) {
  if (direction == Direction::kUndo) {
    for (Step& dropped : m_undo) {
      m_kept -= dropped.bytes;
      Release(dropped);
    }
    m_undo.clear();
  } else {
    DropRedo();
  }
}

void MovieHistory::ReplayRewrite(Step& step, Direction direction) {
  const bool undo = direction == Direction::kUndo;
  const texts::StepKind kind = texts::StepKind::kFrames;
  const std::string path = m_movie.path();
  RewriteResult result;
  {
    // As every replay: under the lock, and heard by nobody.
    const Unrecorded quiet(m_movie.writer());
    MovieWriter::Command command(m_movie.writer(), step.name);
    if (command.error() == io::kPermissionDenied) {
      m_prompts.Tell(movie_texts::kInUseTitle, movie_texts::InUseText(path));
      return;
    }
    if (command.error() != 0) {
      m_prompts.Tell(movie_texts::kFileIoErrorTitle,
                     texts::FailureText(kind, false, command.error()));
      return;
    }
    const MovieRewrite& done = *step.rewrite;
    RewritePlan plan;
    plan.begin = done.position - 1;
    plan.old_size = undo ? done.NewSize() : done.OldSize();
    plan.bytes = undo ? done.old_bytes : done.new_bytes;
    plan.zeros = undo ? done.old_zeros : done.new_zeros;
    plan.offsets_stay = done.offsets_stay;
    for (const HeaderPatch& patch : done.patches) {
      plan.patches.push_back(undo ? HeaderPatch{patch.offset, patch.new_bytes, patch.old_bytes}
                                  : patch);
    }
    // The file must be the one the step's last write left, byte for byte.
    plan.expected = done.left;
    MovieRewriter rewriter(m_movie);
    result = rewriter.Rewrite(plan);
  }
  switch (result.kind) {
    case RewriteResult::Kind::kWritten:
      break;
    case RewriteResult::Kind::kReadFailed:
    case RewriteResult::Kind::kWriteFailed:
      m_prompts.Tell(
          movie_texts::kFileIoErrorTitle,
          texts::FailureText(kind, result.kind == RewriteResult::Kind::kReadFailed, result.error));
      return;
    case RewriteResult::Kind::kTooLarge:
      m_prompts.Tell(movie_texts::kFileIoErrorTitle, header_texts::kTooLargeText);
      return;
    case RewriteResult::Kind::kChanged:
      m_prompts.Tell(movie_texts::kChangedTitle,
                     texts::ChangedText(texts::kMovieWhere, step.name, undo));
      DropAfterChange(direction);
      return;
    case RewriteResult::Kind::kReplaced:
      // Nothing was written; the movie is gone from its name, as the next check would find.
      m_prompts.Tell(movie_texts::kChangedTitle, movie_texts::ReplacedText(path));
      m_commands.Close();
      return;
    case RewriteResult::Kind::kReopenFailed:
      // The movie is closed, unheard while the replay ran: its history goes with it.
      m_prompts.Tell(movie_texts::kFileIoErrorTitle,
                     header_texts::ReopenFailedText(path, result.reopen));
      m_commands.Close();
      Forget();
      return;
  }
  step.rewrite->left = result.heard.left;
  m_too_big.clear();
  MoveReplayed(direction);
}

MovieHistory::Check MovieHistory::CheckStep(const Step& step) {
  Check check;
  // The same number of players is not enough: with others, each slot is another player's word.
  if (step.controller_offset != m_movie.layout().ControllerOffset ||
      step.controller_count != m_movie.layout().ControllerCount ||
      step.players != m_movie.layout().players) {
    check.layout = true;
    return check;
  }
  // A later step too big to keep moved the bytes from `moved_from` on: whatever the file holds
  // there now, it is not what this step wrote.
  const auto moved = [&](std::int64_t position, std::int64_t size) {
    if (position + size > step.moved_from) {
      const std::int64_t at = std::max(position, step.moved_from);
      if (!check.differs || at < *check.differs) {
        check.differs = at;
      }
    }
  };
  for (const WordRecord& record : step.words) {
    moved(record.position, std::int64_t{record.frames} * record.sample);
  }
  for (const Record& record : step.records) {
    moved(record.position, static_cast<std::int64_t>(record.old_bytes.size()));
  }
  for (const WordRecord& record : step.words) {
    // Only the first byte that differs is named, so records after it need no look.
    if (check.differs && record.position >= *check.differs) {
      continue;
    }
    const std::size_t size = std::size_t{record.frames} * record.sample;
    if (m_piece.size() < size) {
      m_piece.resize(size);
    }
    std::size_t got = 0;
    if (const int error = m_movie.ReadSpan(record.position, std::span(m_piece).first(size), &got);
        error != 0) {
      check.read_error = error;
      return check;
    }
    CheckWords(record, std::span<const std::uint8_t>(m_piece).first(got), &check);
  }
  for (const Record& record : step.records) {
    if (check.differs && record.position >= *check.differs) {
      continue;
    }
    for (std::size_t from = 0; from < record.old_bytes.size(); from += kReadPiece) {
      const std::size_t size = std::min(kReadPiece, record.old_bytes.size() - from);
      if (m_piece.size() < size) {
        m_piece.resize(size);
      }
      const std::span<std::uint8_t> piece = std::span(m_piece).first(size);
      std::size_t got = 0;
      if (const int error =
              m_movie.ReadSpan(record.position + static_cast<std::int64_t>(from), piece, &got);
          error != 0) {
        check.read_error = error;
        return check;
      }
      if (CheckPiece(record, from, std::span<const std::uint8_t>(piece).first(got), size, &check)) {
        break;
      }
    }
  }
  return check;
}

namespace {

// The bytes that one kept frame of a words record changed, handed to `visit(offset, old, new)`
// (the offset counted from the record's first sample) in ascending order until it returns true.
// Words are compared whole first: most of them either did not change or changed both bytes.
template <typename Visit>
bool VisitChanged(std::size_t base, const std::uint8_t* written, std::size_t count,
                  const std::uint16_t* old, const std::uint16_t* fresh, Visit&& visit) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint16_t from = old[k];
    const std::uint16_t to = fresh[k];
    const auto diff = static_cast<std::uint16_t>(from ^ to);
    if (diff == 0) {
      continue;
    }
    const std::size_t at = base + 2 * std::size_t{written[k]};
    if ((diff & 0xFF) != 0 &&
        visit(at, static_cast<std::uint8_t>(from & 0xFF), static_cast<std::uint8_t>(to & 0xFF))) {
      return true;
    }
    if ((diff >> 8) != 0 &&
        visit(at + 1, static_cast<std::uint8_t>(from >> 8), static_cast<std::uint8_t>(to >> 8))) {
      return true;
    }
  }
  return false;
}

// The slots of a sample of `sample` bytes that a words record with the slots `written` did not
// write: the ones a reset that went whole changed from 0xFFFF to 0; `*others` of them.
std::array<std::uint8_t, kPlayers> OtherSlots(const std::array<std::uint8_t, kPlayers>& written,
                                              std::size_t count, std::size_t sample,
                                              std::size_t* others) {
  std::array<std::uint8_t, kPlayers> other{};
  *others = 0;
  for (std::size_t slot = 0; slot < sample / 2; ++slot) {
    const auto end = written.begin() + static_cast<std::ptrdiff_t>(count);
    if (std::find(written.begin(), end, slot) == end) {
      other[(*others)++] = static_cast<std::uint8_t>(slot);
    }
  }
  return other;
}

// The words the kept frames of a words record hold after the write, asked in ascending order:
// the constant ones, their own, or those worked out from the replaced ones.
template <typename Record>
class NewWordsOf {
 public:
  explicit NewWordsOf(const Record& record)
      : m_record(record),
        m_words(record.words.words.get()),
        m_kept_words(std::size_t{record.kept} * record.count),
        m_resets_from(record.listed ? record.kept : 0) {}

  // Those of kept frame `at`, frame `frame` of the write.
  const std::uint16_t* operator()(std::size_t at, std::size_t frame) {
    const std::size_t count = m_record.count;
    if (m_record.varying) {
      return m_words + m_kept_words + at * count;
    }
    if (!m_record.derived) {
      return m_record.constant.data();
    }
    while (m_reset < m_record.resets && m_record.frame_list[m_resets_from + m_reset] < frame) {
      ++m_reset;
    }
    const bool whole =
        m_reset < m_record.resets && m_record.frame_list[m_resets_from + m_reset] == frame;
    for (std::size_t k = 0; k < count; ++k) {
      m_left[k] = DerivedWord(m_record, frame, whole ? 0 : m_words[at * count + k], k);
    }
    return m_left.data();
  }

 private:
  const Record& m_record;
  const std::uint16_t* m_words;
  std::size_t m_kept_words;
  std::size_t m_resets_from;
  std::size_t m_reset = 0;
  std::array<std::uint16_t, kPlayers> m_left{};
};

// True when every kept word of `record` in `found` (its samples as the file holds them now) is
// the word the write replaced or the word it left: then both bytes of each pass CheckWords's test
// and nothing differs. A first look, a word at a time; false sends CheckWords byte by byte.
template <typename Record>
bool EveryWordAsEither(const Record& record, std::span<const std::uint8_t> found) {
  const std::size_t count = record.count;
  const std::size_t sample = record.sample;
  const std::uint16_t* old = record.words.words.get();
  std::array<std::size_t, kPlayers> offsets{};
  for (std::size_t k = 0; k < count; ++k) {
    offsets[k] = 2 * std::size_t{record.written[k]};
  }
  NewWordsOf new_words(record);
  for (std::size_t at = 0; at < record.kept; ++at, old += count) {
    const std::size_t frame = record.listed ? record.frame_list[at] : at;
    const std::size_t base = frame * sample;
    if (base + sample > found.size()) {
      return false;
    }
    const std::uint16_t* fresh = new_words(at, frame);
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint8_t* bytes = found.data() + base + offsets[k];
      const auto word = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
      if (word != old[k] && word != fresh[k]) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool MovieHistory::CheckWords(const WordRecord& record, std::span<const std::uint8_t> found,
                              Check* check) const {
  const std::size_t count = record.count;
  const std::size_t sample = record.sample;
  const std::uint16_t* words = record.words.words.get();
  std::optional<std::size_t> first;  // the first changed byte the file does not hold
  bool cut = false;
  const auto test = [&](std::size_t at, std::uint8_t from, std::uint8_t to) {
    // A byte that already holds the value the replay writes is as good as the one it replaces.
    if (at < found.size() && (found[at] == from || found[at] == to)) {
      return false;
    }
    if (!first || at < *first) {
      first = at;
      cut = at >= found.size();
    }
    return true;
  };
  if (!EveryWordAsEither(record, found)) {
    NewWordsOf new_words(record);
    for (std::size_t at = 0; at < record.kept; ++at) {
      const std::size_t frame = record.listed ? record.frame_list[at] : at;
      if (VisitChanged(frame * sample, record.written.data(), count, words + at * count,
                       new_words(at, frame), test)) {
        break;
      }
    }
  }
  std::size_t others = 0;
  const auto other = OtherSlots(record.written, count, sample, &others);
  const std::size_t resets_from = record.listed ? record.kept : 0;
  for (std::size_t at = resets_from; at < resets_from + record.resets; ++at) {
    const std::size_t base = std::size_t{record.frame_list[at]} * sample;
    if (first && base >= *first) {
      break;
    }
    bool differs = false;
    for (std::size_t slot = 0; slot < others && !differs; ++slot) {
      differs = test(base + 2 * std::size_t{other[slot]}, 0xFF, 0x00) ||
                test(base + 2 * std::size_t{other[slot]} + 1, 0xFF, 0x00);
    }
    if (differs) {
      break;
    }
  }
  if (!first) {
    return false;
  }
  const std::int64_t position = record.position + static_cast<std::int64_t>(*first);
  if (!check->differs || position < *check->differs) {
    check->differs = position;
    check->cut = cut;
  }
  return true;
}

bool MovieHistory::CheckPiece(const Record& record, std::size_t from,
                              std::span<const std::uint8_t> found, std::size_t size,
                              Check* check) const {
  for (std::size_t at = 0; at < size; ++at) {
    const std::uint8_t old_byte = record.old_bytes[from + at];
    const std::uint8_t new_byte = record.new_bytes[from + at];
    if (old_byte == new_byte) {
      continue;
    }
    // A byte that already holds the value the replay writes is as good as the one it replaces:
    // so a replay that a failure cut short can be tried again.
    const bool cut = at >= found.size();
    if (!cut && (found[at] == old_byte || found[at] == new_byte)) {
      continue;
    }
    const std::int64_t position = record.position + static_cast<std::int64_t>(from + at);
    if (!check->differs || position < *check->differs) {
      check->differs = position;
      check->cut = cut;
    }
    return true;
  }
  return false;
}

int MovieHistory::WriteStep(const Step& step, Direction direction, bool* reading) {
  // Undo takes the writes back in the reverse order of the step, Redo repeats them in order. The
  // words and the runs of bytes of one step never overlap.
  if (direction == Direction::kUndo) {
    for (auto record = step.records.rbegin(); record != step.records.rend(); ++record) {
      if (const int error = WriteRecord(*record, direction, reading); error != 0) {
        return error;
      }
    }
    for (auto record = step.words.rbegin(); record != step.words.rend(); ++record) {
      if (const int error = WriteWords(*record, direction); error != 0) {
        return error;
      }
    }
    return 0;
  }
  for (const WordRecord& record : step.words) {
    if (const int error = WriteWords(record, direction); error != 0) {
      return error;
    }
  }
  for (const Record& record : step.records) {
    if (const int error = WriteRecord(record, direction, reading); error != 0) {
      return error;
    }
  }
  return 0;
}

namespace {

// One piece of a record to write back or again: the bytes it changed, as they are to be.
struct Replayed {
  std::span<const std::uint8_t> from;
  std::span<const std::uint8_t> to;
};

// The patch's store: only the bytes the step changed are written, so that every other byte,
// whatever another program wrote there, is never touched.
// A replay runs unrecorded, so nobody asks it for what it found.
void StoreChanged(std::span<std::uint8_t> bytes, std::uint8_t* /*found*/, void* context) {
  const auto& piece = *static_cast<const Replayed*>(context);
  for (std::size_t at = NextChange(piece.from, piece.to, 0); at < bytes.size();) {
    const std::size_t end = ChangedRunEnd(piece.from, piece.to, at);
    std::memcpy(bytes.data() + at, piece.to.data() + at, end - at);
    at = NextChange(piece.from, piece.to, end);
  }
}

}  // namespace

int MovieHistory::WriteRecord(const Record& record, Direction direction, bool* /*reading*/) {
  const bool undo = direction == Direction::kUndo;
  const std::span<const std::uint8_t> all_from(undo ? record.new_bytes : record.old_bytes);
  const std::span<const std::uint8_t> all_to(undo ? record.old_bytes : record.new_bytes);
  for (std::size_t piece = 0; piece < all_from.size(); piece += kReadPiece) {
    const std::size_t size = std::min(kReadPiece, all_from.size() - piece);
    const Replayed replayed{all_from.subspan(piece, size), all_to.subspan(piece, size)};
    if (NextChange(replayed.from, replayed.to, 0) >= size) {
      continue;
    }
    if (const int error =
            m_movie.writer().Patch(record.position + static_cast<std::int64_t>(piece), size,
                                   StoreChanged, const_cast<Replayed*>(&replayed));
        error != 0) {
      return error;
    }
  }
  return 0;
}

namespace {

// A words record to write back or again.
struct ReplayedWords {
  const void* record;
  bool undo;
};

}  // namespace

int MovieHistory::WriteWords(const WordRecord& record, Direction direction) {
  // The patch's store: only the bytes the step changed are written, so that every other byte,
  // whatever another program wrote there, is never touched.
  const auto store = [](std::span<std::uint8_t> bytes, std::uint8_t* /*found*/, void* context) {
    const auto& replayed = *static_cast<const ReplayedWords*>(context);
    const auto& words = *static_cast<const WordRecord*>(replayed.record);
    const std::size_t count = words.count;
    const std::size_t sample = words.sample;
    const std::uint16_t* kept = words.words.words.get();
    const bool undo = replayed.undo;
    const auto put = [&](std::size_t at, std::uint8_t from, std::uint8_t to) {
      bytes[at] = undo ? from : to;
      return false;
    };
    NewWordsOf new_words(words);
    for (std::size_t at = 0; at < words.kept; ++at) {
      const std::size_t frame = words.listed ? words.frame_list[at] : at;
      VisitChanged(frame * sample, words.written.data(), count, kept + at * count,
                   new_words(at, frame), put);
    }
    std::size_t others = 0;
    const auto other = OtherSlots(words.written, count, sample, &others);
    const std::size_t resets_from = words.listed ? words.kept : 0;
    for (std::size_t at = resets_from; at < resets_from + words.resets; ++at) {
      const std::size_t base = std::size_t{words.frame_list[at]} * sample;
      for (std::size_t slot = 0; slot < others; ++slot) {
        bytes[base + 2 * std::size_t{other[slot]}] = undo ? 0xFF : 0x00;
        bytes[base + 2 * std::size_t{other[slot]} + 1] = undo ? 0xFF : 0x00;
      }
    }
  };
  const ReplayedWords replayed{&record, direction == Direction::kUndo};
  return m_movie.writer().Patch(record.position, std::size_t{record.frames} * record.sample, store,
                                const_cast<ReplayedWords*>(&replayed));
}

void MovieHistory::Follow(const Step& step, Direction direction) {
  const bool undo = direction == Direction::kUndo;
  if (step.option) {
    for (const Record& record : step.records) {
      const std::int64_t at = kOptionPosition - record.position;
      if (at >= 0 && at < static_cast<std::int64_t>(record.old_bytes.size())) {
        const std::uint8_t option =
            (undo ? record.old_bytes : record.new_bytes)[static_cast<std::size_t>(at)];
        m_movie.NoteOption(option);
      }
    }
  }
  if (step.data_end > step.data_begin) {
    const std::int64_t sample = smv::kControllerWordSize * step.controller_count;
    const std::int64_t first = (step.data_begin - step.controller_offset) / sample;
    const std::int64_t last = (step.data_end - 1 - step.controller_offset) / sample;
    m_frames.SetStart(std::to_string(first));
    m_frames.SetDuration(std::to_string(last - first + 1));
  }
}

std::string MovieHistory::Where(std::int64_t position) const {
  const MovieLayout& layout = m_movie.layout();
  if (position == kOptionPosition) {
    return texts::kOptionWhere;
  }
  if (const std::int64_t at = position - smv::PositionOf(smv::kRerecordOffset); at >= 0 && at < 4) {
    return texts::kRerecordWhere;
  }
  if (position > m_movie.header().HeaderEnd() && position < layout.ControllerOffset) {
    return texts::kAuthorWhere;
  }
  if (layout.ControllerCount > 0 && position >= layout.ControllerOffset) {
    return texts::FrameWhere((position - layout.ControllerOffset) / layout.SampleSize());
  }
  return texts::ByteWhere(position);
}

texts::StepKind MovieHistory::KindOf(const Step& step) const {
  return step.data_end == step.data_begin && step.option ? texts::StepKind::kOption
                                                         : texts::StepKind::kFrames;
}

}  // namespace padloom
