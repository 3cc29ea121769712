#include "movie/MovieCommands.h"

#include "io/FileError.h"
#include "movie/InputDevices.h"
#include "movie/MovieTexts.h"
#include "movie/PlayerMask.h"
#include "movie/SmvFormat.h"

namespace padloom {

namespace texts = movie_texts;

MovieCommands::MovieCommands(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                             io::FileChannels& channels, Prompts& prompts)
    : m_grid(grid),
      m_frames(frames),
      m_session(session),
      m_channels(channels),
      m_prompts(prompts) {}

void MovieCommands::ClickOpen(FileChooser& chooser) {
  if (m_session.open) {
    CloseMovie();
    return;
  }
  ChooserRequest request;
  request.file_number = kMovieChannel;
  request.caption = texts::kChooserCaption;
  request.pattern = texts::kChooserPattern;
  const std::string path = chooser.Choose(request);
  if (path.empty()) {
    return;
  }
  io::ChannelGuard guard(m_channels, kMovieChannel);
  const io::ReadResult signature =
      m_channels.Read32(kMovieChannel, smv::PositionOf(smv::kSignatureOffset));
  // A file shorter than the signature cannot be a movie; that is no failure of the disk.
  if (!signature.ok() && signature.error != io::kInputPastEnd) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(signature.error));
    return;
  }
  if (!signature.ok() || signature.value != smv::kSignature) {
    m_prompts.Tell(texts::kInvalidFileTitle, texts::kNotSmvText);
    return;
  }
  guard.Release();
  m_session.file_text = path;
  SetMovieOpen(true);
}

void MovieCommands::CloseMovie() {
  m_channels.Close(kMovieChannel);
  m_session.file_text.clear();
  SetMovieOpen(false);
}

bool MovieCommands::SetMovieOpen(bool open) {
  if (open) {
    return OpenMovie();
  }
  m_frames.Clear();
  m_session.length_caption.clear();
  m_session.AllowUDLR = false;
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    m_grid.SetEnabled(player, true);
    m_grid.SetChecked(player, true);
  }
  m_session.open = false;
  return true;
}

bool MovieCommands::OpenMovie() {
  const io::ReadResult frames =
      m_channels.Read32(kMovieChannel, smv::PositionOf(smv::kFrameCountOffset));
  if (!frames.ok()) {
    return AbandonOpen(frames.error);
  }
  const io::ReadResult mask = m_channels.Read8(kMovieChannel, smv::PositionOf(smv::kMaskOffset));
  if (!mask.ok()) {
    return AbandonOpen(mask.error);
  }
  const io::ReadResult option =
      m_channels.Read8(kMovieChannel, smv::PositionOf(smv::kOptionOffset));
  if (!option.ok()) {
    return AbandonOpen(option.error);
  }
  m_session.FrameCount = static_cast<std::int32_t>(frames.value);

  // Refused before anything is asked or written: their words do not lie where Insert puts them.
  const InputDevicesResult devices =
      ReadInputDevices(m_channels, kMovieChannel, m_session.FrameCount);
  if (devices.error != 0) {
    return AbandonOpen(devices.error);
  }
  if (devices.devices == InputDevices::kOtherDevice) {
    return RefuseOpen(texts::kOtherDeviceText);
  }
  if (devices.devices == InputDevices::kMoreSamples) {
    return RefuseOpen(texts::kSampleCountText);
  }

  m_session.length_caption = texts::LengthCaption(m_session.FrameCount);
  const auto option_byte = static_cast<std::uint8_t>(option.value);
  m_session.AllowUDLR = (option_byte & smv::kAllowUdlrBit) != 0;
  if (!m_session.AllowUDLR && !EnableOption(option_byte)) {
    return false;
  }

  const auto mask_byte = static_cast<std::uint8_t>(mask.value);
  m_session.ControllerCount = 0;
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (HasPlayer(mask_byte, player)) {
      m_grid.SetEnabled(player, true);
      ++m_session.ControllerCount;
    } else {
      m_grid.SetChecked(player, false);
      m_grid.SetEnabled(player, false);
      m_grid.ClickPlayer(player);
    }
  }

  const io::ReadResult data_offset =
      m_channels.Read32(kMovieChannel, smv::PositionOf(smv::kDataOffsetOffset));
  if (!data_offset.ok()) {
    return AbandonOpen(data_offset.error);
  }
  // Read unsigned and taken in 64 bits: an offset of 2^31 or more then lies far beyond the header
  // instead of before it, and its successor cannot overflow.
  m_session.ControllerOffset = std::int64_t{data_offset.value} + 1;
  m_session.open = true;
  return true;
}

bool MovieCommands::EnableOption(std::uint8_t option) {
  if (!m_prompts.Ask(texts::kAllowTitle, texts::kAllowText)) {
    return true;
  }
  // Bit 2 is clear here, so adding 4 sets it alone and stays within a byte.
  if (const int error = WriteOption(static_cast<std::uint8_t>(option + smv::kAllowUdlrBit));
      error != 0) {
    return AbandonOpen(error);
  }
  m_session.AllowUDLR = true;
  return true;
}

int MovieCommands::WriteOption(std::uint8_t option) {
  const int error = m_channels.Write8(kMovieChannel, smv::PositionOf(smv::kOptionOffset), option);
  return error != 0 ? error : m_channels.Flush(kMovieChannel);
}

bool MovieCommands::AbandonOpen(int error) {
  m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(error));
  CloseMovie();
  return false;
}

bool MovieCommands::RefuseOpen(const char* text) {
  m_prompts.Tell(texts::kInvalidFileTitle, text);
  CloseMovie();
  return false;
}

void MovieCommands::ToggleUDLR() {
  const io::ReadResult option =
      m_channels.Read8(kMovieChannel, smv::PositionOf(smv::kOptionOffset));
  if (!option.ok()) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::kToggleErrorText);
    return;
  }
  int new_byte = static_cast<int>(option.value);
  if (m_session.AllowUDLR) {
    if (!m_prompts.Ask(texts::kDisableTitle, texts::kDisableText)) {
      return;
    }
    new_byte -= smv::kAllowUdlrBit;
  } else {
    new_byte += smv::kAllowUdlrBit;
  }
  int error = io::kDeviceIo;
  if (new_byte >= 0 && new_byte <= 0xFF) {
    error = WriteOption(static_cast<std::uint8_t>(new_byte));
  }
  if (error != 0) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::kToggleErrorText);
    return;
  }
  m_session.AllowUDLR = !m_session.AllowUDLR;
}

}  // namespace padloom
