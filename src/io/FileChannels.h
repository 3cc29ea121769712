#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/FileSystem.h"

namespace padloom::io {

// The value of a positioned read. `error` is 0 or a file error number; a read that reaches past the
// end of the file gives kInputPastEnd, with the missing bytes read as 0 in `value`.
struct ReadResult {
  std::uint32_t value = 0;
  int error = 0;
  // True when the value was read in full.
  bool ok() const { return error == 0; }
};

// The numbered file channels (1 to kMaxChannel) of the program. Positions are 1-based; values are
// little-endian. Every call returns 0 or a file error number.
//
// Each channel keeps one block of its file in memory, so a run of small reads and writes near each
// other costs one system call each way. A write-back writes exactly the bytes that were written,
// never the cached bytes between them. Spans of a block or more go straight to the system.
class FileChannels {
 public:
  static constexpr int kMaxChannel = 255;
  // The bytes of a file that a channel holds in memory, from a multiple of this size.
  static constexpr std::size_t kBlockSize = 64 * 1024;
  // How many bytes written to a file start its writeback (Wrote).
  static constexpr std::uint64_t kWritebackBytes = std::uint64_t{8} << 20;

  // `files` must outlive the channels.
  explicit FileChannels(FileSystem& files);
  // Writes back and closes every channel that is still open.
  ~FileChannels();
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  // Opens an existing, readable file for reading only (the existence test).
  [[nodiscard]] int OpenForReading(int channel, const std::string& path);
  // Opens `path` for reading and writing at byte positions, creating it when missing.
  [[nodiscard]] int Open(int channel, const std::string& path);
  // Opens the existing file `path` for reading and writing at byte positions; never creates one.
  [[nodiscard]] int OpenExisting(int channel, const std::string& path);
  // Opens `path` for reading and writing as an empty file, replacing what is there.
  [[nodiscard]] int CreateEmpty(int channel, const std::string& path);
  // Creates `path` for reading and writing; kFileAlreadyExists when the name is taken.
  [[nodiscard]] int CreateNew(int channel, const std::string& path);
  // True when `channel` is a channel number and a file is open on it.
  bool IsOpen(int channel) const;
  // Writes back what the channel holds and closes it; closing a closed channel does nothing.
  int Close(int channel);
  // Makes every earlier write on the channel reach the file.
  [[nodiscard]] int Flush(int channel);
  // Flushes, then makes the file durable.
  [[nodiscard]] int Sync(int channel);
  // Flushes and forgets every byte read so far, so that the next read sees the file as it is now.
  [[nodiscard]] int Refresh(int channel);

  // The length in bytes of the file on `channel`, after a flush.
  [[nodiscard]] int SizeOf(int channel, std::uint64_t* size);
  // The identity of the file open on `channel`, and of the file that `path` names now.
  [[nodiscard]] int IdentityOf(int channel, FileIdentity* identity);
  [[nodiscard]] int IdentityAt(const std::string& path, FileIdentity* identity);

  // Deletes the file `path`; renames `from` to `to`, replacing `to`; makes folder `path`'s names
  // durable.
  [[nodiscard]] int Remove(const std::string& path);
  [[nodiscard]] int Rename(const std::string& from, const std::string& to);
  [[nodiscard]] int SyncFolder(const std::string& path);

  // A value of 1, 2 or 4 bytes at 1-based `position`: kBadFileNumber on a closed channel,
  // kBadRecordNumber below position 1, kBadFileMode for a write on a channel opened for reading.
  [[nodiscard]] ReadResult Read8(int channel, std::int64_t position);
  [[nodiscard]] ReadResult Read16(int channel, std::int64_t position);
  [[nodiscard]] ReadResult Read32(int channel, std::int64_t position);
  [[nodiscard]] int Write8(int channel, std::int64_t position, std::uint8_t value);
  [[nodiscard]] int Write16(int channel, std::int64_t position, std::uint16_t value);
  [[nodiscard]] int Write32(int channel, std::int64_t position, std::uint32_t value);

  // Reads up to `buffer.size()` bytes at 1-based `position`; `*done` is how many the file held
  // there. Fewer at the end of the file is no error.
  [[nodiscard]] int ReadSpan(int channel, std::int64_t position, std::span<std::uint8_t> buffer,
                             std::size_t* done);
  // Writes `data` at 1-based `position`; `*done` (when given) is how many bytes reached the cache
  // or the file before a failure.
  [[nodiscard]] int WriteSpan(int channel, std::int64_t position,
                              std::span<const std::uint8_t> data, std::size_t* done = nullptr);
  // As WriteSpan, but every byte goes to the file before the call returns: `*done` bytes are in
  // the file whatever the result.
  [[nodiscard]] int WriteThrough(int channel, std::int64_t position,
                                 std::span<const std::uint8_t> data, std::size_t* done = nullptr);
  // A view of bytes of a channel's file through which stores reach the file exactly: a store of
  // two bytes changes those two bytes, whatever another program writes beside them. Released
  // when it goes; the channel's cached bytes are forgotten then, as the stores bypassed them.
  class Mapping {
   public:
    Mapping() = default;
    ~Mapping() { Release(); }
    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) noexcept;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    // The bytes asked for; empty for an empty mapping.
    std::span<std::uint8_t> bytes() const { return m_bytes; }
    // Unmaps now; 0 or the file error of the unmap.
    int Release();

