#include "Unit2.h"

#include <QLineF>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "map_gestures.h"
#include "map_zoom.h"
#include "mapdraw/route_painting.h"
#include "moddata/files/number_text.h"
#include "ui/common/panel_settings.h"
#include "ui/common/placement.h"

namespace ui {
namespace {

// Room left round a fitted race, in screen pixels.
constexpr int kFitMargin = 40;
// How long typing pauses before a map that follows the page re-plots.
constexpr int kTypingPauseMs = 300;
// How near the pointer must be to a route point's centre to rest on its dot.
constexpr double kDotReach = 4;

QString PlotStopText(const moddata::RacePlot& plot) {
  if (!plot.error) return {};
  const int row = plot.errorField.row;
  const QString where = row == 0 ? QStringLiteral("the start") : QStringLiteral("row %1").arg(row);
  return QStringLiteral("Plot stops at %1: %2").arg(where, QString::fromStdString(*plot.error));
}

}  // namespace

TForm2::TForm2(QWidget* owner, const moddata::MapCalibration& calibration, Dialogs& dialogs,
               ActiveRacePage activePage)
    : QScrollArea(owner),
      Image1(nullptr),
      Labels{},
      route(nullptr),
      controlStrip(nullptr),
      canvas_(new QWidget(this)),
      calibration_(calibration),
      dialogs_(dialogs),
      activePage_(std::move(activePage)),
      gestures_(nullptr) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Form2"));
  setFrameShape(QFrame::NoFrame);
  move(0, 0);
  resize(624, 559);

  // Created in stacking order: the picture, the route over it, the markers on top.
  Image1 = Place<MapImage>(canvas_, "Image1", {0, 0, 0, 0});
  route = new RouteLayer(canvas_);
  for (int number = 1; number <= kMarkers; ++number) {
    Labels[static_cast<std::size_t>(number - 1)] = new MarkerLabel(canvas_, number);
  }
  setWidget(canvas_);
  setAlignment(Qt::AlignCenter);  // a picture smaller than the view sits in its middle
  for (QWidget* tracked : {viewport(), canvas_, static_cast<QWidget*>(Image1)}) {
    tracked->setMouseTracking(true);
  }

  QAction* followRace = AddAction(
      QStringLiteral("Open on race"),
      QStringLiteral("Open the map fitted to the race, and follow typing on the page"), {});
  followRace->setCheckable(true);
  followRace->setChecked(MapOpensOnRace());
  connect(followRace, &QAction::toggled, this, [](bool checked) { SetMapOpensOnRace(checked); });
  const MapControlStrip::Actions actions{
      .zoomOut = AddAction(QStringLiteral("\u2212"), QStringLiteral("Zoom out"),
                           {QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut}),
      .zoomIn = AddAction(
          QStringLiteral("+"), QStringLiteral("Zoom in"),
          {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence::ZoomIn}),
      .actualSize = AddAction(QStringLiteral("100%"), QStringLiteral("Actual size"),
                              {QKeySequence(Qt::Key_0), QKeySequence(Qt::CTRL | Qt::Key_0)}),
      .fitRace = AddAction(QStringLiteral("Fit race"), QStringLiteral("Show the whole race"),
                           {QKeySequence(Qt::Key_F)}),
      .followRace = followRace,
      .showCurrentRace = new QAction(this)};
  connect(actions.zoomOut, &QAction::triggered, this, [this] { ZoomTo(ZoomStepOut(zoom_)); });
  connect(actions.zoomIn, &QAction::triggered, this, [this] { ZoomTo(ZoomStepIn(zoom_)); });
  connect(actions.actualSize, &QAction::triggered, this, [this] { ZoomTo(1); });
  connect(actions.fitRace, &QAction::triggered, this, &TForm2::FitRace);
  connect(actions.showCurrentRace, &QAction::triggered, this, &TForm2::FormShow);
  connect(AddAction(QStringLiteral("Undo"), QStringLiteral("Undo on the race shown"),
                    {QKeySequence(Qt::CTRL | Qt::Key_Z)}),
          &QAction::triggered, this, &TForm2::UndoOnPage);
  connect(AddAction(
              QStringLiteral("Redo"), QStringLiteral("Redo on the race shown"),
              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
          &QAction::triggered, this, &TForm2::RedoOnPage);
  controlStrip = new MapControlStrip(actions, viewport());
  controlStrip->PlaceInCorner();

  followTyping_.setSingleShot(true);
  followTyping_.setInterval(kTypingPauseMs);
  connect(&followTyping_, &QTimer::timeout, this, &TForm2::Replot);
  gestures_ = new MapGestures(*this);
  FitScrollRange();
}

TForm2::~TForm2() = default;

QAction* TForm2::AddAction(const QString& text, const QString& tip,
                           std::initializer_list<QKeySequence> keys) {
  auto* action = new QAction(text, this);
  action->setToolTip(tip);
  action->setShortcuts(QList<QKeySequence>(keys));
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  return action;
}

void TForm2::ShowPicture(QImage picture) {
  Image1->ShowPicture(std::move(picture));
  ApplyZoom();
}

bool TForm2::HasPicture() const {
  return Image1->HasPicture();
}

// A window restored from the taskbar gets a spontaneous show event; only going
// from hidden to shown draws the map anew.
void TForm2::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

bool TForm2::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) controlStrip->PlaceInCorner();
  return QScrollArea::viewportEvent(event);
}

