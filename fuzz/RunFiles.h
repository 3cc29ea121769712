#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "FuzzWorkspace.h"
#include "io/FileSystem.h"

namespace padloom::fuzz {

// The files of one run: an empty folder, the file system that the program's commands call, and
// what another program does to the files, all on the same files.
class RunFiles {
 public:
  virtual ~RunFiles() = default;

  // The system the program's commands run over.
  virtual io::FileSystem& system() = 0;
  // The run's folder; it holds nothing when the run begins.
  virtual const std::string& folder() const = 0;
  // `name` inside the folder.
  std::string PathOf(const std::string& name) const { return folder() + "/" + name; }
  // The whole file at `path`, or nothing when it cannot be read.
  virtual std::optional<Bytes> Read(const std::string& path) = 0;
  // The whole file at `path`, empty when it cannot be read; without a copy where the files are in
  // memory. Valid until the files next change or View is called again.
  virtual std::span<const std::uint8_t> View(const std::string& path) = 0;
  // Writes `bytes` as the whole file at `path`, in place when it exists; false when it could not.
  virtual bool Write(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
  // Cuts the file at `path` to `size` bytes; false when it could not.
  virtual bool Cut(const std::string& path, std::uint64_t size) = 0;
  // Gives the file `from` the name `to`, replacing a file of that name; false when it could not.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Deletes the file at `path`; false when it could not.
  virtual bool Remove(const std::string& path) = 0;
  // The identity of the file that `path` names now, or nothing.
  virtual std::optional<io::FileIdentity> IdentityAt(const std::string& path) = 0;
  // What the folder holds, into `image`, whose room may be used again.
  virtual void Image(FolderImage* image) = 0;
  // With false, the system answers every copy inside it (CopyAt) with ENOSYS from now on, as one
  // that cannot copy does.
  virtual void AllowCopyInside(bool allowed) = 0;
};

// The files of the process's runs, emptied for a new run: in memory, or the real files of the
// process's workspace when the environment sets PADLOOM_FUZZ_REAL_FILES (to anything but 0).
RunFiles& FreshRunFiles();

}  // namespace padloom::fuzz