   private:
    friend class FileChannels;
    FileChannels* m_channels = nullptr;
    int m_channel = 0;
    void* m_base = nullptr;
    std::size_t m_size = 0;
    std::uint64_t m_offset = 0;  // of m_base in the file
    std::span<std::uint8_t> m_bytes;
  };
  // Maps `size` bytes of the file on `channel` at 1-based `position` (all of them inside the file)
  // into `*mapping`, after writing back what the channel holds. kBadFileMode on a channel opened
  // for reading; a file error of the system's, as ENOSYS where it cannot map.
  // `*unmappable` (when given) is set when the system or the file cannot be mapped at all.
  [[nodiscard]] int Map(int channel, std::int64_t position, std::size_t size, Mapping* mapping,
                        bool* unmappable = nullptr);
  // Takes the writer's lock of the file on `channel` without waiting: kPermissionDenied while
  // another open file holds it, in this program or another. Closing the channel releases it.
  [[nodiscard]] int Lock(int channel);
  [[nodiscard]] int Unlock(int channel);

  // Copies `size` bytes from `from` at 1-based `from_position` to `to` at `to_position`, inside the
  // system where it can; kInputPastEnd when the source ends first.
  [[nodiscard]] int CopySpan(int from, std::int64_t from_position, int to, std::int64_t to_position,
                             std::uint64_t size);

  // For writing a file whole beside its name (io/FileReplacement.h).
  // What `path` names now, through symbolic links; kFileNotFound (or kPathNotFound) when nothing.
  [[nodiscard]] int KindAt(const std::string& path, FileKind* kind);
  // The names that folder `path` holds, in no order.
  [[nodiscard]] int ListFolder(const std::string& path, std::vector<std::string>* names);
  // Opens on `channel`, for reading and writing, a new empty file without a name in the folder of
  // `beside` (whose name the channel's errors are told by). When the system has no such files there
  // `*refused` becomes true and the channel stays closed.
  [[nodiscard]] int CreateUnnamed(int channel, const std::string& beside, bool* refused);
  // Writes back what the channel holds and gives its unnamed file the name `path`;
  // kFileAlreadyExists when the name is taken.
  [[nodiscard]] int LinkUnnamed(int channel, const std::string& path);

  // For writing an existing file anew under its own name.
  // The path of the file that `path` leads to through symbolic links.
  [[nodiscard]] int LinkTarget(const std::string& path, std::string* target);
  // Gives the file on channel `to` the permissions of the file on channel `from`.
  [[nodiscard]] int CopyMode(int from, int to);
  // False where a file that is open refuses to be replaced by a rename (Windows).
  bool ReplacesOpenFiles() { return m_files.ReplacesOpenFiles(); }

 private:
  struct Channel;

  // How many closed channels are kept for reuse.
  static constexpr std::size_t kKeptChannels = 4;
  // The closed channels that the last FileChannels to go left, for the next one made: a program
  // that makes one after another (each test, each fuzz run) need not allocate their blocks again.
  // Taken and left under LeftLock.
  static std::vector<std::unique_ptr<Channel>>& LeftChannels();
  static std::mutex& LeftLock();

  int OpenChannel(int channel, const std::string& path, OpenMode mode);
  // Puts a channel on `handle` at `channel`: a closed one reused when one is kept.
  void Seat(int channel, Handle handle, bool writable, const std::string& path);
  Channel* Find(int channel);
  const Channel* Find(int channel) const;
  Channel* FindWritable(int channel, std::int64_t position, int* error);
  int MapError(int os_error, const std::string& path);
  int Mapped(int os_error, const Channel& channel);
  int WriteBack(Channel& channel);
  // Counts the `bytes` written to the channel's file at `offset`; once kWritebackBytes have been,
  // asks the system to start writing them to the disk, so that the disk writes while the command
  // goes on and the sync at its end has less to wait for.
  void Wrote(Channel& channel, std::uint64_t offset, std::uint64_t bytes);
  int Load(Channel& channel, std::uint64_t block_start);
  int CachedRead(Channel& channel, std::uint64_t offset, std::span<std::uint8_t> buffer,
                 std::size_t* done);
  int DirectRead(Channel& channel, std::uint64_t offset, std::span<std::uint8_t> buffer,
                 std::size_t* done);
  int CachedWrite(Channel& channel, std::uint64_t offset, std::span<const std::uint8_t> data,
                  std::size_t* done);
  int DirectWrite(Channel& channel, std::uint64_t offset, std::span<const std::uint8_t> data,
                  std::size_t* done);
  ReadResult ReadBytes(int channel, std::int64_t position, int width);
  int WriteBytes(int channel, std::int64_t position, int width, std::uint32_t value);

  FileSystem& m_files;
  std::array<std::unique_ptr<Channel>, kMaxChannel + 1> m_channels;
  int m_highest = 0;  // the highest channel ever opened: none above it needs closing
  // Closed channels with their blocks, for the next channels opened: a command opens and closes
  // the movie's channels again and again. At most kKeptChannels.
  std::vector<std::unique_ptr<Channel>> m_closed;
};

}  // namespace padloom::io
