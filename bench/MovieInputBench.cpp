// The movie input view reads only the rows on screen: showing a screen, and scrolling, cost the
// same at both ends of a movie of 10 million frames as in a movie of 1 thousand. Each case times
// its subject beside its baseline in the same run and reports the ratio (1 is the goal).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "SparseMovie.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/MovieCommands.h"
#include "view/InputLayout.h"
#include "view/RowText.h"
#include "view/VisibleRows.h"

namespace padloom {
namespace {

using Clock = std::chrono::steady_clock;
using io::kMovieChannel;

// A screen of the view: the rows a tall window shows.
constexpr std::int64_t kScreenRows = 40;

// A movie on its own channels, opened as the window opens it.
class OpenMovie {
 public:
  OpenMovie(const testing::TempDir& dir, std::int32_t frame_count)
      : m_path(dir.File("movie" + std::to_string(frame_count) + ".smv")) {
    bench::WriteSparseMovie(m_path, frame_count);
    m_ok = m_channels.Open(kMovieChannel, m_path) == 0;
  }
  bool ok() const { return m_ok; }
  InputLayout Layout() {
    const io::ReadResult frames = m_channels.Read32(kMovieChannel, 17);
    return LayoutFor(bench::kDataOffset + 1, static_cast<std::int32_t>(frames.value),
                     {true, true, false, false, false});
  }
  VisibleRows View() {
    return VisibleRows(InputReader(
        Layout(), [this](std::int64_t position, std::span<std::uint8_t> buffer, std::size_t* done) {
          return m_channels.ReadSpan(kMovieChannel, position, buffer, done);
        }));
  }

 private:
  std::string m_path;
  io::OsFileSystem m_files;
  io::FileChannels m_channels{m_files};
  bool m_ok = false;
};

// What showing a screen costs: the rows read and each row's line of text made.
std::size_t ShowScreen(VisibleRows& view, std::int64_t top) {
  view.Show(top, kScreenRows);
  std::size_t characters = 0;
  for (const InputRow& row : view.rows()) {
    characters += RowLine(row).size();
  }
  return characters;
}

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Opening the view (its first screen, from frame 0) and showing a screen at the start and at the
// end of a movie of 10 million frames, each beside the first screen of a 1 thousand-frame movie.
void BM_ShowScreenTenMillionBesideOneThousand(benchmark::State& state) {
  bench::SparsePair<OpenMovie> movies;
  if (!movies.Ready(state)) {
    return;
  }
  const std::int64_t last_top = bench::kTenMillionFrames + 1 - kScreenRows;
  Clock::duration baseline{}, start{}, end{};
  std::int64_t rows_read = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    VisibleRows small_view = movies.small.View();
    benchmark::DoNotOptimize(ShowScreen(small_view, 0));
    const auto t1 = Clock::now();
    VisibleRows large_view = movies.large.View();
    benchmark::DoNotOptimize(ShowScreen(large_view, 0));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(ShowScreen(large_view, last_top));
    const auto t3 = Clock::now();
    baseline += t1 - t0;
    start += t2 - t1;
    end += t3 - t2;
    rows_read += large_view.reader().rows_read();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["us_1k_open"] = Seconds(baseline) / n * 1e6;
  state.counters["us_10M_open"] = Seconds(start) / n * 1e6;
  state.counters["us_10M_end"] = Seconds(end) / n * 1e6;
  state.counters["ratio_open"] = Seconds(start) / Seconds(baseline);
  state.counters["ratio_end"] = Seconds(end) / Seconds(baseline);
  state.counters["rows_per_screen"] = static_cast<double>(rows_read) / n / 2;
}
BENCHMARK(BM_ShowScreenTenMillionBesideOneThousand)->Unit(benchmark::kMicrosecond);

// Scrolling near the end of the 10 million-frame movie, beside the same steps at the start of the
// 1 thousand-frame movie: 100 steps of a row down, then 20 of a page, the rows each step reads and
// the time they take.
void BM_ScrollStepsTenMillionBesideOneThousand(benchmark::State& state) {
  bench::SparsePair<OpenMovie> movies;
  if (!movies.Ready(state)) {
    return;
  }
  constexpr std::int64_t kRowSteps = 100;
  constexpr std::int64_t kPageSteps = 20;
  constexpr std::int64_t kPage = kScreenRows - 1;
  struct Case {
    VisibleRows view;
    std::int64_t from;
    Clock::duration spent{};
    std::int64_t row_step_rows = 0;
    std::int64_t page_step_rows = 0;
  };
  Case cases[] = {{movies.small.View(), 0}, {movies.large.View(), bench::kTenMillionFrames - 2000}};
  for (auto _ : state) {
    for (Case& c : cases) {
      ShowScreen(c.view, c.from);
      const auto t0 = Clock::now();
      const std::int64_t before_rows = c.view.reader().rows_read();
      for (std::int64_t step = 1; step <= kRowSteps; ++step) {
        benchmark::DoNotOptimize(ShowScreen(c.view, c.from + step));
      }
      const std::int64_t before_pages = c.view.reader().rows_read();
      for (std::int64_t step = 1; step <= kPageSteps; ++step) {
        benchmark::DoNotOptimize(ShowScreen(c.view, c.from + kRowSteps + step * kPage));
      }
      c.spent += Clock::now() - t0;
      c.row_step_rows += before_pages - before_rows;
      c.page_step_rows += c.view.reader().rows_read() - before_pages;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["rows_per_row_step_1k"] =
      static_cast<double>(cases[0].row_step_rows) / n / kRowSteps;
  state.counters["rows_per_row_step_10M"] =
      static_cast<double>(cases[1].row_step_rows) / n / kRowSteps;
  state.counters["rows_per_page_step_1k"] =
      static_cast<double>(cases[0].page_step_rows) / n / kPageSteps;
  state.counters["rows_per_page_step_10M"] =
      static_cast<double>(cases[1].page_step_rows) / n / kPageSteps;
  state.counters["ratio_time"] = Seconds(cases[1].spent) / Seconds(cases[0].spent);
}
BENCHMARK(BM_ScrollStepsTenMillionBesideOneThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace padloom
