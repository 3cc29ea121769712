#include "movie/MovieCommands.h"

#include <array>

#include "chooser/ChooserTexts.h"
#include "grid/PlayerSet.h"
#include "io/FileError.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieTexts.h"
#include "movie/SmvFormat.h"

namespace padloom {

namespace texts = movie_texts;

namespace {

constexpr const char* kOptionStep = "Allow U+D/L+R";
constexpr const char* kToggleStep = "Toggle U+D/L+R";

}  // namespace

MovieCommands::MovieCommands(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                             io::FileChannels& channels, Prompts& prompts)
    : m_grid(grid),
      m_frames(frames),
      m_session(session),
      m_channels(channels),
      m_prompts(prompts),
      m_writer(channels) {}

void MovieCommands::ClickOpen(FileChooser& chooser) {
  if (m_session.open) {
    Close();
    return;
  }
  ChooserRequest request;
  request.file_number = kMovieChannel;
  request.caption = texts::kChooserCaption;
  request.pattern = texts::kChooserPattern;
  io::FileLease movie = chooser.Choose(request);
  if (!movie) {
    return;
  }
  OpenChosen(std::move(movie));
}

bool MovieCommands::OpenPath(const std::string& path, OpenFailure failure, OpenAccess access) {
  // Opening for reading first keeps Open from ever creating a file.
  int error = m_channels.OpenForReading(kMovieChannel, path);
  if (error == 0 && access == OpenAccess::kReadWrite) {
    error = m_channels.Close(kMovieChannel);
    if (error == 0) {
      error = m_channels.Open(kMovieChannel, path);
    }
  }
  if (error != 0) {
    if (failure == OpenFailure::kReopenText) {
      m_prompts.Tell(conversion_texts::kFileIoErrorTitle, conversion_texts::kReopenFailed);
    } else {
      m_prompts.Tell(chooser::kFileIoErrorTitle, chooser::OpenErrorText(error));
    }
    return false;
  }
  return OpenChosen(io::FileLease(m_channels, kMovieChannel, path));
}

bool MovieCommands::OpenChosen(io::FileLease lease) {
  const HeaderReading reading = ReadMovieHeader(m_channels, kMovieChannel);
  // A missing signature, or a failure to read it, leaves the window as it was.
  if (reading.verdict == HeaderReading::Verdict::kNotMovie) {
    m_prompts.Tell(texts::kInvalidFileTitle, texts::kNotSmvText);
    return false;
  }
  if (reading.verdict == HeaderReading::Verdict::kReadError && !reading.signature_read) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(reading.error));
    return false;
  }
  io::FileIdentity identity;
  int error = reading.verdict == HeaderReading::Verdict::kReadError ? reading.error : 0;
  if (error == 0) {
    error = m_channels.IdentityOf(kMovieChannel, &identity);
  }
  if (error != 0) {
    // The signature was right: as when a header field fails, the window returns to no movie.
    lease.Close();
    return Abandon(texts::kFileIoErrorTitle, texts::ReadErrorText(error));
  }
  m_writer.Forget();
  lease.Keep();
  m_session.path = lease.path();
  m_session.identity = identity;
  if (reading.verdict == HeaderReading::Verdict::kRefused) {
    return Abandon(texts::kInvalidFileTitle, reading.text);
  }
  m_session.file_text = lease.path();
  ApplyHeader(reading.header);
  if (!m_session.header.AllowUDLR && !OfferOption()) {
    return false;
  }
  ApplyPlayers(m_session.header.mask);
  return true;
}

void MovieCommands::ApplyHeader(const MovieHeader& header) {
  m_session.header = header;
  m_session.open = true;
}

void MovieCommands::ApplyPlayers(std::uint8_t mask) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (HasPlayer(mask, player)) {
      m_grid.SetEnabled(player, true);
    } else {
      m_grid.SetChecked(player, false);
      m_grid.SetEnabled(player, false);
      m_grid.ClickPlayer(player);
    }
  }
}