void TForm2::FormShow() {
  page_ = activePage_ ? activePage_() : nullptr;
  document_ = page_ ? &page_->Document() : nullptr;
  shownRaceName_ = document_ ? document_->Title() : QString();
  ShowRaceState();
  HideMarkers();
  ResetMapView();
  PlotRace();
  if (controlStrip->MapFollowRace->isChecked()) FitRace();
}

bool TForm2::ShowsCurrentRace() const {
  return document_ && page_ && activePage_ && activePage_() == page_ &&
         &page_->Document() == document_.data();
}

bool TForm2::DrawsRaceAsItIs() {
  if (!document_) return false;
  if (plottedRevision_ != document_->Revision() &&
      moddata::PlotRace(document_->Content(), calibration_) == plotted_) {
    plottedRevision_ = document_->Revision();
  }
  return plottedRevision_ == document_->Revision();
}

bool TForm2::MayEdit() {
  if (ShowsCurrentRace() && !DrawsRaceAsItIs() && controlStrip->MapFollowRace->isChecked()) {
    Replot();
  }
  const DesignerView* active = activePage_ ? activePage_() : nullptr;
  QString why;
  if (!ShowsCurrentRace()) {
    why = active ? shownRaceName_ + QStringLiteral(" is not the race the main window shows: ") +
                       QStringLiteral("show ") + active->Document().Title() +
                       QStringLiteral(" to edit it here.")
                 : QStringLiteral(
                       "No race page is in front: bring one forward to edit its race "
                       "here.");
  } else if (!DrawsRaceAsItIs()) {
    why = QStringLiteral("The map shows ") + shownRaceName_ +
          QStringLiteral(" as it was before the last change: show it again to edit it here.");
  }
  ShowRaceState();
  controlStrip->ShowPlotStop(why);
  return why.isEmpty();
}

void TForm2::ActiveRaceChanged() {
  if (!isVisible()) return;  // the next show plots the race current then
  if (ShowsCurrentRace()) {
    Replot();  // back on the race shown, which may have been loaded anew
  } else if (activePage_ && activePage_() && controlStrip->MapFollowRace->isChecked()) {
    FormShow();
    return;
  }
  ShowRaceState();
}

