#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The rules of the author's line as Padloom writes it into a movie's metadata.
namespace padloom {

// The most characters an author's line may have: far more than any recorder writes, and few
// enough (2000 UTF-16 units at most) that a reader of the metadata always reads the line whole.
inline constexpr std::size_t kMaxAuthorCharacters = 1000;

// A typed author's line as it is to be stored, or why it cannot be.
struct AuthorLine {
  std::u16string units;  // the line in UTF-16, without its trailing blanks
  std::string problem;   // empty when the line can be written; else why not, in the user's words
  bool ok() const { return problem.empty(); }
};

// Reads `utf8`, a line as typed. Refused: bytes that are not UTF-8, a control character (U+0000
// to U+001F, U+007F to U+009F: a NUL would end the line where it stands, a line break would break
// it) and more than kMaxAuthorCharacters characters. Trailing blanks are left out: the stored line
// is padded with blanks, so they would read back as padding anyway.
AuthorLine ParseAuthorLine(std::string_view utf8);

// The bytes that store a line, and where they go.
struct AuthorBytes {
  // True: `bytes` go at the metadata's start, over the bytes already there. False: the line needs
  // more room than the metadata has, and `bytes` are the whole new metadata.
  bool in_place = true;
  std::vector<std::uint8_t> bytes;
};

// How the line of UTF-16 `units` is stored in metadata of `space` bytes whose first bytes are
// `present` (the whole space, or its first kMetadataReadLimit bytes when it is longer),
// reproducing what recorders leave:
// - A recorder writes the line in UTF-16LE, padded with blanks to 32 units when shorter, and
//   gives the metadata exactly the room that takes, with no NUL.
// - The line goes in place when its units fit the space's whole units (an odd last byte is none).
//   It is padded with blanks to 32 units, or to the space's end when that comes first. Room left
//   after that is filled as the movie fills it now: when the space holds a NUL unit (the line ends
//   there, as in a movie whose metadata outgrew its line, with older bytes after the NUL), the new
//   line ends with a NUL too and every byte after it is left as it is; otherwise the line fills
//   its space with blanks, and so does the new one, to the space's end. A space longer than a
//   reader reads of it (kMetadataReadLimit) is always ended with a NUL after the padding, so that
//   no more than that is ever read or written.
// - A line that does not fit becomes new metadata as a recorder writes it: the line padded with
//   blanks to 32 units, longer lines their own length.
AuthorBytes AuthorBytesFor(const std::u16string& units, std::span<const std::uint8_t> present,
                           std::int64_t space);

// The line of `units` as UTF-16LE bytes, padded with blanks to `padded` units when shorter.
std::vector<std::uint8_t> PaddedLine(const std::u16string& units, std::size_t padded);

}  // namespace padloom
