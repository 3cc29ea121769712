#include <gtest/gtest.h>

#include "chooser/MountTable.h"

namespace padloom::chooser {
namespace {

TEST(MountTableTest, KeepsTheRootsOfRealFileSystemsWithTheRootFirst) {
  // device, mount point, type, options, dump, pass: as /proc/self/mounts writes them.
  const char* const mounts =
      "sysfs /sys sysfs rw,nosuid 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sda2 /home ext4 rw,relatime 0 0\n"
      "overlay / overlay rw,lowerdir=/x 0 0\n"  // a container's root is still the root
      "tmpfs /run tmpfs rw 0 0\n"               // memory-backed run-time folder
      "cgroup /sys/fs/cgroup/cpu cgroup rw 0 0\n"
      "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"  // a blank is written as \040
      "/dev/sda2 /home ext4 rw,relatime 0 0\n"        // the same root mounted twice
      "mqueue /dev/mqueue mqueue rw 0 0\n"
      "devpts /dev/pts devpts rw 0 0\n"
      "/dev/sda1 /boot/efi vfat rw 0 0\n"
      "/dev/sdc1 /dev/odd ext4 rw 0 0\n"   // anything under /dev is the system's
      "/dev/sdd1 /sysadmin ext4 rw 0 0\n"  // only a name-mate of /sys
      "broken line\n"
      "\n";
  const std::vector<std::string> expected = {"/", "/boot/efi", "/home", "/media/usb stick",
                                             "/sysadmin"};
  EXPECT_EQ(MountRoots(mounts), expected);
}

}  // namespace
}  // namespace padloom::chooser