void TForm2::ShowRaceState() {
  controlStrip->MapShownRace->setText(shownRaceName_);
  const DesignerView* active = activePage_ ? activePage_() : nullptr;
  const bool offer = active != nullptr && (!ShowsCurrentRace() || !DrawsRaceAsItIs());
  QAction* showCurrent = controlStrip->MapShowCurrentRace->defaultAction();
  if (offer) {
    const QString race = active->Document().Title();
    showCurrent->setText(QStringLiteral("Show ") + race);
    showCurrent->setToolTip(QStringLiteral("Show ") + race +
                            QStringLiteral(" as the main window shows it"));
  }
  controlStrip->MapShowCurrentRace->setVisible(offer);
  controlStrip->PlaceInCorner();
}

void TForm2::UndoOnPage() {
  if (!ShowsCurrentRace()) return;
  page_->Undo();
  Replot();
}

void TForm2::RedoOnPage() {
  if (!ShowsCurrentRace()) return;
  page_->Redo();
  Replot();
}

void TForm2::HideMarkers() {
  for (QLabel* label : Labels) label->hide();
}

// Scrolling moves the canvas, never the picture on it: at 100 % and scroll
// position 0,0 window coordinates are picture pixels, which markers are placed in.
void TForm2::ResetMapView() {
  zoom_ = 1;
  ApplyZoom();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void TForm2::PlotRace() {
  const moddata::RacePlot plot = Plot();
  if (plot.error) ShowErrorOnceShown(*plot.error, plot.errorField);
}

moddata::RacePlot TForm2::Plot() {
  const moddata::RacePlot plot =
      document_ ? moddata::PlotRace(document_->Content(), calibration_) : moddata::RacePlot{};
  plotted_ = plot;
  plottedRevision_ = document_ ? document_->Revision() : 0;
  for (std::size_t i = 0; i < plot.markers.size(); ++i) PlaceMarker(i, plot.markers[i]);
  route->SetRoute(plot.route, plot.firstRow);
  ShowRouteLength();
  ShowRing();
  ArrangeCaptions();
  controlStrip->ShowPlotStop(PlotStopText(plot));
  FitScrollRange();
  ShowRaceState();
  return plot;
}

void TForm2::Replot() {
  // A race no longer current stays as it was plotted, never mixed with another's texts.
  if (!isVisible() || !ShowsCurrentRace()) return;
  HideMarkers();
  Plot();
}

void TForm2::PlaceMarker(std::size_t index, const moddata::MapMarker& marker) {
  QLabel* label = Labels[index];
  markerAt_[index] = marker.at;
  label->setText(QString::fromStdString(marker.caption));
  label->move(Zoomed(marker.at));
  // The start and finish keep the size their label had.
  if (marker.numbered) label->setFont(mapdraw::NumberedMarkerFont(label->font()));
  label->adjustSize();
  label->show();
}

// At 100 % a marker's corner is its pixel; zoomed, the same place on the picture.
QPoint TForm2::Zoomed(moddata::MapPixel pixel) const {
  return {static_cast<int>(std::floor(pixel.left * zoom_)),
          static_cast<int>(std::floor(pixel.top * zoom_))};
}

void TForm2::ZoomTo(double zoom, std::optional<QPoint> anchor) {
  zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
  const QPoint at = anchor.value_or(viewport()->rect().center());
  const moddata::PicturePoint place = PictureAt(at);
  zoom_ = zoom;
  ApplyZoom();
  ScrollToShow(place, at);
}

void TForm2::FitRace() {
  const std::optional<moddata::PictureRect> extent = moddata::RouteExtent(route->Route());
  if (!extent) return;
  const RouteFit fit = FitRoute(*extent, viewport()->size(), kFitMargin);
  zoom_ = fit.zoom;
  ApplyZoom();
  ScrollToShow(fit.centre, viewport()->rect().center());
}

void TForm2::ApplyZoom() {
  Image1->SetZoom(zoom_);
  route->SetZoom(zoom_);
  controlStrip->ShowZoom(zoom_);
  ArrangeCaptions();
  FitScrollRange();
}

void TForm2::ScrollToShow(moddata::PicturePoint place, QPoint at) {
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(place.x * zoom_)) - at.x());
  verticalScrollBar()->setValue(static_cast<int>(std::lround(place.y * zoom_)) - at.y());
}

