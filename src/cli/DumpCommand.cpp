#include <algorithm>
#include <span>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/InputText.h"
#include "movie/MovieTexts.h"
#include "movie/SmvFormat.h"

namespace padloom::cli {
namespace {

// The bytes of frame data that one read of the dump takes at most.
constexpr std::int64_t kChunkBytes = 1 << 20;

}  // namespace

int RunDump(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, MovieCommands::OpenAccess::kReadOnly)) {
    return kExitFailed;
  }
  const MovieHeader& header = context.session.header;
  const std::int64_t first = request.from.value_or(0);
  const std::int64_t last =
      std::min<std::int64_t>(request.to.value_or(header.FrameCount), header.FrameCount);
  const int controllers = header.ControllerCount;
  const std::int64_t sample = smv::kControllerWordSize * std::int64_t{controllers};
  const std::int64_t chunk = sample > 0 ? std::max<std::int64_t>(1, kChunkBytes / sample) : 4096;
  std::vector<std::uint8_t> bytes;
  std::string text;
  for (std::int64_t begin = first; begin <= last; begin += chunk) {
    const std::int64_t count = std::min(chunk, last - begin + 1);
    bytes.assign(static_cast<std::size_t>(count * sample), 0);
    std::size_t done = 0;
    if (!bytes.empty()) {
      const std::int64_t position =
          smv::WordPosition(header.ControllerOffset, controllers, begin, 0);
      if (const int error = context.channels.ReadSpan(io::kMovieChannel, position, bytes, &done);
          error != 0) {
        context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(error));
        return kExitFailed;
      }
    }
    text.clear();
    const std::span<const std::uint8_t> read(bytes.data(), done);
    for (std::int64_t frame = 0; frame < count; ++frame) {
      const auto at = std::min(static_cast<std::size_t>(frame * sample), read.size());
      const auto size = std::min(static_cast<std::size_t>(sample), read.size() - at);
      text += FrameLine(begin + frame, read.subspan(at, size), controllers);
      text += '\n';
    }
    context.out << text;
  }
  return context.Status();
}

}  // namespace padloom::cli
