#pragma once

namespace padloom::io {

// The program's file channels, each written once here and each held by one kind of user only, so
// that no command can find another's file on its channel.
inline constexpr int kMovieChannel = 1;  // the open movie, from Open until Close
inline constexpr int kLoadChannel = 2;   // a pattern file being loaded
inline constexpr int kSaveChannel = 3;   // a pattern file being saved
inline constexpr int kGlyphChannel = 4;  // a glyph file being read by text composition
inline constexpr int kCopyChannel = 5;   // the new movie while a conversion writes it
// The other movie while a comparison reads it, for reading only.
inline constexpr int kCompareChannel = 6;
inline constexpr int kRewriteChannel = 7;  // the open movie written anew, to take its name
// The other movie whose frames a splice reads, for reading only.
inline constexpr int kSpliceChannel = 8;

}  // namespace padloom::io
