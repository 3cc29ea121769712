// 16-bit values through the file channels one call each, as headers and views read and write them,
// beside their baseline: the same values with one pread or pwrite system call each. Reads near each
// other share one cached block; scattered writes are written back as they were made, so they cost
// about what their system calls do.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "support/TempDir.h"

namespace {

using padloom::io::FileChannels;
using padloom::io::OsFileSystem;
using padloom::testing::Bytes;
using padloom::testing::TempDir;
using padloom::testing::WriteFileBytes;

constexpr std::int64_t kCalls = 100'000;
constexpr std::int64_t kStride = 10;  // bytes from one value to the next
constexpr std::size_t kFileSize = static_cast<std::size_t>(kCalls * kStride);

void CountCalls(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kCalls);
  // Shown as seconds per call, with an SI prefix ("15.5ns").
  state.counters["time_per_call"] = benchmark::Counter(
      static_cast<double>(kCalls),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChannelWrite16(benchmark::State& state) {
  TempDir dir;
  OsFileSystem files;
  FileChannels channels(files);
  if (channels.Open(1, dir.File("write.bin")) != 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  int errors = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kCalls; ++i) {
      errors |= channels.Write16(1, 1 + i * kStride, static_cast<std::uint16_t>(i));
    }
    errors |= channels.Flush(1);
  }
  errors |= channels.Close(1);
  if (errors != 0) {
    state.SkipWithError("a write failed");
  }
  CountCalls(state);
}
BENCHMARK(BM_ChannelWrite16)->Unit(benchmark::kMillisecond);

void BM_ChannelRead16(benchmark::State& state) {
  TempDir dir;
  const std::string path = dir.File("read.bin");
  WriteFileBytes(path, Bytes(kFileSize, 0x5A));
  OsFileSystem files;
  FileChannels channels(files);
  if (channels.OpenForReading(1, path) != 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  int errors = 0;
  std::uint32_t sum = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kCalls; ++i) {
      const auto read = channels.Read16(1, 1 + i * kStride);
      errors |= read.error;
      sum += read.value;
    }
    benchmark::DoNotOptimize(sum);
  }
  if (errors != 0) {
    state.SkipWithError("a read failed");
  }
  CountCalls(state);
}
BENCHMARK(BM_ChannelRead16)->Unit(benchmark::kMillisecond);

void BM_BaselinePwrite16(benchmark::State& state) {
  TempDir dir;
  const int fd = ::open(dir.File("pwrite.bin").c_str(), O_RDWR | O_CREAT, 0666);
  if (fd < 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  bool failed = false;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kCalls; ++i) {
      const unsigned char bytes[2] = {static_cast<unsigned char>(i),
                                      static_cast<unsigned char>(i >> 8)};
      failed |= ::pwrite(fd, bytes, 2, static_cast<off_t>(i * kStride)) != 2;
    }
  }
  ::close(fd);
  if (failed) {
    state.SkipWithError("a write failed");
  }
  CountCalls(state);
}
BENCHMARK(BM_BaselinePwrite16)->Unit(benchmark::kMillisecond);

void BM_BaselinePread16(benchmark::State& state) {
  TempDir dir;
  const std::string path = dir.File("pread.bin");
  WriteFileBytes(path, Bytes(kFileSize, 0x5A));
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  bool failed = false;
  std::uint32_t sum = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kCalls; ++i) {
      unsigned char bytes[2] = {0, 0};
      failed |= ::pread(fd, bytes, 2, static_cast<off_t>(i * kStride)) != 2;
      sum += static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
    }
    benchmark::DoNotOptimize(sum);
  }
  ::close(fd);
  if (failed) {
    state.SkipWithError("a read failed");
  }
  CountCalls(state);
}
BENCHMARK(BM_BaselinePread16)->Unit(benchmark::kMillisecond);

}  // namespace
