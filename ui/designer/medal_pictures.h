#pragma once

#include <QPixmap>

#include "moddata/races/race_stats.h"

namespace ui {

// A 20 x 20 picture of a gold, silver or bronze medal on a transparent ground.
QPixmap MedalPicture(moddata::Medal medal);

}  // namespace ui
