// Reads the input as the system's table of mounted file systems, as the chooser's drive list does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "chooser/MountTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using padloom::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> roots = padloom::chooser::MountRoots(text);
  Require(std::is_sorted(roots.begin(), roots.end()), "the roots are sorted");
  // Looking at neighbours is enough, because the check above has shown that equal roots would
  // stand side by side.
  Require(std::adjacent_find(roots.begin(), roots.end()) == roots.end(), "each root comes once");
  for (const std::string& root : roots) {
    Require(!root.empty() && root.front() == '/', "a root is an absolute path");
    for (const std::string_view tree : {"/proc", "/sys", "/dev"}) {
      // The name must end or go on with a slash after the prefix: "/dev/shm" is under "/dev",
      // while "/devices" is not.
      const bool under = root.compare(0, tree.size(), tree) == 0 &&
                         (root.size() == tree.size() || root[tree.size()] == '/');
      Require(!under, "nothing under /proc, /sys or /dev is a drive");
    }
  }
  // "/" is a prefix of every absolute path and so sorts before the others; a set without it passes
  // too.
  Require(roots.empty() || roots.front() == "/" ||
              std::find(roots.begin(), roots.end(), "/") == roots.end(),
          "the root of everything comes first");
  return 0;
}
