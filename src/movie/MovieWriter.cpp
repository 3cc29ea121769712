#include "movie/MovieWriter.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "io/FileError.h"
#include "io/GuardedStores.h"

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

}  // namespace

int MovieWriter::Replace(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                         std::span<const std::uint8_t> new_bytes) {
  std::size_t done = 0;
  const int error = m_channels.WriteThrough(m_channel, position, new_bytes, &done);
  if (m_recorder != nullptr && done > 0) {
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