moddata::PicturePoint TForm2::PictureAt(QPoint viewportPoint) const {
  // The middle of the screen pixel pointed at, so a place at 100 % plots back
  // onto the pixel it was taken from.
  const QPoint onCanvas = viewportPoint - canvas_->pos();
  return {(onCanvas.x() + 0.5) / zoom_, (onCanvas.y() + 0.5) / zoom_};
}

std::optional<std::size_t> TForm2::MarkerAt(QPoint viewportPoint) const {
  // A dot wins over any caption lying on it; row 1's has no marker to grab.
  if (const std::optional<std::size_t> point = DotAt(viewportPoint)) {
    return moddata::MarkerOfRoutePoint(*point, route->HasFirstRow());
  }
  return CaptionAt(viewportPoint);
}

std::optional<std::size_t> TForm2::DotAt(QPoint viewportPoint) const {
  const std::vector<moddata::PicturePoint> driven = route->Route();
  const std::optional<std::size_t> point = RoutePointAt(driven, viewportPoint);
  // Row 1 typed on the start, as a new race has it, leaves the start its dot:
  // the start has a marker to grab, row 1 none.
  if (point == std::size_t{1} && route->HasFirstRow() && driven[0] == driven[1]) return 0;
  return point;
}

std::optional<std::size_t> TForm2::CaptionAt(QPoint viewportPoint) const {
  const QPoint onCanvas = viewportPoint - canvas_->pos();
  // The markers drawn last lie on top.
  for (std::size_t i = route->MarkerPoints().size(); i-- > 0;) {
    if (Labels[i]->isVisible() && Labels[i]->geometry().contains(onCanvas)) return i;
  }
  return std::nullopt;
}

moddata::PicturePoint TForm2::MarkerPoint(std::size_t index) const {
  return route->MarkerPoints().at(index);
}

void TForm2::PreviewMarker(std::size_t index, moddata::PicturePoint place) {
  const moddata::PicturePoint was = route->MarkerPoints().at(index);
  route->MoveMarkerPoint(index, place);
  ShowRouteLength();
  const std::optional<std::size_t> point =
      moddata::RouteIndexOfRow(moddata::RowOfMarker(index), route->HasFirstRow(), captions_.size());
  if (!point) {  // at 100 %, where the plot would put it
    Labels[index]->move(static_cast<int>(std::floor(place.x * zoom_)),
                        static_cast<int>(std::floor(place.y * zoom_)));
    return;
  }
  // Away from 100 % the caption goes with its point, where it stood beside it.
  QPointF& caption = captions_[*point].topLeft;
  caption += QPointF((place.x - was.x) * zoom_, (place.y - was.y) * zoom_);
  Labels[index]->move(caption.toPoint());
}

void TForm2::PlacePoint(moddata::PicturePoint place) {
  if (!MayEdit()) return;
  const int row = page_->PlacementRow();
  page_->SetPoint(row, moddata::WorldPointAt(place, calibration_));
  page_->SelectRowAfter(row);
  Replot();
}

void TForm2::MovePoint(std::size_t index, moddata::PicturePoint place) {
  if (!MayEdit()) return;
  page_->SetPoint(moddata::RowOfMarker(index), moddata::WorldPointAt(place, calibration_));
  Replot();
}

std::optional<int> TForm2::RowAt(QPoint viewportPoint) const {
  std::optional<int> row;
  if (const std::optional<std::size_t> point = DotAt(viewportPoint)) {
    row = moddata::DrivenRow(*point, route->HasFirstRow());
  } else if (const std::optional<std::size_t> marker = CaptionAt(viewportPoint)) {
    row = moddata::RowOfMarker(*marker);
  }
  if (row == 0) return std::nullopt;
  return row;
}

void TForm2::InsertPointNear(moddata::PicturePoint place) {
  const std::vector<moddata::PicturePoint> driven = route->Route();
  if (!MayEdit() || driven.size() < 2) return;
  const int row = moddata::DrivenRow(moddata::NearestLeg(driven, place), route->HasFirstRow());
  page_->InsertPoint(row, moddata::WorldPointAt(place, calibration_));
  Replot();
}

