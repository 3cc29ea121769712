// Every field of a built movie's header and metadata as ReadMovieProperties reads it, among them
// the damaged offsets that must leave the metadata's values absent.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "movie/MovieProperties.h"
#include "support/FaultyFileSystem.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

namespace padloom {

// Failures name the ROM information by its values.
void PrintTo(const RomInfo& rom, std::ostream* out) {
  *out << "CRC32 " << std::hex << rom.crc32 << std::dec << ", name \"" << rom.name << "\"";
}

namespace testing {
namespace {

// The tests open a single file at a time, so one channel number serves the whole file.
constexpr int kChannel = 1;

// The 30 bytes of ROM information: three zeros, the CRC32, the name padded with NULs to 23.
Bytes RomBytes(std::uint32_t crc, const std::string& name) {
  Bytes bytes(30, 0);
  PutLe(bytes, 3, crc, 4);
  // The name starts at byte 7 and gets at most 23 characters, which ends it at byte 29. A longer
  // name is cut here so that it cannot run past the vector; a shorter one leaves the zeros behind
  // it as its padding.
  for (std::size_t i = 0; i < name.size() && i < 23; ++i) {
    bytes[7 + i] = static_cast<std::uint8_t>(name[i]);
  }
  return bytes;
}

// Takes `first` by value, so the caller's bytes stay as they were and kRomBytes can follow many
// different author lines.
Bytes Join(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The file's metadata, then its savestate offset: `metadata` ends where the savestate begins.
SmvBuilder WithMetadata(SmvBuilder movie, const Bytes& metadata, std::size_t header_size) {
  // The header takes 32 bytes in version 1 and 64 in versions 4 and 5. For the wide author below,
  // 32 bytes of header, 24 of text and 30 of ROM information put the savestate at 86 and the
  // controller data at 102.
  const auto savestate = static_cast<std::uint32_t>(header_size + metadata.size());
  // Sixteen bytes of savestate before the controller data.
  return movie.Fill(SmvFill::kZeros)
      .Metadata(metadata)
      .SavestateOffset(savestate)
      .DataOffset(savestate + 16);
}

// An `author` without a value means that the metadata has no usable place; an empty string means
// that the place is there but holds no text. `space` is the author line's room in bytes, not
// counting the 30 bytes of ROM information.
struct Expected {
  std::optional<std::string> author;
  std::int64_t space = 0;
  std::optional<RomInfo> rom;
};

struct Row {
  const char* name;
  SmvBuilder movie;
  Expected expected;
};

// GoogleTest finds this overload through the argument's namespace when PrintToString is given a
// Row; without it the trace would show the row's raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

// Reads the properties of `bytes`, written as a file, as padloom-cli info does after its open.
struct Reading {
  HeaderReading header;
  PropertiesReading properties;
};
// The header must be read first, because ReadMovieProperties takes it as an argument and works on
// the same open channel. With `faulty` given, the channels run on that file system instead of the
// real one. The checks are EXPECT and not ASSERT, since ASSERT returns without a value and would
// not compile here.
Reading ReadOf(const Bytes& bytes, io::FileSystem* faulty = nullptr) {
  TempDir dir;
  const std::string path = dir.File("movie.smv");
  WriteFileBytes(path, bytes);
  io::OsFileSystem posix;
  io::FileChannels channels(faulty != nullptr ? *faulty : posix);
  Reading reading;
  EXPECT_EQ(channels.OpenForReading(kChannel, path), 0);
  reading.header = ReadMovieHeader(channels, kChannel);
  EXPECT_TRUE(reading.header.ok()) << reading.header.text;
  reading.properties = ReadMovieProperties(channels, kChannel, reading.header.header);
  EXPECT_EQ(channels.Close(kChannel), 0);
  EXPECT_EQ(ReadFileBytes(path), bytes) << "reading writes nothing";
  return reading;
}

// Must stay above kRomBytes, which is built from it: objects in one source file are initialized in
// the order of their definitions.
const RomInfo kRom{0xD343B398, "DORAEMON2 TOYSLAND"};
const Bytes kRomBytes = RomBytes(kRom.crc32, kRom.name);
constexpr std::uint8_t kRomFlag = 0x41;  // sync flags valid, ROM information present

// The rows copy these constants before they set more on them, so no row's offsets or options reach
// another.
const SmvBuilder kV1 = SmvBuilder().Version(1);
const SmvBuilder kV4 = SmvBuilder().Version(4).SampleCount(20).Ports(1, 1);
const SmvBuilder kV5 = SmvBuilder().Version(5).SampleCount(20).Ports(1, 1);

TEST(MovieProperties, TheMetadataOfBuiltMoviesOfEachVersion) {
  // Eleven characters but twelve UTF-16 units, as the last one needs a surrogate pair. The room is
  // counted in units, 2 * 12 = 24 bytes, and not in characters or UTF-8 bytes.
  const std::u16string kWide = u"M\u00fcller \u65e5\u672c \U0001F600";
  const std::string kWideUtf8 = "M\u00fcller \u65e5\u672c \U0001F600";
  // 2500 units are 5000 bytes. The author is cut to the 2048 units that 4096 bytes hold, while
  // author_space still tells the full 5000.
  Bytes long_line = Utf16(std::u16string(2500, u'y'));
  // 2047 units, then a pair whose low half lies past the 4096 bytes read.
  Bytes cut_pair = Utf16(std::u16string(2047, u'z') + u"\U0001F600" + std::u16string(10, u'z'));
  // The text ends at the first NUL and then loses its trailing blanks, so "ab c" keeps its inner
  // blank and older bytes after a NUL never show. The room is the savestate offset less the
  // header, and less 30 more when bit 0x40 of the option byte announces ROM information: 0x41,
  // 0x57 and 0xFF have that bit, 0x01 does not. A lone surrogate within the line becomes U+FFFD,
  // but a high half left at the end of the 4096 bytes is dropped, which leaves 2047 z's.
  const Row rows[] = {
      {"v1 without metadata: the savestate right after the header",
       SmvBuilder(kV1).DataOffset(32),
       {"", 0, std::nullopt}},
      {"v4 without metadata, with ROM information",
       WithMetadata(SmvBuilder(kV4).Option(kRomFlag), kRomBytes, 64),
       {"", 0, kRom}},
      {"v5 metadata without ROM information",
       WithMetadata(SmvBuilder(kV5).Option(0x01), Utf16(u"gocha" + std::u16string(27, u' ')), 64),
       {"gocha", 64, std::nullopt}},
      {"v1 non-ASCII author with a surrogate pair, and ROM information",
       WithMetadata(SmvBuilder(kV1).Option(0x57), Join(Utf16(kWide), kRomBytes), 32),
       {kWideUtf8, 2 * static_cast<std::int64_t>(kWide.size()), kRom}},
      {"v4 padded with blanks, then NULs",
       WithMetadata(SmvBuilder(kV4).Option(kRomFlag),
                    Join(Utf16(std::u16string(u"ab c  ") + u'\0' + u'\0'), kRomBytes), 64),
       {"ab c", 16, kRom}},
      {"v5 padded with NULs, then blanks",
       WithMetadata(SmvBuilder(kV5), Utf16(std::u16string(u"ab") + u'\0' + u"   "), 64),
       {"ab", 12, std::nullopt}},
      {"v1 older bytes after the NUL, as a player of the movie leaves them",
       WithMetadata(SmvBuilder(kV1).Option(kRomFlag),
                    Join(Utf16(std::u16string(u"  ") + u'\0' + u"\xC600\x35F0xyz"), kRomBytes), 32),
       {"", 16, kRom}},
      {"v5 lone surrogates",
       WithMetadata(SmvBuilder(kV5),
                    Utf16(u"a\xD800"
                          u"b\xDC00"),
                    64),
       {"a\uFFFDb\uFFFD", 8, std::nullopt}},
      {"v1 an odd length: the last byte is no unit",
       WithMetadata(SmvBuilder(kV1), Bytes{'a', 0, 'b', 0, 'c', 0, 'd'}, 32),
       {"abc", 7, std::nullopt}},
      {"v4 an odd length before the ROM information",
       WithMetadata(SmvBuilder(kV4).Option(kRomFlag), Join(Bytes{'a', 0, 'b'}, kRomBytes), 64),
       {"a", 3, kRom}},
      {"v1 longer than the read: cut at 4096 bytes",
       WithMetadata(SmvBuilder(kV1), long_line, 32),
       {std::string(2048, 'y'), 5000, std::nullopt}},
      {"v4 a surrogate pair across the end of the read",
       WithMetadata(SmvBuilder(kV4), cut_pair, 64),
       {std::string(2047, 'z'), static_cast<std::int64_t>(cut_pair.size()), std::nullopt}},
      {"v1 ROM information with exactly its room",
       SmvBuilder(kV1)
           .Fill(SmvFill::kZeros)
           .Option(kRomFlag)
           .Metadata(kRomBytes)
           .SavestateOffset(62)
           .DataOffset(62),
       {"", 0, kRom}},
      {"v1 savestate at the data offset",
       SmvBuilder(kV1)
           .Fill(SmvFill::kZeros)
           .Metadata(Utf16(u"me"))
           .SavestateOffset(36)
           .DataOffset(36),
       {"me", 4, std::nullopt}},
      {"v1 a recorder's fill: x up to the data", SmvBuilder(kV1), {"xxxxxxxx", 16, std::nullopt}},

      // Damaged offsets: no place for the metadata, so no value of it.
      {"v1 savestate offset inside the header",
       SmvBuilder(kV1).Fill(SmvFill::kNoise).SavestateOffset(20).DataOffset(64),
       {std::nullopt, 0, std::nullopt}},
      {"v4 savestate offset at version 1's header end",
       SmvBuilder(kV4).Fill(SmvFill::kNoise).SavestateOffset(32).DataOffset(96),
       {std::nullopt, 0, std::nullopt}},
      {"v5 savestate offset 0",
       SmvBuilder(kV5).SavestateOffset(0).DataOffset(96),
       {std::nullopt, 0, std::nullopt}},
      {"v1 savestate offset past the file's end",
       SmvBuilder(kV1).SavestateOffset(0xFFFFFFFF).DataOffset(64),
       {std::nullopt, 0, std::nullopt}},
      {"v4 savestate offset after the data offset",
       SmvBuilder(kV4).SavestateOffset(98).DataOffset(96),
       {std::nullopt, 0, std::nullopt}},
      {"v1 ROM information announced, one byte short of room",
       SmvBuilder(kV1).Option(kRomFlag).SavestateOffset(61).DataOffset(64),
       {std::nullopt, 0, std::nullopt}},
      {"v5 ROM information announced, savestate right after the header",
       SmvBuilder(kV5).Option(0xFF).SavestateOffset(64).DataOffset(64),
       {std::nullopt, 0, std::nullopt}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row));
    const Bytes bytes = row.movie.Build();
    const Reading reading = ReadOf(bytes);
    // A damaged offset is not a read error: the result is ok, with author and ROM information
    // absent and a space of 0. Where ROM information is announced, a savestate at 62 leaves just
    // the 30 bytes it needs after a 32-byte header; 61 leaves 29, and then the author is absent
    // too. The savestate may lie at the data offset, as 36 does, but not beyond it, as 98 does
    // with data at 96.
    ASSERT_TRUE(reading.properties.ok()) << reading.properties.error;
    const MovieProperties& properties = reading.properties.properties;
    EXPECT_EQ(properties.author, row.expected.author);
    EXPECT_EQ(properties.author_space, row.expected.space);
    EXPECT_EQ(properties.rom, row.expected.rom);
    // The fixed fields, by the builder's own layout.
    EXPECT_EQ(properties.header, reading.header.header) << "the header as the open read it";
    EXPECT_EQ(properties.signature, 0x1A564D53u);
    EXPECT_EQ(properties.identifier, GetLe(bytes, smv_at::kIdentity, 4));
    EXPECT_EQ(properties.rerecord_count, GetLe(bytes, smv_at::kRerecords, 4));
    EXPECT_EQ(properties.start_flags, bytes[smv_at::kStartFlags]);
    EXPECT_EQ(properties.extra_sync_flags, bytes[smv_at::kStartFlags + 1]);
    EXPECT_EQ(properties.savestate_offset, GetLe(bytes, smv_at::kSavestate, 4));
    EXPECT_EQ(properties.SyncFlags(), bytes[smv_at::kOption]);
    const bool extended = GetLe(bytes, smv_at::kVersion, 4) != 1;
    for (std::size_t port = 0; port < 2; ++port) {
      for (std::size_t id = 0; id < 4; ++id) {
        // Each port has four ids in a row, so id 2 of the second port lies at kPortIds + 4 * 1 +
        // 2, six bytes in.
        EXPECT_EQ(properties.port_ids[port][id],
                  extended ? bytes[smv_at::kPortIds + 4 * port + id] : 0)
            << "version 1 has no ports: its metadata lies there";
      }
    }
  }
}

TEST(MovieProperties, TheFixedFieldsAndTheirFlags) {
  // Bit 0x01 means a start from power-on and bit 0x02 means PAL. The last row sets all eight bits,
  // to show that the other six change neither answer.
  const struct {
    const char* name;
    std::uint8_t start_flags;
    bool power_on;
    bool pal;
  } rows[] = {
      {"from the savestate, NTSC", 0x00, false, false},
      {"from power-on, NTSC", 0x01, true, false},
      {"from the savestate, PAL", 0x02, false, true},
      {"from power-on, PAL, other bits set", 0xFF, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes bytes = SmvBuilder(kV5)
                            .Identity(1238589296)
                            .RerecordCount(0xFFFFFFFE)
                            .StartFlags(row.start_flags)
                            .PortIds({0, 0xFF, 0xFF, 0xFF}, {1, 0xFF, 0xFF, 0xFF})
                            .Build();
    const MovieProperties properties = ReadOf(bytes).properties.properties;
    EXPECT_EQ(properties.identifier, 1238589296u);
    EXPECT_EQ(properties.rerecord_count, 0xFFFFFFFEu);
    EXPECT_EQ(properties.StartsFromPowerOn(), row.power_on);
    EXPECT_EQ(properties.IsPal(), row.pal);
    EXPECT_EQ(properties.port_ids[1][0], 1);
    EXPECT_EQ(properties.port_ids[1][1], 0xFF);
  }
}

// The header is read while the file is whole, and the file is shortened under the open channel
// afterwards. ReadMovieProperties therefore gets offsets that were right once, and has to hold
// them against the file as it is now.
TEST(MovieProperties, AFileCutAfterItsHeaderWasReadIsReadSafely) {
  TempDir dir;
  const std::string path = dir.File("movie.smv");
  const Bytes bytes =
      WithMetadata(SmvBuilder(kV1).Option(kRomFlag), Join(Utf16(u"abc"), kRomBytes), 32).Build();
  io::OsFileSystem posix;
  io::FileChannels channels(posix);
  // The savestate offset is 32 + 6 + 30 = 68, so both cuts fall before it. 40 leaves the 32-byte
  // header whole; 20 cuts into it.
  for (const std::size_t cut : {std::size_t{40}, std::size_t{20}}) {
    SCOPED_TRACE(cut);
    // Writes the whole file again, since the turn before left it short and the header has to read
    // well first.
    WriteFileBytes(path, bytes);
    ASSERT_EQ(channels.OpenForReading(kChannel, path), 0);
    const HeaderReading header = ReadMovieHeader(channels, kChannel);
    ASSERT_TRUE(header.ok());
    Bytes shorter = bytes;
    shorter.resize(cut);
    WriteFileBytes(path, shorter);
    ASSERT_EQ(channels.Refresh(kChannel), 0);
    const PropertiesReading reading = ReadMovieProperties(channels, kChannel, header.header);
    // A cut header is an error, because the fixed fields cannot be read. A cut behind the header
    // only takes away the metadata's values, as a damaged offset does.
    if (cut < 32) {
      EXPECT_EQ(reading.error, io::kInputPastEnd) << "the header itself is cut";
    } else {
      ASSERT_TRUE(reading.ok());
      EXPECT_EQ(reading.properties.author, std::nullopt) << "the savestate now lies past the end";
      EXPECT_EQ(reading.properties.author_space, 0);
      EXPECT_EQ(reading.properties.rom, std::nullopt);
    }
    EXPECT_EQ(channels.Close(kChannel), 0);
    EXPECT_EQ(ReadFileBytes(path), shorter) << "reading writes nothing";
  }
}

TEST(MovieProperties, AFailedReadIsTheReadsError) {
  // The ROM information far past the block that the header's read brings in, so that reading it
  // is a call of its own.
  Bytes metadata = Utf16(std::u16string(40'000, u' '));
  metadata = Join(metadata, kRomBytes);
  // 80,000 bytes of blanks put the ROM information at 80,032 and the savestate at 80,062.
  const Bytes bytes = WithMetadata(SmvBuilder(kV1).Option(kRomFlag), metadata, 32).Build();
  const struct {
    const char* name;
    FsOp op;
    int nth;
  } rows[] = {
      {"the size", FsOp::kSize, 2},
      {"the ROM information", FsOp::kRead, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    io::OsFileSystem posix;
    FaultyFileSystem files(posix);
    // The first call of each kind has to succeed, because ReadOf expects the open and the header's
    // read to go well; the second one falls within ReadMovieProperties. The EIO given here must
    // come back as kDeviceIo.
    files.FailNth(row.op, row.nth, EIO);
    const Reading reading = ReadOf(bytes, &files);
    EXPECT_EQ(reading.properties.error, io::kDeviceIo);
  }
  // The control for the rows above. A line of nothing but blanks is an empty author, not an absent
  // one, and its room is 2 * 40,000 bytes although only the first 4096 are read for the text.
  const MovieProperties whole = ReadOf(bytes).properties.properties;
  EXPECT_EQ(whole.rom, kRom) << "without a fault the same file reads whole";
  EXPECT_EQ(whole.author, "");
  EXPECT_EQ(whole.author_space, 80'000);
}

}  // namespace
}  // namespace testing
}  // namespace padloom
