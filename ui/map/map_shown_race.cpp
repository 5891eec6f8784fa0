/*
 * Remembers which race the map shows and the document revision it was plotted at. FollowActivePage
 * sets page, document and name together, and Plotted has to come after it, as it takes the
 * revision from that document. IsCurrent and DrawnAsItIs compare this with the present state, and
 * the last two methods put the outcome into words.
 */
#include "map_shown_race.h"

#include <utility>

namespace ui {

MapShownRace::MapShownRace(ActiveRacePage activePage, const moddata::MapCalibration& calibration)
    : activePage_(std::move(activePage)), calibration_(calibration) {}

void MapShownRace::FollowActivePage() {
  page_ = ActivePage();
  document_ = page_ ? &page_->Document() : nullptr;
  name_ = document_ ? document_->Title() : QString();
}

void MapShownRace::Plotted(const moddata::RacePlot& plot) {
  plotted_ = plot;
  plottedRevision_ = document_ ? document_->Revision() : 0;
}

bool MapShownRace::IsCurrent() const {
  // The document is compared as well, since the same page may have come to hold another one.
  return document_ && page_ && ActivePage() == page_ && &page_->Document() == document_.data();
}

bool MapShownRace::DrawnAsItIs() {
  if (!document_) return false;
  // A new revision need not change the drawing: if plotted at 7 and the document is at 9 with an
  // equal plot, 9 is recorded, so the next call need not plot again.
  if (plottedRevision_ != document_->Revision() &&
      moddata::PlotRace(document_->Content(), calibration_) == plotted_) {
    plottedRevision_ = document_->Revision();
  }
  return plottedRevision_ == document_->Revision();
}

QString MapShownRace::WhyNotEditable() {
  if (!IsCurrent()) {
    const DesignerView* active = ActivePage();
    return active ? name_ + QStringLiteral(" is not the race the main window shows: show ") +
                        active->Document().Title() + QStringLiteral(" to edit it here.")
                  : QStringLiteral(
                        "No race page is in front: bring one forward to edit its race here.");
  }
  if (!DrawnAsItIs()) {
    return QStringLiteral("The map shows ") + name_ +
           QStringLiteral(" as it was before the last change: show it again to edit it here.");
  }
  return {};
}

QString MapShownRace::RaceToOffer() {
  const DesignerView* active = ActivePage();
  if (active == nullptr || (IsCurrent() && DrawnAsItIs())) return {};
  return active->Document().Title();
}

}  // namespace ui
