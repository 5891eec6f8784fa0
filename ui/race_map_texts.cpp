/*
 * Copies a race page's start and checkpoint positions for the map as plain text, without checking
 * that they are numbers, and picks the page by the selected tab.
 */
#include "race_map_texts.h"

namespace ui {
namespace {

// Tied to the order of the tabs: a tab inserted before these shifts them and makes the switch
// below choose wrongly.
constexpr int kNorthPageIndex = 3;
constexpr int kSouthPageIndex = 4;
constexpr int kXColumn = 1;
constexpr int kYColumn = 2;

}  // namespace

moddata::RaceMapTexts MapTextsOf(const RaceDesignerPage& page) {
  moddata::RaceMapTexts texts;
  texts.start = {page.startEdits[0]->text().toStdString(),
                 page.startEdits[1]->text().toStdString()};
  for (int row = 1; row <= moddata::kCheckpointsPerRace; ++row) {
    // Row 1 of the grid fills element 0.
    texts.checkpoints[static_cast<std::size_t>(row - 1)] = {
        page.checkpointGrid->Cell(kXColumn, row).toStdString(),
        page.checkpointGrid->Cell(kYColumn, row).toStdString()};
  }
  return texts;
}

std::optional<moddata::RaceMapTexts> ActiveRaceMapTexts(const QTabWidget& pageControl,
                                                        const RaceDesignerPage& north,
                                                        const RaceDesignerPage& south) {
  switch (pageControl.currentIndex()) {
    case kNorthPageIndex:
      return MapTextsOf(north);
    case kSouthPageIndex:
      return MapTextsOf(south);
    default:
      return std::nullopt;
  }
}

}  // namespace ui
