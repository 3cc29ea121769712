#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace padloom::chooser {

// The roots of the mounted file systems in `mounts`, text in the form of /proc/self/mounts:
// "/" first, the others sorted, each once; pseudo and memory file systems (proc, sysfs, cgroup,
// devpts, mqueue, tmpfs, ...) and everything mounted under /proc, /sys or /dev are left out.
std::vector<std::string> MountRoots(std::string_view mounts);

}  // namespace padloom::chooser
