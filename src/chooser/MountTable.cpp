#include "chooser/MountTable.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace padloom::chooser {
namespace {

// File systems that hold no user files: kernel views, control files and memory-backed run-time
// folders.
constexpr std::array<std::string_view, 25> kPseudoTypes = {
    "autofs", "binfmt_misc", "bpf",         "cgroup",          "cgroup2",    "configfs",  "debugfs",
    "devpts", "devtmpfs",    "efivarfs",    "fusectl",         "hugetlbfs",  "mqueue",    "nsfs",
    "proc",   "pstore",      "ramfs",       "rpc_pipefs",      "securityfs", "selinuxfs", "sysfs",
    "tmpfs",  "tracefs",     "fuse.portal", "fuse.gvfsd-fuse",
};

constexpr std::array<std::string_view, 3> kSystemTrees = {"/proc", "/sys", "/dev"};

bool IsPseudo(std::string_view type) {
  return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

bool InSystemTree(std::string_view root) {
  return std::any_of(kSystemTrees.begin(), kSystemTrees.end(), [root](std::string_view tree) {
    return root.substr(0, tree.size()) == tree &&
           (root.size() == tree.size() || root[tree.size()] == '/');
  });
}

// The mounts file writes a blank, a tab, a line break and a backslash as three octal digits.
std::string Unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> MountRoots(std::string_view mounts) {
  std::vector<std::string> roots;
  std::istringstream lines{std::string(mounts)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device;
    std::string root;
    std::string type;
    if (!(fields >> device >> root >> type)) {
      continue;
    }
    root = Unescape(root);
    if (root.empty() || root.front() != '/' || IsPseudo(type) || InSystemTree(root)) {
      continue;
    }
    roots.push_back(root);
  }
  // "/" is a prefix of every other root, so sorting puts it first.
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  return roots;
}

}  // namespace padloom::chooser
