// padloom_hold_file HOW FILE STOP: holds FILE as another program would, prints "held" once it
// does, and lets go when the file STOP exists (or after a minute). HOW is one of
//   lock        opened as Padloom opens a movie, with Padloom's writer lock taken
//   share-read  (Windows) opened for writing, sharing reading only, as an editor may hold a file
//   no-delete   (Windows) opened sharing reading and writing but not deleting or renaming
// Exits 0 after holding, 2 for a wrong command line, 3 when FILE cannot be held so.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "io/OsFileSystem.h"

#ifdef _WIN32
#include <windows.h>

#include "io/WindowsPaths.h"
#endif

namespace {

bool Exists(const std::string& path) {
  padloom::io::OsFileSystem files;
  padloom::io::FileIdentity identity;
  return files.IdentityAt(path, &identity) == 0;
}

void WaitFor(const std::string& stop) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!Exists(stop) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int Held(const std::string& stop) {
  std::printf("held\n");
  std::fflush(stdout);
  WaitFor(stop);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: padloom_hold_file lock|share-read|no-delete FILE STOP\n");
    return 2;
  }
  const std::string how = argv[1];
  const std::string file = argv[2];
  const std::string stop = argv[3];
  if (how == "lock") {
    padloom::io::OsFileSystem files;
    padloom::io::Handle handle = 0;
    if (files.Open(file, padloom::io::OpenMode::kReadWriteExisting, &handle) != 0) {
      return 3;
    }
    const int status = files.Lock(handle) == 0 ? Held(stop) : 3;
    files.Close(handle);
    return status;
  }
#ifdef _WIN32
  const DWORD share = how == "share-read"  ? FILE_SHARE_READ
                      : how == "no-delete" ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                           : ~DWORD{0};
  if (share == ~DWORD{0}) {
    return 2;
  }
  std::wstring wide;
  if (!padloom::io::ExtendedPath(file, &wide)) {
    return 3;
  }
  HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    return 3;
  }
  const int status = Held(stop);
  CloseHandle(held);
  return status;
#else
  // Linux has no sharing modes: another program cannot keep a file from being opened or renamed.
  return how == "share-read" || how == "no-delete" ? 3 : 2;
#endif
}
