#pragma once

#include <string>

#include "io/FileChannels.h"

namespace padloom::io {

// Sets `*may` to whether a new file may take the name `path`: true when nothing is there or the
// name leads, through symbolic links, to a regular file; false for a folder, a device, a named pipe
// or a socket. Returns 0, or the file error that kept the name from being looked at.
[[nodiscard]] int MayReplace(FileChannels& channels, const std::string& path, bool* may);

// A new file for the name `target`, written on one channel and given that name only once it is
// complete and durable. Until then an earlier file of that name stays whole; the name is then
// replaced, so a symbolic link of that name is replaced rather than written through and the other
// names of a hard-linked file keep their bytes. Where the system has unnamed files, the new file
// has none until Commit, so a process killed before that leaves nothing; elsewhere it is a hidden
// file ".NAME.padloom-N" beside the target. Move-only; one that ends uncommitted is discarded.
class FileReplacement {
 public:
  // An empty replacement: it holds nothing and cannot begin.
  FileReplacement() = default;
  // `channels` must outlive the replacement; nothing is opened until Begin.
  FileReplacement(FileChannels& channels, int channel, std::string target);
  ~FileReplacement() { Discard(); }
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Removes the hidden files that earlier replacements of `target` left when they were stopped,
  // then opens the new, empty file on the channel. kPathFileAccess when `target` names something
  // that is not a regular file; after any failure nothing is open and nothing was created.
  [[nodiscard]] int Begin();
  // True from a successful Begin until Commit or Discard.
  explicit operator bool() const { return m_open; }
  int channel() const { return m_channel; }
  const std::string& target() const { return m_target; }
  // Makes the new file durable, closes it, gives it the name `target` and makes the folder's names
  // durable. 0, or the file error after which the new file is gone and `target` is as it was.
  [[nodiscard]] int Commit();
  // Closes the new file and removes it; `target` is left as it was. 0 or the close's file error.
  int Discard();
  // Lets go of the new file without closing or removing it: its channel's owner closes it.
  void Release() { m_open = false; }

 private:
  std::string HiddenName(int attempt) const;
  void RemoveLeftOvers();
  int CreateHidden();
  int NameUnnamed();

  FileChannels* m_channels = nullptr;
  int m_channel = 0;
  std::string m_target;
  bool m_open = false;
  // The new file's name until Commit; empty while the file has none.
  std::string m_hidden;
};

}  // namespace padloom::io
