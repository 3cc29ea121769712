/*
 * Gives numbered channels access to files by 1-based byte position, through one cached block per
 * channel. Small reads and writes go to the block, which Load brings in and whose dirty runs
 * WriteBack puts into the file; spans of a block or more bypass it after a WriteBack. Asking the
 * size, mapping, copying, syncing and linking also write the dirty runs back first. The FileSystem
 * answers with errno values, which MapError turns into the program's own error numbers. Closed
 * channels are kept as spares for the next file.
 */
#include "io/FileChannels.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "io/FileError.h"
#include "io/PathNames.h"

namespace padloom::io {
namespace {

// A write-back of more separate runs than this happens at once, so that scattered small writes
// never pile up into a long list.
constexpr std::size_t kMaxDirtyRuns = 32;
// The piece in which a copy goes through memory when the system cannot copy by itself.
constexpr std::size_t kCopyPiece = 1 << 20;

// A run [begin, end) of bytes inside the cached block.
struct Run {
  std::size_t begin;
  std::size_t end;
};

// What the system answers an unnamed file where it has none: no such flag (EINVAL, or EISDIR from a
// kernel that opens the folder itself), a file system without them, or another system.
bool HasNoUnnamedFiles(int os_error) {
  if (os_error == EINVAL || os_error == EISDIR || os_error == ENOSYS) {
    return true;
  }
#ifdef EOPNOTSUPP
  if (os_error == EOPNOTSUPP) {
    return true;
  }
#endif
#ifdef ENOTSUP
  // A separate test, not a case of a switch, because the two names may stand for the same value.
  if (os_error == ENOTSUP) {
    return true;
  }
#endif
  return false;
}

// The errors after which CopySpan moves the bytes through memory instead of giving up; EXDEV, for
// one, means that the two files lie on different file systems.
bool CannotCopyInside(int os_error) {
  return os_error == ENOSYS || os_error == EXDEV || os_error == EINVAL ||
#ifdef EOPNOTSUPP
         os_error == EOPNOTSUPP ||
#endif
         os_error == EBADF;
}

}  // namespace

// One open file and the block of it held in memory. Bytes [0, valid) of the block mirror the file
// as this channel has read or written it; the runs in `dirty` still have to be written.
struct FileChannels::Channel {
  Handle handle = 0;
  bool writable = false;
  std::string path;
  bool loaded = false;
  std::uint64_t block_start = 0;
  // Less than kBlockSize when the file ended inside the block at loading; 0 for a block wholly
  // past the end.
  std::size_t valid = 0;
  // Allocated at the first load and never zeroed: only [0, valid) is ever read.
  std::unique_ptr<unsigned char[]> bytes;
  // Kept ascending, with a gap between neighbours, which the binary search in MarkDirty needs.
  // Offsets count from block_start, so the runs must be written before the block moves elsewhere.
  std::vector<Run> dirty;
  // Bytes written to the file since its writeback was last started, and the end of the last
  // write (Wrote).
  std::uint64_t unhinted = 0;
  std::uint64_t written_end = 0;

