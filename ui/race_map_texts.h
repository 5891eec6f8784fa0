#pragma once

#include <QTabWidget>
#include <optional>

#include "moddata/race_plot.h"
#include "race_designer_page.h"

namespace ui {

// What the map reads of a designer page: its start X and Y edits and columns 1
// and 2 of its checkpoint grid, as they stand, saved or not.
moddata::RaceMapTexts MapTextsOf(const RaceDesignerPage& page);

// The texts of the designer page selected in the page control: index 3 is the
// North page, index 4 the South page; any other page has no race to plot.
std::optional<moddata::RaceMapTexts> ActiveRaceMapTexts(const QTabWidget& pageControl,
                                                        const RaceDesignerPage& north,
                                                        const RaceDesignerPage& south);

}  // namespace ui
