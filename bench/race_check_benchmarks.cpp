#include "race_check_benchmarks.h"

#include <QImage>
#include <string>

#include "measured_loop.h"
#include "moddata/races/race_checks.h"
#include "moddata/races/race_page_content.h"
#include "ui/designer/race_designer_page.h"

namespace bench {
namespace {

// A race of 100 used rows 40 m apart, in car 411, with the faults a designer
// meets: a car id that is no vehicle, a point on the one before it, a Z of 0
// and, on the grid, rows after a row whose X is 0.
moddata::RacePageContent MarkedRace(int endingRow) {
  moddata::RacePageContent page;
  page.thresholds = {{{1, 0}, {1, 30}, {2, 0}}};
  page.start = {"-1000.00000", "500.00000", "10.00000"};
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    page.checkpoints[static_cast<std::size_t>(row - 1)] = {
        std::to_string(-1000 + 40 * row) + ".00000",
        std::to_string(500 + (row % 7) * 25) + ".00000", "10.00000", "411"};
  }
  page.checkpoints[6].carId = "9999";
  page.checkpoints[20] = page.checkpoints[19];
  page.checkpoints[30].z = "0.00000";
  if (endingRow > 0) page.checkpoints[static_cast<std::size_t>(endingRow - 1)].x = "0";
  return page;
}

void CheckPage(benchmark::State& state) {
  const moddata::RacePageContent page = MarkedRace(0);
  const moddata::WorldArea map{-3000, 3000, -3000, 3000};
  const MeasuredLoop loop(state, "RaceChecks");
  for (auto _ : state) benchmark::DoNotOptimize(moddata::CheckRace(page, map));
}

// The North page's grid showing the marked race, painted whole into an image
// of its size, as the backing store would be; the race goes again afterwards
// (one undo step) so the other benchmarks find the sample race.
void RepaintMarkedGrid(benchmark::State& state, BenchPanel& panel) {
  ui::RaceDesignerPage& page = *panel.form().TabSheet5;
  page.Document().Apply(QStringLiteral("Marked race"), MarkedRace(60));
  SettleEvents();
  QWidget& grid = *page.Controls().checkpointGrid->viewport();
  QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
  {
    const MeasuredLoop loop(state, "MarkedGridRepaint");
    for (auto _ : state) grid.render(&image);
  }
  page.Undo();
  SettleEvents();
}

}  // namespace

void RegisterRaceCheckBenchmarks(BenchPanel& panel) {
  benchmark::RegisterBenchmark("RaceChecks", CheckPage)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "MarkedGridRepaint", [&panel](benchmark::State& state) { RepaintMarkedGrid(state, panel); })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

}  // namespace bench