void TForm2::DeleteRow(int row) {
  if (!MayEdit()) return;
  page_->DeleteCheckpoint(row);
  Replot();
}

void TForm2::SetStartAt(moddata::PicturePoint place) {
  if (!MayEdit()) return;
  page_->SetPoint(0, moddata::WorldPointAt(place, calibration_));
  Replot();
}

void TForm2::ShowPositionAt(QPoint viewportPoint) {
  const moddata::WorldPoint world = moddata::WorldPointAt(PictureAt(viewportPoint), calibration_);
  QString text = QString::asprintf("X %.1f  Y %.1f", world.x, world.y);
  const std::vector<moddata::PicturePoint> driven = route->Route();
  if (const std::optional<std::size_t> point = RoutePointAt(driven, viewportPoint);
      point && *point > 0) {
    const double leg = moddata::RouteLength({driven[*point - 1], driven[*point]}, calibration_);
    text += QStringLiteral("   Leg ") + QString::fromStdString(moddata::FormatDistance(leg));
  }
  controlStrip->ShowCursorText(text);
  HoverPoint(RoutePointAt(driven, viewportPoint));
}

void TForm2::PointerLeft() {
  HoverPoint(std::nullopt);
}

std::optional<std::size_t> TForm2::RoutePointAt(const std::vector<moddata::PicturePoint>& driven,
                                                QPoint viewportPoint) const {
  const QPointF onCanvas = viewportPoint - canvas_->pos() + QPointF(0.5, 0.5);
  // The nearest dot; of two on one spot the later, as the leg that ends there
  // is the one drawn last.
  std::optional<std::size_t> nearest;
  double nearestDistance = kDotReach;
  for (std::size_t i = driven.size(); i-- > 0;) {
    const double distance =
        QLineF(QPointF(driven[i].x * zoom_, driven[i].y * zoom_), onCanvas).length();
    if (distance < nearestDistance || (!nearest && distance == nearestDistance)) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}

void TForm2::PlacementRowMoved(const DesignerView* page) {
  if (page == page_ && isVisible()) ShowRing();
}

void TForm2::SelectMarkerRow(std::size_t index) {
  if (!ShowsCurrentRace()) return;
  page_->ShowField({moddata::RowOfMarker(index), 1});
  Replot();  // a marker dragged away and back shows its point again
}

void TForm2::ShowRing() {
  const std::optional<std::size_t> ring = route->Ring();
  route->SetRing(ShowsCurrentRace()
                     ? moddata::RouteIndexOfRow(page_->PlacementRow(), route->HasFirstRow(),
                                                route->Route().size())
                     : std::nullopt);
  if (route->Ring() != ring) ArrangeCaptions();  // the current row's caption is never thinned
}

void TForm2::ArrangeCaptions() {
  const std::size_t markers = route->MarkerPoints().size();
  for (std::size_t i = markers; i < Labels.size(); ++i) Labels[i]->hide();
  const std::vector<moddata::PicturePoint> driven = route->Route();
  const bool hasFirstRow = route->HasFirstRow();
  const bool firstRowShown = hasFirstRow && markers > 0;
  if (zoom_ == 1) {
    captions_.clear();
    for (std::size_t i = 0; i < markers; ++i) {
      Labels[i]->SetOutlined(false);
      Labels[i]->move(Zoomed(markerAt_[i]));
      Labels[i]->show();
    }
    // Where a marker label would put it.
    route->SetFirstRowCaption(
        firstRowShown ? std::optional<RouteLayer::Caption>(
                            {QPointF(std::floor(driven[1].x), std::floor(driven[1].y)), false})
                      : std::nullopt);
    return;
  }
  std::vector<QPointF> points;
  std::vector<mapdraw::CaptionToPlace> toPlace;
  const QFont firstRowFont = mapdraw::NumberedMarkerFont(mapdraw::MarkerFont());
  for (std::size_t i = 0; i < driven.size(); ++i) {
    points.emplace_back(driven[i].x * zoom_, driven[i].y * zoom_);
    const std::optional<std::size_t> marker = moddata::MarkerOfRoutePoint(i, hasFirstRow);
    QString caption = QStringLiteral("1");
    QSizeF size = mapdraw::OutlinedCaptionSize(caption, firstRowFont);
    if (marker) {
      Labels[*marker]->SetOutlined(true);
      caption = Labels[*marker]->text();
      size = Labels[*marker]->size();
    }
    toPlace.push_back({size, mapdraw::IsKeptCaption(caption, i == 0 || i + 1 == driven.size(),
                                                    i == route->Ring())});
  }
  captions_ = mapdraw::LayOutCaptions(points, toPlace);
  ShowLaidOutCaptions();
}

void TForm2::ShowLaidOutCaptions() {
  if (zoom_ == 1) return;  // at 100 % every caption shows where the plot put it
  const bool hasFirstRow = route->HasFirstRow();
  std::optional<RouteLayer::Caption> firstRowCaption;
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    const bool shown = captions_[i].shown || hoveredPoint_ == i;
    if (const std::optional<std::size_t> marker = moddata::MarkerOfRoutePoint(i, hasFirstRow)) {
      Labels[*marker]->move(captions_[i].topLeft.toPoint());
      Labels[*marker]->setVisible(shown);
    } else if (shown) {
      firstRowCaption = RouteLayer::Caption{captions_[i].topLeft.toPoint(), true};
    }
  }
  route->SetFirstRowCaption(firstRowCaption);
}

