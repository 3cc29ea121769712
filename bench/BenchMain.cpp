// Runs the benchmarks, then prints each goal as the ratio of a case to its baseline; exits with 1
// when a goal that ran was missed, or its benchmark failed.
//
// The movies are written into a fresh folder under --padloom_folder=PATH (default: /dev/shm when
// it is a folder, else the system's temporary folder). A folder in memory measures what the code
// costs beside what the kernel's own copy or rewrite costs; on a disk both sides also wait for it.

#include <benchmark/benchmark.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"

namespace {

constexpr const char* kFolderFlag = "--padloom_folder=";

// Takes --padloom_folder out of the arguments; the folder it names, or the default.
std::string TakeFolder(int* argc, char** argv) {
  std::string folder;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], kFolderFlag, std::strlen(kFolderFlag)) == 0) {
      folder = argv[i] + std::strlen(kFolderFlag);
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  std::error_code error;
  if (folder.empty() && std::filesystem::is_directory("/dev/shm", error)) {
    folder = "/dev/shm";
  }
  return folder;
}

// Whether the folder at `path` is in memory, as the run's first line tells.
std::string KindOf(const std::string& path) {
#ifdef __linux__
  struct statfs info {};
  if (::statfs(path.c_str(), &info) == 0) {
    return info.f_type == TMPFS_MAGIC ? "in memory (tmpfs)" : "not in memory (not tmpfs)";
  }
#endif
  static_cast<void>(path);
  return "of an unknown kind";
}

}  // namespace

int main(int argc, char** argv) {
  padloom::bench::StartChildFactory();
  const std::string folder = TakeFolder(&argc, argv);
  // The fixtures make their folders under the system's temporary folder, which TMPDIR names.
  if (!folder.empty()) {
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    padloom::bench::StopChildFactory();
    return 1;
  }
  // Every repetition of a case starts with the disk's work of the cases before it done.
  padloom::bench::SetBetweenRepetitions(padloom::bench::SettleRunFolder);
  const std::string movies = std::filesystem::temp_directory_path().string();
  std::cout << "Movies in " << movies << ", " << KindOf(movies) << "\n";
  padloom::bench::RatioReporter reporter(::isatty(STDOUT_FILENO)
                                             ? benchmark::ConsoleReporter::OO_Color
                                             : benchmark::ConsoleReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const int missed = reporter.PrintSummary(std::cout);
  benchmark::Shutdown();
  padloom::bench::StopChildFactory();
  return missed == 0 ? 0 : 1;
}