  // Back to a closed channel's state, keeping what it has allocated (its block, the room of its
  // path and its runs) for the next file it is opened on.
  void Forget() {
    handle = 0;
    writable = false;
    loaded = false;
    block_start = 0;
    valid = 0;
    dirty.clear();
    unhinted = 0;
    written_end = 0;
  }
  bool Overlaps(std::uint64_t offset, std::size_t size) const {
    // The whole block counts, not just its valid bytes: a write beyond `valid` but inside the
    // block still changes what the block must mirror.
    return loaded && offset < block_start + kBlockSize && block_start < offset + size;
  }
  // Adds [begin, end) to the dirty runs, joining it with the runs it touches.
  void MarkDirty(std::size_t begin, std::size_t end) {
    // Finds the first run that ends at or after `begin`. With runs [0, 4) and [10, 12), adding [4,
    // 10) touches both ends, and the loop below joins all three into [0, 12).
    auto it = std::lower_bound(dirty.begin(), dirty.end(), begin,
                               [](const Run& run, std::size_t at) { return run.end < at; });
    auto last = it;
    while (last != dirty.end() && last->begin <= end) {
      begin = std::min(begin, last->begin);
      end = std::max(end, last->end);
      ++last;
    }
    it = dirty.erase(it, last);
    dirty.insert(it, Run{begin, end});
  }
};

// Takes over the spare channels that an earlier FileChannels left behind, so their blocks need not
// be allocated again. The lock is there because the list is shared by all FileChannels of the
// program.
FileChannels::FileChannels(FileSystem& files) : m_files(files) {
  const std::lock_guard<std::mutex> hold(LeftLock());
  m_closed.swap(LeftChannels());
}

FileChannels::~FileChannels() {
  // Closing writes back what is still dirty, but its result goes nowhere here; a caller who needs
  // it calls Close itself beforehand.
  for (int channel = 1; channel <= m_highest; ++channel) {
    Close(channel);
  }
  const std::lock_guard<std::mutex> hold(LeftLock());
  // Spares are left only when none are waiting; otherwise this object's own are freed with it, so
  // the shared list does not grow.
  if (LeftChannels().empty()) {
    m_closed.swap(LeftChannels());
  }
}

// Made by the first FileChannels, so that any FileChannels of static duration goes before them.
std::vector<std::unique_ptr<FileChannels::Channel>>& FileChannels::LeftChannels() {
  static std::vector<std::unique_ptr<Channel>> left;
  return left;
}

std::mutex& FileChannels::LeftLock() {
  static std::mutex lock;
  return lock;
}

// Puts an opened handle on a channel whose number is in range and whose slot is empty, as the
// callers have checked. A spare was reset by Forget before it was kept, so only the handle, the
// mode and the path need setting.
void FileChannels::Seat(int channel, Handle handle, bool writable, const std::string& path) {
  std::unique_ptr<Channel> open;
  if (m_closed.empty()) {
    open = std::make_unique<Channel>();
  } else {
    open = std::move(m_closed.back());
    m_closed.pop_back();
  }
  open->handle = handle;
  open->writable = writable;
  open->path = path;
  m_channels[static_cast<std::size_t>(channel)] = std::move(open);
  // Never lowered on closing; it only bounds the destructor's loop, where closing an empty slot
  // does nothing.
  m_highest = std::max(m_highest, channel);
}

// Null stands both for a number out of range and for a channel that is not open, so callers need a
// single test before using the result.
FileChannels::Channel* FileChannels::Find(int channel) {
  if (channel < 1 || channel > kMaxChannel) {
    return nullptr;
  }
  return m_channels[static_cast<std::size_t>(channel)].get();
}

const FileChannels::Channel* FileChannels::Find(int channel) const {
  if (channel < 1 || channel > kMaxChannel) {
    return nullptr;
  }
  return m_channels[static_cast<std::size_t>(channel)].get();
}

// Tests in a fixed order: channel open, then writable, then position at least 1. `error` is set in
// every case, and the result is null exactly when it is not kNoError.
FileChannels::Channel* FileChannels::FindWritable(int channel, std::int64_t position, int* error) {
  Channel* open = Find(channel);
  *error = open == nullptr   ? kBadFileNumber
           : !open->writable ? kBadFileMode
           : position < 1    ? kBadRecordNumber
                             : kNoError;
  return *error == kNoError ? open : nullptr;
}

bool FileChannels::IsOpen(int channel) const {
  return Find(channel) != nullptr;
}

int FileChannels::MapError(int os_error, const std::string& path) {
  // Only a missing file asks whether its folder is there.
  if (os_error != ENOENT) {
    return FileErrorFromOs(os_error, true);
  }
  // ENOENT comes for a missing file and for a missing folder alike, so the answer about the folder
  // goes along to tell them apart.
  return FileErrorFromOs(os_error, m_files.FolderExists(FolderOf(path)));
}

int FileChannels::Mapped(int os_error, const Channel& channel) {
  return os_error == 0 ? kNoError : MapError(os_error, channel.path);
}

// All ways of opening by name end here. The number, the slot and the path are tested before the
// file system is asked, so a refused call neither creates nor empties a file.
int FileChannels::OpenChannel(int channel, const std::string& path, OpenMode mode) {
  if (channel < 1 || channel > kMaxChannel) {
    return kBadFileNumber;
  }
  if (Find(channel) != nullptr) {
    return kFileAlreadyOpen;
  }
  if (path.empty()) {
    return kFileNotFound;
  }
  Handle handle = 0;
  if (const int error = m_files.Open(path, mode, &handle); error != 0) {
    return MapError(error, path);
  }
  Seat(channel, handle, mode != OpenMode::kReadOnly, path);
  return kNoError;
}

int FileChannels::OpenForReading(int channel, const std::string& path) {
  return OpenChannel(channel, path, OpenMode::kReadOnly);
}

int FileChannels::Open(int channel, const std::string& path) {
  return OpenChannel(channel, path, OpenMode::kReadWrite);
}

int FileChannels::OpenExisting(int channel, const std::string& path) {
  return OpenChannel(channel, path, OpenMode::kReadWriteExisting);
}

// Clearing `m_channels` in the source is what hands over ownership: Release does nothing without
// it, so the memory is unmapped once.
FileChannels::Mapping::Mapping(Mapping&& other) noexcept
    : m_channels(std::exchange(other.m_channels, nullptr)),
      m_channel(other.m_channel),
      m_base(std::exchange(other.m_base, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_offset(std::exchange(other.m_offset, 0)),
      m_bytes(std::exchange(other.m_bytes, {})) {}

FileChannels::Mapping& FileChannels::Mapping::operator=(Mapping&& other) noexcept {
  if (this != &other) {
    // Lets go of the mapping held so far before its base and size are overwritten, as nothing else
    // remembers them. The self test above keeps an object from releasing what it is about to take.
    Release();
    m_channels = std::exchange(other.m_channels, nullptr);
    m_channel = other.m_channel;
    m_base = std::exchange(other.m_base, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_offset = std::exchange(other.m_offset, 0);
    m_bytes = std::exchange(other.m_bytes, {});
  }
  return *this;
}

int FileChannels::Mapping::Release() {
  // Taken out first, so a second Release finds null and returns 0. The FileChannels is used below
  // and must therefore outlive its mappings.
  FileChannels* channels = std::exchange(m_channels, nullptr);
  m_bytes = {};
  if (channels == nullptr) {
    return 0;
  }
  const int error = channels->m_files.Unmap(std::exchange(m_base, nullptr), m_size);
  // The channel may have been closed in the meantime; the memory is unmapped all the same, and an
  // error is then mapped without a path.
  if (Channel* open = channels->Find(m_channel)) {
    // The cached block may have been loaded before bytes were stored through the mapping, so the
    // next cached access has to read the file again.
    open->loaded = false;
    // What was stored through the mapping counts as written, though not all of it changed.
    channels->Wrote(*open, m_offset, m_size);
    return channels->Mapped(error, *open);
  }
  return error == 0 ? kNoError : FileErrorFromOs(error, true);
}

int FileChannels::Map(int channel, std::int64_t position, std::size_t size, Mapping* mapping,
                      bool* unmappable) {
  if (unmappable != nullptr) {
    *unmappable = false;
  }
  // The old mapping goes first, even if the call then fails; a size of 0 leaves an empty mapping
  // and no error.
  mapping->Release();
  int error = kNoError;
  Channel* open = FindWritable(channel, position, &error);
  if (open == nullptr) {
    return error;
  }
  if (size == 0) {
    return kNoError;
  }
  // The mapping shows the file, not this channel's block, so bytes still waiting in the block must
  // reach the file first.
  if (const int written = WriteBack(*open); written != 0) {
    return written;
  }
  open->loaded = false;
  const auto offset = static_cast<std::uint64_t>(position - 1);
  const std::uint64_t page = m_files.PageSize();
  // A mapping has to begin on a page. With pages of 4096 bytes, position 5000 is offset 4999: the
  // mapping starts at 4096 and the caller's bytes lie 903 into it.
  const std::uint64_t start = offset - offset % page;
  const auto lead = static_cast<std::size_t>(offset - start);
  void* base = nullptr;
  if (const int os_error = m_files.Map(open->handle, start, lead + size, &base); os_error != 0) {
    if (unmappable != nullptr) {
      *unmappable = os_error == ENOSYS || os_error == ENODEV;
    }
    return Mapped(os_error, *open);
  }
  mapping->m_channels = this;
  mapping->m_channel = channel;
  mapping->m_base = base;
  // Base and size cover the lead too, because Unmap needs the range as it was mapped; only
  // `m_bytes` is cut to what was asked for.
  mapping->m_size = lead + size;
  mapping->m_offset = start;
  mapping->m_bytes = std::span<std::uint8_t>(static_cast<std::uint8_t*>(base) + lead, size);
  return kNoError;
}

int FileChannels::Lock(int channel) {
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  const int os_error = m_files.Lock(open->handle);
  // EAGAIN, the answer when the lock is held elsewhere, is singled out as kPermissionDenied; other
  // errors take the general mapping.
  return os_error == EAGAIN ? kPermissionDenied : Mapped(os_error, *open);
}

int FileChannels::Unlock(int channel) {
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  return Mapped(m_files.Unlock(open->handle), *open);
}

int FileChannels::CreateEmpty(int channel, const std::string& path) {
  return OpenChannel(channel, path, OpenMode::kCreateEmpty);
}

int FileChannels::CreateNew(int channel, const std::string& path) {
  return OpenChannel(channel, path, OpenMode::kCreateNew);
}

int FileChannels::Close(int channel) {
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kNoError;
  }
  // The slot is emptied before anything can fail, so the number is free again whatever the result,
  // and a second Close returns kNoError.
  std::unique_ptr<Channel> closing = std::move(m_channels[static_cast<std::size_t>(channel)]);
  // Must come before the handle is closed, as it writes through it. If both steps fail, the
  // write's error is the one returned.
  const int written = WriteBack(*closing);
  const int closed = m_files.Close(closing->handle);
  const int result = written != 0 ? written : Mapped(closed, *closing);
  // Beyond kKeptChannels the channel is freed here with its block, which limits the memory that
  // spares hold.
  if (m_closed.size() < kKeptChannels) {
    closing->Forget();
    m_closed.push_back(std::move(closing));
  }
  return result;
}

int FileChannels::Flush(int channel) {
  Channel* open = Find(channel);
  return open == nullptr ? kBadFileNumber : WriteBack(*open);
}

int FileChannels::Sync(int channel) {
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  // Syncing alone would miss the dirty runs, which the file system has not seen yet.
  if (const int error = WriteBack(*open); error != 0) {
    return error;
  }
  return Mapped(m_files.Sync(open->handle), *open);
}

int FileChannels::Refresh(int channel) {
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  const int error = WriteBack(*open);
  // Dropped even when the write failed, so that the next cached access sees changes made to the
  // file by another channel or program.
  open->loaded = false;
  return error;
}

int FileChannels::SizeOf(int channel, std::uint64_t* size) {
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  // Dirty runs may reach past the file's present end, and the size would come out too small
  // without them.
  if (const int error = WriteBack(*open); error != 0) {
    return error;
  }
  return Mapped(m_files.SizeOf(open->handle, size), *open);
}

int FileChannels::IdentityOf(int channel, FileIdentity* identity) {
  Channel* open = Find(channel);
  return open == nullptr ? kBadFileNumber
                         : Mapped(m_files.IdentityOf(open->handle, identity), *open);
}

int FileChannels::IdentityAt(const std::string& path, FileIdentity* identity) {
  const int error = m_files.IdentityAt(path, identity);
  return error == 0 ? kNoError : MapError(error, path);
}

int FileChannels::Remove(const std::string& path) {
  const int error = m_files.Remove(path);
  return error == 0 ? kNoError : MapError(error, path);
}

int FileChannels::Rename(const std::string& from, const std::string& to) {
  const int error = m_files.Rename(from, to);
  // Mapped with the new name, so for ENOENT it is the target's folder that is looked for.
  return error == 0 ? kNoError : MapError(error, to);
}

int FileChannels::SyncFolder(const std::string& path) {
  const int error = m_files.SyncFolder(path);
  return error == 0 ? kNoError : MapError(error, path);
}

int FileChannels::WriteBack(Channel& channel) {
  std::vector<Run> runs;
  // The channel's list is empty from here on, whether or not the writes succeed, so no run is
  // tried again by a later call.
  runs.swap(channel.dirty);
  for (const Run& run : runs) {
    std::size_t begin = run.begin;
    // WriteAt may take only part of a run; the loop goes on from where it stopped.
    while (begin < run.end) {
      std::size_t put = 0;
      const int error = m_files.WriteAt(channel.handle, channel.block_start + begin,
                                        channel.bytes.get() + begin, run.end - begin, &put);
      // No progress without an error is reported as a full disk; going on would loop forever.
      if (error != 0 || put == 0) {
        // What could not be written is dropped; the next access reads the file as it is.
        channel.loaded = false;
        return Mapped(error != 0 ? error : ENOSPC, channel);
      }
      Wrote(channel, channel.block_start + begin, put);
      begin += put;
    }
  }
  return kNoError;
}

// Adds up what reaches the file and starts its writeback each time kWritebackBytes have gathered.
// The direct, cached and mapped writes all report here, so that the count covers them together.
void FileChannels::Wrote(Channel& channel, std::uint64_t offset, std::uint64_t bytes) {
  channel.unhinted += bytes;
  channel.written_end = offset + bytes;
  if (channel.unhinted >= kWritebackBytes) {
    // Up to the page that the last write ended in, and not that page: a command that goes on
    // where it stopped would otherwise wait for the page's write before it could change it.
    const std::uint64_t page = m_files.PageSize();
    // With pages of 4096 bytes, a write that ended at 10000 gives 8192, leaving the page in
    // progress alone.
    m_files.StartWriteback(channel.handle, channel.written_end - channel.written_end % page);
    channel.unhinted = 0;
  }
}

int FileChannels::Load(Channel& channel, std::uint64_t block_start) {
  if (channel.loaded && channel.block_start == block_start) {
    return kNoError;
  }
  // The dirty runs belong to the block held now, and their bytes are about to be overwritten.
  if (const int error = WriteBack(channel); error != 0) {
    return error;
  }
  // Stays false until the block is filled, so a read that fails halfway leaves no mixture of two
  // blocks that counts as loaded.
  channel.loaded = false;
  if (!channel.bytes) {
    channel.bytes = std::make_unique_for_overwrite<unsigned char[]>(kBlockSize);
  }
  std::size_t filled = 0;
  // ReadAt may give fewer bytes than asked; only 0 means the end of the file. A block past the end
  // thus loads without error and with `valid` 0.
  while (filled < kBlockSize) {
    std::size_t got = 0;
    const int error = m_files.ReadAt(channel.handle, block_start + filled,
                                     channel.bytes.get() + filled, kBlockSize - filled, &got);
    if (error != 0) {
      return Mapped(error, channel);
    }
    if (got == 0) {
      break;
    }
    filled += got;
  }
  channel.block_start = block_start;
  channel.valid = filled;
  channel.loaded = true;
  return kNoError;
}

// Copies out of the cached block, loading one block after another when the span crosses a border.
// Reaching the end of the file is not an error; `done` then falls short of the buffer's size.
int FileChannels::CachedRead(Channel& channel, std::uint64_t offset, std::span<std::uint8_t> buffer,
                             std::size_t* done) {
  *done = 0;
  while (*done < buffer.size()) {
    const std::uint64_t at = offset + *done;
    // The block that holds `at`: if blocks were 100 bytes long, offset 250 would lie 50 bytes into
    // the block at 200.
    const std::uint64_t block_start = at - at % kBlockSize;
    if (const int error = Load(channel, block_start); error != 0) {
      return error;
    }
    const auto inside = static_cast<std::size_t>(at - block_start);
    if (inside >= channel.valid) {
      break;
    }
    const std::size_t count = std::min(buffer.size() - *done, channel.valid - inside);
    std::memcpy(buffer.data() + *done, channel.bytes.get() + inside, count);
    *done += count;
    // A block that is not full holds the end of the file, so there is nothing to load after it.
    if (channel.valid < kBlockSize) {
      break;
    }
  }
  return kNoError;
}

// Reads past the cache into the caller's buffer. The cached block stays loaded, since writing it
// back leaves it equal to the file.
int FileChannels::DirectRead(Channel& channel, std::uint64_t offset, std::span<std::uint8_t> buffer,
                             std::size_t* done) {
  *done = 0;
  // The file must hold what this channel wrote before its bytes are read past the cache.
  if (const int error = WriteBack(channel); error != 0) {
    return error;
  }
  while (*done < buffer.size()) {
    std::size_t got = 0;
    const int error = m_files.ReadAt(channel.handle, offset + *done, buffer.data() + *done,
                                     buffer.size() - *done, &got);
    if (error != 0) {
      return Mapped(error, channel);
    }
    if (got == 0) {
      break;
    }
    *done += got;
  }
  return kNoError;
}

// Changes the cached block and notes what is dirty; the file gets the bytes at a later WriteBack.
// The block is loaded even for a write alone, because the bytes around the new ones must be right
// for later reads.
int FileChannels::CachedWrite(Channel& channel, std::uint64_t offset,
                              std::span<const std::uint8_t> data, std::size_t* done) {
  *done = 0;
  while (*done < data.size()) {
    const std::uint64_t at = offset + *done;
    const std::uint64_t block_start = at - at % kBlockSize;
    if (const int error = Load(channel, block_start); error != 0) {
      return error;
    }
    const auto inside = static_cast<std::size_t>(at - block_start);
    const std::size_t count = std::min(data.size() - *done, kBlockSize - inside);
    // With `valid` 10, a write of 4 bytes at 20 zeroes bytes 10 to 19, marks [20, 24) dirty and
    // makes `valid` 24. The zeros are not marked, as the file reads the same there.
    if (inside > channel.valid) {
      // Past the end of the file: the bytes between read as zeros, as the file's hole will.
      std::memset(channel.bytes.get() + channel.valid, 0, inside - channel.valid);
    }
    std::memcpy(channel.bytes.get() + inside, data.data() + *done, count);
    channel.MarkDirty(inside, inside + count);
    channel.valid = std::max(channel.valid, inside + count);
    *done += count;
    if (channel.dirty.size() > kMaxDirtyRuns) {
      if (const int error = WriteBack(channel); error != 0) {
        return error;
      }
    }
  }
  return kNoError;
}

int FileChannels::DirectWrite(Channel& channel, std::uint64_t offset,
                              std::span<const std::uint8_t> data, std::size_t* done) {
  *done = 0;
  // Older dirty bytes must go first: written later, they would land on top of this newer data.
  if (const int error = WriteBack(channel); error != 0) {
    return error;
  }
  // The block would otherwise keep serving the bytes from before this write; a block elsewhere in
  // the file stays usable.
  if (channel.Overlaps(offset, data.size())) {
    channel.loaded = false;
  }
  while (*done < data.size()) {
    std::size_t put = 0;
    const int error = m_files.WriteAt(channel.handle, offset + *done, data.data() + *done,
                                      data.size() - *done, &put);
    // Bytes put before the failure remain in the file, and `done` counts them.
    if (error != 0 || put == 0) {
      return Mapped(error != 0 ? error : ENOSPC, channel);
    }
    Wrote(channel, offset + *done, put);
    *done += put;
  }
  return kNoError;
}

int FileChannels::ReadSpan(int channel, std::int64_t position, std::span<std::uint8_t> buffer,
                           std::size_t* done) {
  *done = 0;
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  if (position < 1) {
    return kBadRecordNumber;
  }
  const auto offset = static_cast<std::uint64_t>(position - 1);
  // A span of a block or more would push its way through the cache block by block, with an extra
  // copy, so it is read directly. Both ways stop short at the end of the file without an error.
  return buffer.size() >= kBlockSize ? DirectRead(*open, offset, buffer, done)
                                     : CachedRead(*open, offset, buffer, done);
}

// For a small span success means only that the block holds the bytes. An error in writing them to
// the file can show up in a later call on this channel, such as Flush, Close or an access to
// another block.
int FileChannels::WriteSpan(int channel, std::int64_t position, std::span<const std::uint8_t> data,
                            std::size_t* done) {
  std::size_t written = 0;
  int error = kNoError;
  if (Channel* open = FindWritable(channel, position, &error); open != nullptr) {
    const auto offset = static_cast<std::uint64_t>(position - 1);
    error = data.size() >= kBlockSize ? DirectWrite(*open, offset, data, &written)
                                      : CachedWrite(*open, offset, data, &written);
  }
  if (done != nullptr) {
    *done = written;
  }
  return error;
}

// Unlike WriteSpan, skips the cache whatever the size, so an error in writing comes back from this
// very call. It does not sync the file.
int FileChannels::WriteThrough(int channel, std::int64_t position,
                               std::span<const std::uint8_t> data, std::size_t* done) {
  std::size_t written = 0;
  int error = kNoError;
  if (Channel* open = FindWritable(channel, position, &error); open != nullptr) {
    error = DirectWrite(*open, static_cast<std::uint64_t>(position - 1), data, &written);
  }
  if (done != nullptr) {
    *done = written;
  }
  return error;
}

// Copies piece by piece, by the file system itself as long as it can and through memory otherwise.
// Both channels must be open and the target writable; the source may be read-only.
int FileChannels::CopySpan(int from, std::int64_t from_position, int to, std::int64_t to_position,
                           std::uint64_t size) {
  Channel* source = Find(from);
  if (source == nullptr) {
    return kBadFileNumber;
  }
  int error = kNoError;
  Channel* target = FindWritable(to, to_position, &error);
  if (target == nullptr) {
    return error;
  }
  if (from_position < 1) {
    return kBadRecordNumber;
  }
  // CopyAt works on the files and knows nothing of the blocks: the source's dirty bytes would be
  // left out, and the target's could later overwrite the copy.
  if (const int written = WriteBack(*source); written != 0) {
    return written;
  }
  if (const int written = WriteBack(*target); written != 0) {
    return written;
  }
  // Dropped without asking for an overlap, as the copy goes around the block.
  target->loaded = false;
  auto in = static_cast<std::uint64_t>(from_position - 1);
  auto out = static_cast<std::uint64_t>(to_position - 1);
  std::uint64_t left = size;
  bool inside = true;
  std::vector<std::uint8_t> piece;
  while (left > 0) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyPiece));
    std::size_t moved = 0;
    if (inside) {
      const int os_error = m_files.CopyAt(source->handle, in, target->handle, out, wanted, &moved);
      // Nothing has moved in this turn, so the same piece is tried again through memory, and so
      // are the pieces after it.
      if (os_error != 0 && CannotCopyInside(os_error)) {
        inside = false;
        continue;
      }
      if (os_error != 0) {
        return Mapped(os_error, *target);
      }
      // Reported here only for the file system's copy; DirectWrite in the other branch reports its
      // own bytes.
      Wrote(*target, out, moved);
    } else {
      piece.resize(wanted);
      std::size_t got = 0;
      if (const int read = DirectRead(*source, in, piece, &got); read != 0) {
        return read;
      }
      // Writes just the `got` bytes that were read. At the end of the source that is none, which
      // leaves `moved` at 0 for the test below.
      if (const int written =
              DirectWrite(*target, out, std::span<const std::uint8_t>(piece.data(), got), &moved);
          written != 0) {
        return written;
      }
    }
    // The source ended before `size` bytes were copied. What was copied up to then stays in the
    // target.
    if (moved == 0) {
      return kInputPastEnd;
    }
    in += moved;
    out += moved;
    left -= moved;
  }
  return kNoError;
}

