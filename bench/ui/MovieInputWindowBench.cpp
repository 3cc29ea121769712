// The movie input window itself: opening it and showing its screen at both ends of a movie of 10
// million frames, beside opening it over 1 thousand frames, painted offscreen. Beside them, the
// same table as a plain QTableView over every frame, which the window does not use: its cost
// grows with the movie.

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <chrono>
#include <memory>

#include "BenchMovies.h"
#include "SparseMovie.h"
#include "app/MovieInputModel.h"
#include "app/MovieInputWindow.h"

namespace padloom {
namespace {

using Clock = std::chrono::steady_clock;

// A movie opened as the main window opens it, with the window's state around it.
struct OpenMovie {
  OpenMovie(const testing::TempDir& dir, std::int32_t frame_count) {
    const std::string path = dir.File("movie" + std::to_string(frame_count) + ".smv");
    bench::WriteSparseMovie(path, frame_count);
    opened = desk.Open(path);
    main.resize(480, 400);
  }
  bool ok() const { return opened; }

  bench::MovieDesk desk;
  QWidget main;
  bool opened = false;
};

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Opens a fresh window over `movie` and paints it; the window is returned for more steps.
std::unique_ptr<MovieInputWindow> OpenWindow(OpenMovie& movie) {
  auto window = std::make_unique<MovieInputWindow>(movie.desk.grid, movie.desk.frames,
                                                   movie.desk.movie, &movie.main);
  window->Open();
  QApplication::processEvents();
  benchmark::DoNotOptimize(window->grab());
  return window;
}

void BM_WindowTenMillionBesideOneThousand(benchmark::State& state) {
  bench::SparsePair<OpenMovie> movies;
  if (!movies.Ready(state)) {
    return;
  }
  Clock::duration baseline{}, open{}, end{};
  std::int64_t rows_on_screen = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    OpenWindow(movies.small);
    const auto t1 = Clock::now();
    std::unique_ptr<MovieInputWindow> window = OpenWindow(movies.large);
    const auto t2 = Clock::now();
    window->scroll_bar().setValue(window->scroll_bar().maximum());
    benchmark::DoNotOptimize(window->grab());
    const auto t3 = Clock::now();
    baseline += t1 - t0;
    open += t2 - t1;
    end += t3 - t2;
    rows_on_screen = window->model().rowCount();
  }
  state.counters["ms_1k_open"] = Seconds(baseline) / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ms_10M_open"] = Seconds(open) / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ms_10M_end"] = Seconds(end) / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ratio_open"] = Seconds(open) / Seconds(baseline);
  state.counters["ratio_end"] = Seconds(end) / Seconds(baseline);
  state.counters["rows_held"] = static_cast<double>(rows_on_screen);
}
BENCHMARK(BM_WindowTenMillionBesideOneThousand)->Unit(benchmark::kMillisecond);

// The rejected shape: one table row per frame, every frame known to the view.
class EveryFrameModel final : public QAbstractTableModel {
 public:
  explicit EveryFrameModel(int rows) : m_rows(rows) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : m_rows;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 3;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
  }

 private:
  int m_rows;
};

std::chrono::duration<double> OpenPlainTable(int rows) {
  const auto t0 = Clock::now();
  EveryFrameModel model(rows);
  QTableView table;
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table.verticalHeader()->hide();
  table.setModel(&model);
  table.resize(400, 400);
  table.show();
  QApplication::processEvents();
  benchmark::DoNotOptimize(table.grab());
  return Clock::now() - t0;
}

void BM_PlainTableViewTenMillionBesideOneThousand(benchmark::State& state) {
  std::chrono::duration<double> baseline{}, subject{};
  for (auto _ : state) {
    baseline += OpenPlainTable(bench::kThousandFrames + 1);
    subject += OpenPlainTable(bench::kTenMillionFrames + 1);
  }
  state.counters["ratio_open"] = subject / baseline;
}
BENCHMARK(BM_PlainTableViewTenMillionBesideOneThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace padloom

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
