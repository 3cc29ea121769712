#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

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

// The reason a permissions row gives when it cannot show anything.
inline constexpr const char* kPermissionsDoNotBind =
    "this user may write without write permission (root), so permissions cannot show that "
    "reading needs no write access";

}  // namespace padloom::testing