// Reads a little-endian number of `width` bytes, at most 4. Bytes past the end of the file count
// as 0 and give kInputPastEnd along with the value: a 16-bit read that finds only 0x34 returns
// 0x0034.
ReadResult FileChannels::ReadBytes(int channel, std::int64_t position, int width) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  std::size_t done = 0;
  const int error = ReadSpan(
      channel, position, std::span<std::uint8_t>(bytes, static_cast<std::size_t>(width)), &done);
  if (error != 0) {
    return {0, error};
  }
  std::uint32_t value = 0;
  // From the highest byte down: bytes 0x34, 0x12 give 0x12 and then 0x1234.
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | bytes[i];
  }
  return {value, done < static_cast<std::size_t>(width) ? kInputPastEnd : kNoError};
}

int FileChannels::WriteBytes(int channel, std::int64_t position, int width, std::uint32_t value) {
  unsigned char bytes[4];
  for (int i = 0; i < width; ++i) {
    // Lowest byte first, the reverse of ReadBytes: 0x1234 in two bytes is stored as 0x34, 0x12,
    // whatever the byte order of the machine.
    bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  }
  return WriteSpan(channel, position,
                   std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(width)));
}

ReadResult FileChannels::Read8(int channel, std::int64_t position) {
  return ReadBytes(channel, position, 1);
}
ReadResult FileChannels::Read16(int channel, std::int64_t position) {
  return ReadBytes(channel, position, 2);
}
ReadResult FileChannels::Read32(int channel, std::int64_t position) {
  return ReadBytes(channel, position, 4);
}
int FileChannels::Write8(int channel, std::int64_t position, std::uint8_t value) {
  return WriteBytes(channel, position, 1, value);
}
int FileChannels::Write16(int channel, std::int64_t position, std::uint16_t value) {
  return WriteBytes(channel, position, 2, value);
}
int FileChannels::Write32(int channel, std::int64_t position, std::uint32_t value) {
  return WriteBytes(channel, position, 4, value);
}

