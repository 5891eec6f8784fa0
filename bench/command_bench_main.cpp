#include <benchmark/benchmark.h>

#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "bench_panel.h"
#include "command_benchmarks.h"
#include "map_view_benchmarks.h"
#include "race_check_benchmarks.h"
#include "ui/common/look.h"

// Usage: vantorra-command-bench [benchmark flags] SAMPLE_GAME_FOLDER
// Works on a copy of the folder, in an offscreen window.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  ui::ApplyDesignedLook(app);
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " [benchmark flags] SAMPLE_GAME_FOLDER\n";
    return 2;
  }
  bench::BenchPanel panel(argv[1]);
  bench::RegisterCommandBenchmarks(panel);
  bench::RegisterMapViewBenchmarks(panel);
  bench::RegisterRaceCheckBenchmarks(panel);
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return ran > 0 ? 0 : 1;  // a filter that matches nothing is a broken script
}
