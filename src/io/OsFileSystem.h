#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "io/FileSystem.h"

namespace padloom::io {

// The real files, through POSIX calls. Each handle keeps one block of the file in memory, so a run
// of small positioned reads and writes near each other costs one read and one write of the block.
class OsFileSystem final : public FileSystem {
 public:
  // The bytes of a file that each handle holds in memory, from a multiple of this size.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  OsFileSystem();
  ~OsFileSystem() override;
  OsFileSystem(const OsFileSystem&) = delete;
  OsFileSystem& operator=(const OsFileSystem&) = delete;

  int Open(const std::string& path, OpenMode mode, Handle* handle) override;
  int Read(Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
           std::size_t* done) override;
  int Write(Handle handle, std::uint64_t offset, const void* data, std::size_t size) override;
  int Flush(Handle handle) override;
  int Close(Handle handle) override;
  int Remove(const std::string& path) override;
  bool FolderExists(const std::string& path) override;

 private:
  struct OpenFile;

  OpenFile* Find(Handle handle);
  static int Load(OpenFile& file, std::uint64_t block_start);

  std::map<Handle, std::unique_ptr<OpenFile>> m_files;
  Handle m_next_handle = 1;
};

}  // namespace padloom::io
