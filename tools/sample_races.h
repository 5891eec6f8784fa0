#pragma once

#include "moddata/files/mod_folder.h"

namespace tools {

// Writes races of both sets that look designed: start positions, winding routes
// of checkpoints in the set's half of the map with vehicles from the reference
// list, medal thresholds, and for some races the results the game would record.
void WriteSampleRaces(const moddata::ModFolder& folder);

}  // namespace tools
