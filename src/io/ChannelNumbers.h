#pragma once

namespace padloom::io {

// The program's file channels, each written once here.
inline constexpr int kMovieChannel = 1;  // the open movie, from Open until Close
inline constexpr int kLoadChannel = 2;   // a pattern or glyph file being read
inline constexpr int kCopyChannel = 2;   // the new movie while a conversion writes it
inline constexpr int kSaveChannel = 3;   // a pattern file being saved

}  // namespace padloom::io
