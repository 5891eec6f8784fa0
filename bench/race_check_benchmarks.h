#pragma once

#include "bench_panel.h"

namespace bench {

// The race checks of a whole page, as they run after each edit, and a repaint
// of the grid they mark.
void RegisterRaceCheckBenchmarks(BenchPanel& panel);

}  // namespace bench
