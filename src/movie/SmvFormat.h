#pragma once

#include <cstdint>

// The bytes of an SNES9x movie (".smv") that the program reads or writes. Offsets are 0-based;
// the program addresses files by 1-based position (offset + 1). All values are little-endian.
namespace padloom::smv {

// The signature "SMV" followed by 0x1A, read as one little-endian 32-bit value.
inline constexpr std::uint32_t kSignature = 0x1A564D53;

inline constexpr std::int64_t kSignatureOffset = 0;                   // 4 bytes: the signature
inline constexpr std::int64_t kVersionOffset = kSignatureOffset + 4;  // 32-bit: 1, 4 or 5
inline constexpr std::int64_t kRecordTimeOffset =
    kVersionOffset + 4;  // 32-bit: the movie's identity
inline constexpr std::int64_t kRerecordOffset = kRecordTimeOffset + 4;  // 32-bit: rerecord count
inline constexpr std::int64_t kFrameCountOffset =
    kRerecordOffset + 4;                                            // 32-bit signed: frame count
inline constexpr std::int64_t kMaskOffset = kFrameCountOffset + 4;  // 8-bit: controller mask
inline constexpr std::int64_t kStartFlagsOffset = kMaskOffset + 1;  // 8-bit: how the movie starts
inline constexpr std::int64_t kReservedOffset = kStartFlagsOffset + 1;  // 8-bit: written as 0
inline constexpr std::int64_t kOptionOffset = kReservedOffset + 1;      // 8-bit: option byte
inline constexpr std::int64_t kSavestateOffsetOffset =
    kOptionOffset + 1;  // 32-bit: savestate offset
inline constexpr std::int64_t kDataOffsetOffset =
    kSavestateOffsetOffset + 4;                                         // 32-bit: data offset
inline constexpr std::int64_t kBaseHeaderSize = kDataOffsetOffset + 4;  // version 1 ends here

// Versions 4 and 5 carry a longer header.
inline constexpr std::int64_t kSampleCountOffset = kBaseHeaderSize;      // 32-bit: samples stored
inline constexpr std::int64_t kPortTypeOffset = kSampleCountOffset + 4;  // 2 x 8-bit: port devices
inline constexpr std::int64_t kPortIdsOffset = kPortTypeOffset + 2;      // 2 x 4 x 8-bit signed IDs
inline constexpr std::int64_t kPortIdCount = 4;                          // controller IDs per port
inline constexpr std::int64_t kExtendedHeaderSize = 64;  // the fields above, then reserved bytes
static_assert(kPortIdsOffset + 2 * kPortIdCount <= kExtendedHeaderSize);

// Bit 0 of the start flags: the movie starts from a console reset, not from a savestate.
inline constexpr std::uint8_t kStartsFromReset = 0x01;
// Bit 1 of the start flags: the movie runs on a PAL console (50 frames a second), not NTSC (60).
inline constexpr std::uint8_t kPalBit = 0x02;

// The option byte holds the movie's sync flags; the program reads two of them.
inline constexpr std::uint8_t kAllowUdlrBit = 0x04;  // in the option byte
// Set: the ROM information (below) lies just before the savestate.
inline constexpr std::uint8_t kHasRomInfoBit = 0x40;  // in the option byte

// After the header comes the metadata, the author's line in UTF-16LE, then the ROM information
// when the option byte says so, then the savestate. The recorder pads the author's line with
// blanks to kAuthorPaddedUnits units and gives a longer line exactly its own length, with no NUL;
// a player of the movie may leave stale bytes after a NUL in the metadata.
inline constexpr std::int64_t kAuthorPaddedUnits = 32;
inline constexpr std::int64_t kAuthorUnitSize = 2;
inline constexpr char16_t kAuthorPadding = u' ';
inline constexpr std::int64_t kRomInfoSize = 30;  // ends at the savestate offset
inline constexpr std::int64_t kRomCrcOffset = 3;  // in it, after 3 bytes of zeros: 32-bit CRC32
inline constexpr std::int64_t kRomNameOffset = kRomCrcOffset + 4;  // in it: the ROM's name
// The name's bytes, in JIS X 0201 (ASCII and half-width katakana), padded with NULs.
inline constexpr std::int64_t kRomNameSize = kRomInfoSize - kRomNameOffset;
static_assert(kRomNameSize == 23);

// The header's fields that hold an offset into the file: the savestate's and the controller
// data's. Every other field of every version is a count, a time, flags or a device number (the
// sample count, the ports and their controller IDs, and the reserved bytes of versions 4 and 5),
// so a file whose bytes move keeps them as they are.
inline constexpr std::int64_t kPointerOffsets[] = {kSavestateOffsetOffset, kDataOffsetOffset};

inline constexpr int kControllerWordSize = 2;
// A sample whose every word is this is a console reset, not input.
inline constexpr std::uint16_t kResetWord = 0xFFFF;

// Device types of the version 4 and 5 port bytes.
enum PortType : std::uint8_t {
  kPortNone = 0,
  kPortJoypad = 1,
  kPortMouse = 2,
  kPortSuperScope = 3,
  kPortJustifier = 4,
  kPortMultitap = 5,
};

// The 1-based position of the field at 0-based `offset`.
constexpr std::int64_t PositionOf(std::int64_t offset) {
  return offset + 1;
}

// True for the versions whose header carries sample count and ports.
constexpr bool HasExtendedHeader(std::uint32_t version) {
  return version == 4 || version == 5;
}

// 1-based position of the word in `slot` (0-based among the present controllers) of `frame`, for
// controller data starting at 1-based `controller_offset`. 64-bit, so no header value overflows.
constexpr std::int64_t WordPosition(std::int64_t controller_offset, std::int64_t controller_count,
                                    std::int64_t frame, std::int64_t slot) {
  return controller_offset + kControllerWordSize * (frame * controller_count + slot);
}

}  // namespace padloom::smv
