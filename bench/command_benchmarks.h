#pragma once

#include "bench_panel.h"

namespace bench {

// Each command of the panel, driven through its real widgets, beside its floor
// measured in the same process: the bare file reads and writes of the same bytes
// and the same texts set on bare widgets.
void RegisterCommandBenchmarks(BenchPanel& panel);

}  // namespace bench
