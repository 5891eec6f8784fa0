#pragma once

#include "bench_panel.h"

namespace bench {

// A repaint of the map window's view at several zooms over the sample
// folder's picture, and the memory its reduced copies take.
void RegisterMapViewBenchmarks(BenchPanel& panel);

}  // namespace bench