int MovieCommands::Close(bool keep_file_text) {
  const int error = m_channels.Close(kMovieChannel);
  m_writer.Forget();
  if (!keep_file_text) {
    m_session.file_text.clear();
  }
  m_frames.Clear();
  m_session.header = MovieHeader{};
  m_session.path.clear();
  m_session.identity = {};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    m_grid.SetEnabled(player, true);
    m_grid.SetChecked(player, true);
  }
  m_session.open = false;
  m_session.closed = true;
  return error;
}

bool MovieCommands::Abandon(const char* title, const std::string& text) {
  m_prompts.Tell(title, text);
  Close();
  return false;
}

bool MovieCommands::Recheck(int* read_error) {
  *read_error = 0;
  if (!m_session.open) {
    return false;
  }
  const std::string path = m_session.path;
  if (const int error = m_channels.Refresh(kMovieChannel); error != 0) {
    *read_error = error;
    return false;
  }
  io::FileIdentity now;
  io::FileIdentity opened;
  if (m_channels.IdentityAt(path, &now) != 0 ||
      m_channels.IdentityOf(kMovieChannel, &opened) != 0 || !(now == opened)) {
    return Abandon(texts::kChangedTitle, texts::ReplacedText(path));
  }
  const HeaderReading reading = ReadMovieHeader(m_channels, kMovieChannel);
  switch (reading.verdict) {
    case HeaderReading::Verdict::kUsable:
      break;
    case HeaderReading::Verdict::kReadError:
      // A file cut shorter than its header is a changed file; any other failure is the disk's.
      if (reading.error != io::kInputPastEnd) {
        *read_error = reading.error;
        return false;
      }
      return Abandon(texts::kChangedTitle,
                     texts::UnusableText(path, texts::ReadErrorText(reading.error)));
    case HeaderReading::Verdict::kNotMovie:
      return Abandon(texts::kChangedTitle, texts::UnusableText(path, texts::kNotSmvText));
    case HeaderReading::Verdict::kRefused:
      return Abandon(texts::kChangedTitle, texts::UnusableText(path, reading.text));
  }
  if (!(reading.header == m_session.header)) {
    ApplyHeader(reading.header);
    ApplyPlayers(reading.header.mask);
  }
  return true;
}

bool MovieCommands::OfferOption() {
  if (!m_prompts.Ask(texts::kAllowTitle, texts::kAllowText)) {
    return true;
  }
  // Bit 2 is clear here, so adding 4 sets it alone and stays within a byte.
  const auto option = static_cast<std::uint8_t>(m_session.header.option + smv::kAllowUdlrBit);
  if (const int error = WriteOption(option, kOptionStep); error != 0) {
    return Abandon(texts::kFileIoErrorTitle, texts::ReadErrorText(error));
  }
  return true;
}

int MovieCommands::WriteOption(std::uint8_t option, const std::string& step) {
  const std::array<std::uint8_t, 1> old_byte{m_session.header.option};
  const std::array<std::uint8_t, 1> new_byte{option};
  const MovieWriter::Step writing(m_writer, step);
  if (const int error = m_writer.Replace(smv::PositionOf(smv::kOptionOffset), old_byte, new_byte);
      error != 0) {
    return error;
  }
  m_session.header.option = option;
  m_session.header.AllowUDLR = (option & smv::kAllowUdlrBit) != 0;
  return 0;
}

void MovieCommands::ToggleUDLR() {
  int read_error = 0;
  if (!Recheck(&read_error)) {
    if (read_error != 0) {
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::kToggleErrorText);
    }
    return;
  }
  // The header was just read again, so the option byte and its bit are the file's: adding or
  // taking 4 changes bit 2 alone and stays within a byte.
  const std::uint8_t option = m_session.header.option;
  if (m_session.header.AllowUDLR && !m_prompts.Ask(texts::kDisableTitle, texts::kDisableText)) {
    return;
  }
  const auto new_byte = static_cast<std::uint8_t>(
      m_session.header.AllowUDLR ? option - smv::kAllowUdlrBit : option + smv::kAllowUdlrBit);
  if (WriteOption(new_byte, kToggleStep) != 0) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::kToggleErrorText);
  }
}

}  // namespace padloom