void TForm2::HoverPoint(std::optional<std::size_t> routeIndex) {
  if (routeIndex == hoveredPoint_) return;
  hoveredPoint_ = routeIndex;
  ShowLaidOutCaptions();
}

void TForm2::ShowRouteLength() {
  const std::vector<moddata::PicturePoint> driven = route->Route();
  controlStrip->ShowRouteLength(
      driven.empty() ? QString()
                     : QStringLiteral("Route ") + QString::fromStdString(moddata::FormatDistance(
                                                      moddata::RouteLength(driven, calibration_))));
}

QString TForm2::PositionText(moddata::PicturePoint place) const {
  const moddata::WorldPoint world = moddata::WorldPointAt(place, calibration_);
  return QString::fromStdString(moddata::FormatCoordinate(static_cast<float>(world.x)) + " " +
                                moddata::FormatCoordinate(static_cast<float>(world.y)));
}

void TForm2::RaceEdited(const document::RaceDocument* race) {
  if (race != document_.data() || !isVisible()) return;
  if (controlStrip->MapFollowRace->isChecked()) {
    followTyping_.start();
  } else {
    ShowRaceState();  // drawn as it was: offer to draw it as it is
  }
}

// The scroll range covers the picture and every shown marker and route point
// right of or below it (row 1 has no marker); one left of or above the picture
// stays out of reach.
void TForm2::FitScrollRange() {
  QRect extent = Image1->geometry();
  for (const QLabel* label : Labels) {
    if (label->isVisibleTo(canvas_)) extent |= label->geometry();
  }
  for (const moddata::PicturePoint& point : route->Route()) {
    extent |= QRect(static_cast<int>(std::floor(point.x * zoom_)),
                    static_cast<int>(std::floor(point.y * zoom_)), 1, 1);
  }
  const QSize size(std::max(extent.right() + 1, 0), std::max(extent.bottom() + 1, 0));
  canvas_->resize(size);
  route->setGeometry(0, 0, size.width(), size.height());
}

// Queued, so the box comes once the window is on screen, over the markers
// placed before the text that failed; then the page shows that text.
void TForm2::ShowErrorOnceShown(const std::string& message, const moddata::PageField& field) {
  QMetaObject::invokeMethod(
      this,
      [this, message, field] {
        ShowStandardError(dialogs_, message);
        if (page_) page_->ShowField(field);
      },
      Qt::QueuedConnection);
}

}  // namespace ui
