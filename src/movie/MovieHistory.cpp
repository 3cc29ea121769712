#include "movie/MovieHistory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "io/ChannelNumbers.h"
#include "io/FileError.h"
#include "movie/MovieTexts.h"
#include "movie/SmvFormat.h"

namespace padloom {

namespace texts = history_texts;

namespace {

// The most bytes a replay reads at once to check what the file holds.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

constexpr std::int64_t kOptionPosition = smv::PositionOf(smv::kOptionOffset);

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
  const std::string dropped = m_dropped ? texts::kDroppedSuffix : "";
  if (CanUndo()) {
    return std::string(texts::kUndo) + " " + m_undo.back().name + dropped;
  }
  if (!m_too_big.empty()) {
    return texts::TooBigText(m_too_big);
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
  const auto size = static_cast<std::int64_t>(old_bytes.size());
  if (m_open->controller_count > 0 && position >= m_open->controller_offset) {
    const bool first = m_open->data_end == m_open->data_begin;
    m_open->data_begin = first ? position : std::min(m_open->data_begin, position);
    m_open->data_end = std::max(m_open->data_end, position + size);
  }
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

void MovieHistory::Keep(Record record) {
  // What the record holds in memory, its list's growth included, is what it costs.
  std::size_t cost = record.old_bytes.capacity() + record.new_bytes.capacity();
  if (m_open->records.empty()) {
    // The first change of a new step: what was undone can no longer be written again.
    DropRedo();
    cost += sizeof(Step) + m_open->name.size();
  }
  const auto option_at = kOptionPosition - record.position;
  if (option_at >= 0 && option_at < static_cast<std::int64_t>(record.old_bytes.size()) &&
      record.old_bytes[static_cast<std::size_t>(option_at)] !=
          record.new_bytes[static_cast<std::size_t>(option_at)]) {
    m_open->option = true;
  }
  const std::size_t listed = m_open->records.capacity();
  m_open->records.push_back(std::move(record));
  cost += (m_open->records.capacity() - listed) * sizeof(Record);
  m_open->bytes += cost;
  m_kept += cost;
  StayWithinBound();
}

void MovieHistory::StayWithinBound() {
  while (m_kept > m_bound && !m_undo.empty()) {
    m_kept -= m_undo.front().bytes;
    m_undo.pop_front();
    m_dropped = true;
  }
  if (m_kept > m_bound && m_open) {
    // The step alone is more than the bound: it is let go at once, and nothing more of it is kept.
    m_kept -= m_open->bytes;
    m_too_big = m_open->name;
    m_open.reset();
    m_dropped = true;
  }
}

void MovieHistory::DropRedo() {
  for (const Step& step : m_redo) {
    m_kept -= step.bytes;
  }
  m_redo.clear();
}

void MovieHistory::EndStep() {
  if (m_open && !m_open->records.empty()) {
    m_undo.push_back(std::move(*m_open));
    m_too_big.clear();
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
    const std::string text = check.layout ? texts::LayoutText(step.name, undo)
                             : check.cut
                                 ? texts::CutText(Where(*check.differs), step.name, undo)
                                 : texts::ChangedText(Where(*check.differs), step.name, undo);
    m_prompts.Tell(movie_texts::kChangedTitle, text);
    if (undo) {
      for (const Step& dropped : m_undo) {
        m_kept -= dropped.bytes;
      }
      m_undo.clear();
    } else {
      DropRedo();
    }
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
  if (undo) {
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
  } else {
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
  }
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
  std::vector<std::uint8_t> piece;
  for (const Record& record : step.records) {
    // Only the first byte that differs is named, so records after it need no look.
    if (check.differs && record.position >= *check.differs) {
      continue;
    }
    for (std::size_t from = 0; from < record.old_bytes.size(); from += kReadPiece) {
      piece.resize(std::min(kReadPiece, record.old_bytes.size() - from));
      std::size_t got = 0;
      if (const int error =
              m_movie.ReadSpan(record.position + static_cast<std::int64_t>(from), piece, &got);
          error != 0) {
        check.read_error = error;
        return check;
      }
      if (CheckPiece(record, from, std::span<const std::uint8_t>(piece).first(got), piece.size(),
                     &check)) {
        break;
      }
    }
  }
  return check;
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
  // Undo takes the writes back in the reverse order of the step, Redo repeats them in order.
  if (direction == Direction::kUndo) {
    for (auto record = step.records.rbegin(); record != step.records.rend(); ++record) {
      if (const int error = WriteRecord(*record, direction, reading); error != 0) {
        return error;
      }
    }
    return 0;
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
