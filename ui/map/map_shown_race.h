#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "document/race_document.h"
#include "moddata/races/map_calibration.h"
#include "moddata/races/race_plot.h"
#include "ui/common/designer_view.h"

namespace ui {

// The designer page selected in the main window, if one is.
using ActiveRacePage = std::function<DesignerView*()>;

// Which race the map window shows, and whether it may edit it: only while it
// is the race the page in front shows and the map draws it as it is now.
class MapShownRace {
 public:
  MapShownRace(ActiveRacePage activePage, const moddata::MapCalibration& calibration);

  // From now on, the race the page in front shows (none without one).
  void FollowActivePage();
  // The map drew `plot` of the race as it is now.
  void Plotted(const moddata::RacePlot& plot);

  DesignerView* Page() const { return page_; }
  document::RaceDocument* Document() const { return document_.data(); }
  DesignerView* ActivePage() const { return activePage_ ? activePage_() : nullptr; }
  // "North race 2"; empty when the map showed no race.
  const QString& Name() const { return name_; }
  // The race shown is the one the main window shows now.
  bool IsCurrent() const;
  // The map draws the race as it is now: an edit that moves no point leaves
  // the plot as good as new.
  bool DrawnAsItIs();
  // Why an edit on the map would not go to the race; empty when it would.
  QString WhyNotEditable();
  // The race to offer in the map's bar ("North race 5"): the page in front's,
  // while the map shows another race or this one as it was; empty otherwise.
  QString RaceToOffer();

 private:
  ActiveRacePage activePage_;
  const moddata::MapCalibration& calibration_;
  DesignerView* page_ = nullptr;               // the page the map was last shown for
  QPointer<document::RaceDocument> document_;  // the race it showed then
  QString name_;
  moddata::RacePlot plotted_;     // what the map draws of it
  unsigned plottedRevision_ = 0;  // the race's revision that plot was seen to fit
};

}  // namespace ui