int FileChannels::KindAt(const std::string& path, FileKind* kind) {
  const int error = m_files.KindAt(path, kind);
  return error == 0 ? kNoError : MapError(error, path);
}

int FileChannels::ListFolder(const std::string& path, std::vector<std::string>* names) {
  const int error = m_files.ListFolder(path, names);
  // Here the path is itself the folder, so it is asked about directly; MapError would ask about
  // the folder above it.
  return error == 0 ? kNoError : FileErrorFromOs(error, m_files.FolderExists(path));
}

// Opens a file without a name in the folder of `beside`, for LinkUnnamed to name later. `refused`
// turns true only when the error says that such files are not to be had, which lets a caller tell
// this from other failures.
int FileChannels::CreateUnnamed(int channel, const std::string& beside, bool* refused) {
  *refused = false;
  if (channel < 1 || channel > kMaxChannel) {
    return kBadFileNumber;
  }
  if (Find(channel) != nullptr) {
    return kFileAlreadyOpen;
  }
  if (beside.empty()) {
    return kFileNotFound;
  }
  const std::string folder = FolderOf(beside);
  Handle handle = 0;
  if (const int error = m_files.OpenUnnamed(folder, &handle); error != 0) {
    *refused = HasNoUnnamedFiles(error);
    return MapError(error, beside);
  }
  // The channel has no name of its own yet, so it carries `beside` for the mapping of later
  // errors.
  Seat(channel, handle, true, beside);
  return kNoError;
}

int FileChannels::LinkUnnamed(int channel, const std::string& path) {
  Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  // The bytes go into the file before the name appears, so that whoever opens it by name does not
  // find them lacking.
  if (const int error = WriteBack(*open); error != 0) {
    return error;
  }
  const int error = m_files.LinkUnnamed(open->handle, path);
  return error == 0 ? kNoError : MapError(error, path);
}

int FileChannels::LinkTarget(const std::string& path, std::string* target) {
  const int error = m_files.LinkTarget(path, target);
  return error == 0 ? kNoError : MapError(error, path);
}

// Needs both channels open but neither writable, since it is the files' mode and not their bytes
// that is copied; no write-back is needed for that.
int FileChannels::CopyMode(int from, int to) {
  const Channel* source = Find(from);
  const Channel* target = Find(to);
  if (source == nullptr || target == nullptr) {
    return kBadFileNumber;
  }
  const int error = m_files.CopyMode(source->handle, target->handle);
  return error == 0 ? kNoError : MapError(error, target->path);
}

}  // namespace padloom::io
