#pragma once

#include <string>

#include "movie/Movie.h"

namespace padloom {

// What setting the Left+Right/Up+Down option did.
struct OptionResult {
  enum class Kind {
    kWritten,    // the option byte now holds the asked state
    kUnchanged,  // it held it already; nothing was written
    kLocked,     // another Padloom went on writing the movie; nothing was written
    kFailed,     // the write, or making it durable, failed with `error`
    kReplaced,   // the path named another file, or none, once the byte was written
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  bool ok() const { return kind == Kind::kWritten || kind == Kind::kUnchanged; }
};

// The steps of the history that write the option: at Open, and from its menu item.
inline constexpr const char* kAllowOptionStep = "Allow U+D/L+R";
inline constexpr const char* kToggleOptionStep = "Toggle U+D/L+R";

// Sets bit 2 of `movie`'s option byte to `allow`, every other bit kept, as one command named
// `step` of the movie's writer (holding its lock, ending durable). Works on the option byte as the
// movie's last check read it.
OptionResult SetOption(Movie& movie, bool allow, const std::string& step = kToggleOptionStep);

}  // namespace padloom
