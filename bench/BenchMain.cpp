// Runs the benchmarks, then prints each goal as the ratio of a case to its baseline.
//
// The movies are written into a fresh folder under --padloom_folder=PATH (default: /dev/shm when
// it is a folder, else the system's temporary folder). A folder in memory measures what the code
// costs beside what the kernel's own copy or rewrite costs; on a disk both sides also wait for it.

#include <benchmark/benchmark.h>
#include <unistd.h>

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
  std::cout << "Movies in " << std::filesystem::temp_directory_path().string() << "\n";
  padloom::bench::RatioReporter reporter(::isatty(STDOUT_FILENO)
                                             ? benchmark::ConsoleReporter::OO_Color
                                             : benchmark::ConsoleReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(std::cout);
  benchmark::Shutdown();
  padloom::bench::StopChildFactory();
  return 0;
}
