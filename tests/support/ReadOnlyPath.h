#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/FaultyFileSystem.h"

namespace padloom::testing {

// Takes the write permission of a file or a folder away while it lives, and gives it back at the
// end, so that a TempDir can still remove what it holds.
class ReadOnlyPath {
 public:
  explicit ReadOnlyPath(std::string path) : m_path(std::move(path)) {
    m_before = std::filesystem::status(m_path).permissions();
    std::filesystem::permissions(m_path, m_before & ~kWrite);
  }
  ~ReadOnlyPath() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, m_before, ignored);
  }
  ReadOnlyPath(const ReadOnlyPath&) = delete;
  ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

  // True when the system now refuses to write the path. Permissions do not bind every user:
  // for root they change nothing, and a test of them has nothing to show.
  bool Denied() const { return ::access(m_path.c_str(), W_OK) != 0; }

 private:
  static constexpr std::filesystem::perms kWrite = std::filesystem::perms::owner_write |
                                                   std::filesystem::perms::group_write |
                                                   std::filesystem::perms::others_write;
  std::string m_path;
  std::filesystem::perms m_before = std::filesystem::perms::none;
};

// How a test takes write access away: below the channels, as a read-only medium or a file
// without write permission refuses it (this works for every user), or by real permissions, which
// do not bind root; a test of the second kind skips itself when ReadOnlyPath::Denied() is false.
enum class NoWrite { kRefusedBelow, kPermissions };

inline std::string NoWriteName(const ::testing::TestParamInfo<NoWrite>& info) {
  return info.param == NoWrite::kRefusedBelow ? "RefusedBelow" : "Permissions";
}

inline void PrintTo(NoWrite way, std::ostream* out) {
  *out << NoWriteName(::testing::TestParamInfo<NoWrite>(way, 0));
}

// Both ways, for INSTANTIATE_TEST_SUITE_P with NoWriteName.
inline const auto kNoWriteWays = ::testing::Values(NoWrite::kRefusedBelow, NoWrite::kPermissions);

// The reason a permissions row gives when it cannot show anything.
inline constexpr const char* kPermissionsDoNotBind =
    "this user may write without write permission (root), so permissions cannot show that "
    "reading needs no write access";

// Takes write access away while it lives, the way `way` says: from every open through `files`,
// or from each of `paths` by its permissions. Give() hands it back early.
class NoWriteAccess {
 public:
  NoWriteAccess(NoWrite way, FaultyFileSystem& files, const std::vector<std::string>& paths)
      : m_files(files) {
    if (way == NoWrite::kRefusedBelow) {
      m_files.RefuseOpensForWriting(EACCES);
      return;
    }
    for (const std::string& path : paths) {
      m_paths.push_back(std::make_unique<ReadOnlyPath>(path));
    }
  }
  ~NoWriteAccess() { Give(); }
  NoWriteAccess(const NoWriteAccess&) = delete;
  NoWriteAccess& operator=(const NoWriteAccess&) = delete;

  // False when permissions were taken and do not bind this user: the test must skip itself with
  // kPermissionsDoNotBind.
  bool Binds() const {
    for (const auto& path : m_paths) {
      if (!path->Denied()) {
        return false;
      }
    }
    return true;
  }
  // Gives write access back: the permissions as they were, and every fault of `files` healed.
  void Give() {
    m_paths.clear();
    m_files.Heal();
  }

 private:
  FaultyFileSystem& m_files;
  std::vector<std::unique_ptr<ReadOnlyPath>> m_paths;
};

}  // namespace padloom::testing
