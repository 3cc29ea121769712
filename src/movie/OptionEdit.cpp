#include "movie/OptionEdit.h"

#include <array>
#include <cstdint>

#include "io/FileError.h"
#include "movie/SmvFormat.h"

namespace padloom {

OptionResult SetOption(Movie& movie, bool allow, const std::string& step) {
  OptionResult result;
  const MovieHeader& header = movie.header();
  if (header.AllowUDLR() == allow) {
    result.kind = OptionResult::Kind::kUnchanged;
    return result;
  }
  // Bit 2 is clear when it is to be set and set when it is to be cleared, so adding or taking 4
  // changes it alone and stays within a byte.
  const std::array<std::uint8_t, 1> old_byte{header.option};
  const std::array<std::uint8_t, 1> new_byte{static_cast<std::uint8_t>(
      allow ? header.option + smv::kAllowUdlrBit : header.option - smv::kAllowUdlrBit)};
  MovieWriter::Command command(movie.writer(), step);
  if (command.error() != 0) {
    result.kind = command.error() == io::kPermissionDenied ? OptionResult::Kind::kLocked
                                                           : OptionResult::Kind::kFailed;
    result.error = command.error();
    return result;
  }
  int error = movie.writer().Replace(smv::PositionOf(smv::kOptionOffset), old_byte, new_byte);
  if (error == 0) {
    movie.NoteOption(new_byte[0]);
  }
  if (const int synced = command.Finish(); error == 0) {
    error = synced;
  }
  if (error != 0) {
    result.kind = OptionResult::Kind::kFailed;
    result.error = error;
  } else if (!movie.StillAtItsPath()) {
    result.kind = OptionResult::Kind::kReplaced;
  }
  return result;
}

}  // namespace padloom
