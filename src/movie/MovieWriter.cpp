#include "movie/MovieWriter.h"

namespace padloom {

int MovieWriter::Replace(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                         std::span<const std::uint8_t> new_bytes) {
  std::size_t done = 0;
  const int error = m_channels.WriteThrough(m_channel, position, new_bytes, &done);
  if (m_recorder != nullptr && done > 0) {
    m_recorder->Recorded(position, old_bytes.first(done), new_bytes.first(done));
  }
  return error;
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
