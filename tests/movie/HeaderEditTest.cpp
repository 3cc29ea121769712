// Edits of the author's line and the rerecord count, on copies of the recorded movies and on built
// movies of versions 1, 4 and 5: what moves and what stays, read by the fixtures' own layout, and
// Undo and Redo byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "HistoryFixture.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/HeaderCommands.h"
#include "movie/HeaderEdit.h"
#include "movie/MovieProperties.h"
#include "support/RealMovies.h"
#include "support/Utf16Bytes.h"

namespace padloom::testing {
namespace {

// Where a movie file keeps its parts, by its own header and the fixtures' layout.
struct Parts {
  std::size_t header = 0;     // the header's size: 32, or 64 for versions 4 and 5
  std::size_t savestate = 0;  // the savestate offset
  std::size_t data = 0;       // the controller data offset
  bool rom = false;           // the sync flags announce the 30 bytes of ROM information
  std::size_t MetadataEnd() const { return savestate - (rom ? 30 : 0); }
  std::size_t Space() const { return MetadataEnd() - header; }
};

Parts PartsOf(const Bytes& file) {
  Parts parts;
  const std::uint32_t version = GetLe(file, smv_at::kVersion, 4);
  parts.header = version == 4 || version == 5 ? smv_at::kExtendedHeaderSize : smv_at::kHeaderSize;
  parts.savestate = GetLe(file, smv_at::kSavestate, 4);
  parts.data = GetLe(file, smv_at::kDataOffset, 4);
  parts.rom = (file.at(smv_at::kOption) & 0x40) != 0;
  return parts;
}

Bytes Span(const Bytes& file, std::size_t from, std::size_t to) {
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(from),
               file.begin() + static_cast<std::ptrdiff_t>(to));
}

Bytes Join(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The 30 bytes of ROM information: three zeros, a CRC32, a name padded with NULs.
Bytes RomBytes(std::uint32_t crc, const std::string& name) {
  Bytes bytes(30, 0);
  PutLe(bytes, 3, crc, 4);
  std::copy(name.begin(), name.end(), bytes.begin() + 7);
  return bytes;
}

// A movie whose metadata holds `line` (the whole space), with ROM information when `rom`, then
// 40 bytes of savestate and the controller data; every other byte a pattern no field gives.
SmvBuilder Built(SmvBuilder movie, std::size_t header, const Bytes& line, bool rom) {
  Bytes savestate(40);
  for (std::size_t at = 0; at < savestate.size(); ++at) {
    savestate[at] = static_cast<std::uint8_t>(0x1F + 3 * at);
  }
  const Bytes after = Join(rom ? RomBytes(0x12345678, "PADLOOM TEST") : Bytes{}, savestate);
  const auto savestate_at = static_cast<std::uint32_t>(header + line.size() + (rom ? 30 : 0));
  return movie.Fill(SmvFill::kNoise)
      .Option(rom ? 0x45 : 0x05)
      .Metadata(Join(line, after))
      .SavestateOffset(savestate_at)
      .DataOffset(savestate_at + 40);
}

struct Source {
  std::string name;
  Bytes bytes;
};

std::vector<Source> Sources() {
  std::vector<Source> movies;
  for (const RealMovie& real : RealMovies()) {
    movies.push_back({real.Name(), real.bytes});
  }
  movies.push_back({"built v1: a short line padded to 32, ROM information",
                    Built(SmvBuilder().Version(1).Mask(0x03).FrameCount(50), 32,
                          Utf16(u"ab" + std::u16string(30, u' ')), true)
                        .Build()});
  movies.push_back(
      {"built v4: a line of 40 filling its room",
       Built(SmvBuilder().Version(4).Mask(0x01).FrameCount(70).SampleCount(70).Ports(1, 1), 64,
             Utf16(std::u16string(40, u'w')), false)
           .Build()});
  movies.push_back(
      {"built v5: blanks, a NUL and older bytes, ROM information",
       Built(SmvBuilder().Version(5).Mask(0x03).FrameCount(30).SampleCount(30).Ports(1, 1), 64,
             Join(Utf16(std::u16string(32, u' ') + u'\0'), Bytes(60, 0x5F)), true)
           .Build()});
  return movies;
}

// One edit of a movie, worked out from what it holds.
struct Edit {
  std::string name;
  std::optional<std::string> author;  // UTF-8
  std::optional<std::string> rerecords;
};

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

std::vector<Edit> EditsFor(const MovieProperties& properties) {
  const std::string author = properties.author.value_or("");
  const auto room = static_cast<std::size_t>(properties.author_space / 2);
  std::vector<Edit> edits;
  if (author.size() >= 2) {
    edits.push_back({"shorter", author.substr(0, author.size() / 2), {}});
  }
  edits.push_back({"the same length", std::string(author.size(), 'Q'), {}});
  if (author.size() + 4 <= room) {
    edits.push_back({"longer, in its room", author + " ABC", {}});
  }
  edits.push_back({"longer than its room", "L" + std::string(room + 4, 'o') + "ng", {}});
  edits.push_back({"non-ASCII with a surrogate pair",
                   "M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
                   {}});
  edits.push_back(
      {"surrogate pairs beyond its room", Repeat("\xF0\x9F\x98\x80", room / 2 + 3), {}});
  edits.push_back({"empty", "", {}});
  edits.push_back({"rerecord count 0", {}, "0"});
  edits.push_back({"rerecord count 4294967295", {}, "4294967295"});
  edits.push_back({"rerecord count one more", {}, std::to_string(properties.rerecord_count + 1)});
  edits.push_back({"both", "gocha & co.", "12345"});
  return edits;
}

// Every field of the file at `path`, read on a channel of its own.
MovieProperties PropertiesAt(const std::string& path) {
  io::OsFileSystem posix;
  io::FileChannels channels(posix);
  EXPECT_EQ(channels.OpenForReading(1, path), 0);
  const HeaderReading header = ReadMovieHeader(channels, 1);
  EXPECT_TRUE(header.ok()) << header.text;
  const PropertiesReading reading = ReadMovieProperties(channels, 1, header.header);
  EXPECT_TRUE(reading.ok());
  EXPECT_EQ(channels.Close(1), 0);
  return reading.properties;
}

// The UTF-16 units of the UTF-8 `typed`, without trailing blanks: the line as it is stored.
std::u16string AuthorLineUnits(const std::string& typed) {
  std::u16string units;
  for (std::size_t at = 0; at < typed.size();) {
    const auto lead = static_cast<unsigned char>(typed[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t next = 1; next < length; ++next) {
      value = (value << 6) | (static_cast<unsigned char>(typed[at + next]) & 0x3F);
    }
    if (value >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(value));
    }
    at += length;
  }
  while (!units.empty() && units.back() == u' ') {
    units.pop_back();
  }
  return units;
}

// What the author's line reads as once `typed` is written: without its trailing blanks.
std::string ReadBack(const std::string& typed) {
  const std::size_t kept = typed.find_last_not_of(' ');
  return kept == std::string::npos ? std::string() : typed.substr(0, kept + 1);
}

using HeaderEditTest = HistoryFixture;

TEST_F(HeaderEditTest, EveryEditMovesOnlyWhatItMustAndUndoAndRedoGiveTheFilesBack) {
  for (const Source& source : Sources()) {
    const Parts before = PartsOf(source.bytes);
    const MovieProperties original = PropertiesAt(Write(source.bytes));
    for (const Edit& edit : EditsFor(original)) {
      SCOPED_TRACE(source.name + ": " + edit.name);
      path = Write(source.bytes);
      Open(path, (source.bytes[smv_at::kOption] & 0x04) == 0, false);
      ASSERT_TRUE(movie.open());

      HeaderEntries entries;
      ASSERT_TRUE(ReadHeaderEntries(prompts, edit.author, edit.rerecords, &entries));
      const HeaderApplied applied = ApplyHeaderEntries(commands, prompts, entries);
      ASSERT_TRUE(applied.ok);
      const Bytes edited = File();
      const Parts after = PartsOf(edited);
      const auto delta =
          static_cast<std::int64_t>(edited.size()) - static_cast<std::int64_t>(source.bytes.size());
      const bool rewritten = applied.author && applied.author->rewritten;
      EXPECT_EQ(rewritten, delta != 0) << "only a rewrite changes the file's length";
      EXPECT_GE(delta, 0) << "a rewrite only ever makes room";

      // The offsets agree with the file: both moved by the length the metadata grew.
      EXPECT_EQ(
          static_cast<std::int64_t>(after.savestate) - static_cast<std::int64_t>(before.savestate),
          delta);
      EXPECT_EQ(static_cast<std::int64_t>(after.data) - static_cast<std::int64_t>(before.data),
                delta);
      EXPECT_EQ(movie.layout().ControllerOffset, static_cast<std::int64_t>(after.data) + 1)
          << "the open movie is the file with its name";
      // The ROM information, the savestate and the controller data are the same bytes.
      EXPECT_EQ(Span(edited, after.MetadataEnd(), after.savestate),
                Span(source.bytes, before.MetadataEnd(), before.savestate))
          << "the ROM information";
      EXPECT_EQ(Span(edited, after.savestate, after.data),
                Span(source.bytes, before.savestate, before.data))
          << "the savestate";
      EXPECT_EQ(Span(edited, after.data, edited.size()),
                Span(source.bytes, before.data, source.bytes.size()))
          << "the controller data";
      // The header is as it was but for the fields the edit writes and the offsets.
      Bytes header = Span(source.bytes, 0, before.header);
      if (edit.rerecords) {
        PutLe(header, smv_at::kRerecords, static_cast<std::uint32_t>(std::stoull(*edit.rerecords)),
              4);
      }
      PutLe(header, smv_at::kSavestate, static_cast<std::uint32_t>(after.savestate), 4);
      PutLe(header, smv_at::kDataOffset, static_cast<std::uint32_t>(after.data), 4);
      EXPECT_TRUE(SameImage(header, Span(edited, 0, after.header))) << "the header";

      // The new fields read back, the others as they were.
      const MovieProperties now = PropertiesAt(path);
      EXPECT_EQ(now.author, edit.author ? ReadBack(*edit.author) : original.author);
      EXPECT_EQ(now.rerecord_count,
                edit.rerecords ? std::stoull(*edit.rerecords) : original.rerecord_count);
      EXPECT_EQ(now.rom, original.rom);
      EXPECT_EQ(now.identifier, original.identifier);
      const Bytes metadata = Span(edited, after.header, after.MetadataEnd());
      if (!edit.author) {
        EXPECT_EQ(metadata, Span(source.bytes, before.header, before.MetadataEnd()));
      } else if (rewritten) {
        // As a recorder writes it: the line padded with blanks to 32 units, no NUL.
        std::u16string line = AuthorLineUnits(*edit.author);
        line.resize(std::max<std::size_t>(line.size(), 32), u' ');
        EXPECT_EQ(metadata, Utf16(line));
      } else {
        const Bytes line = Utf16(AuthorLineUnits(*edit.author));
        EXPECT_EQ(Span(metadata, 0, line.size()), line) << "the line leads the metadata";
        EXPECT_EQ(now.author_space, original.author_space) << "in place, the room stays";
      }

      // Undo gives the file back as it was, Redo the edit.
      const bool wrote = edited != source.bytes;
      EXPECT_EQ(history->CanUndo(), wrote);
      while (history->CanUndo()) {
        history->Undo();
      }
      EXPECT_TRUE(SameImage(source.bytes, File())) << "after Undo";
      EXPECT_EQ(movie.layout().ControllerOffset, static_cast<std::int64_t>(before.data) + 1);
      while (history->CanRedo()) {
        history->Redo();
      }
      EXPECT_TRUE(SameImage(edited, File())) << "after Redo";
      EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"movie.smv"})
          << "no other file is left beside the movie";
      commands.Close();
    }
  }
}

}  // namespace
}  // namespace padloom::testing
