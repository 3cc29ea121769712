#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/FileChannels.h"

namespace padloom {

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
  // The movie was closed or replaced: nothing heard so far applies any more.
  virtual void Forget() = 0;
};

// The one road of every write into the movie on its channel: each write goes through to the file
// before it returns, and what reached the file is told to the recorder, also when a write fails
// partway.
class MovieWriter {
 public:
  // Writes into the file on `channel` of `channels`, which must outlive the writer.
  MovieWriter(io::FileChannels& channels, int channel) : m_channels(channels), m_channel(channel) {}

  // The recorder that hears the writes from now on, or none; it must outlive its use.
  void SetRecorder(WriteRecorder* recorder) { m_recorder = recorder; }
  WriteRecorder* recorder() const { return m_recorder; }

  // Writes `new_bytes` at 1-based `position`, where the caller read `old_bytes` (as many) just
  // before; with no recorder attached `old_bytes` may be empty, as nobody keeps them. 0 or the file
  // error of the write; the bytes before a failure stay written.
  [[nodiscard]] int Replace(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                            std::span<const std::uint8_t> new_bytes);

  // Marks the writes of one command as one step for the recorder, from construction to the end of
  // the scope.
  class Step {
   public:
    Step(MovieWriter& writer, const std::string& name);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    WriteRecorder* m_recorder;
  };

  // Tells the recorder that the movie is gone.
  void Forget() {
    if (m_recorder != nullptr) {
      m_recorder->Forget();
    }
  }

 private:
  io::FileChannels& m_channels;
  int m_channel;
  WriteRecorder* m_recorder = nullptr;
};

}  // namespace padloom
