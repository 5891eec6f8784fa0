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
      shown_(std::move(activePage), calibration_),
      editing_(*this),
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
  captions_.emplace(Labels, *route);
  setWidget(canvas_);
  setAlignment(Qt::AlignCenter);  // a picture smaller than the view sits in its middle
  for (QWidget* tracked : {viewport(), canvas_, static_cast<QWidget*>(Image1)}) {
    tracked->setMouseTracking(true);
  }

  AddControls();

  followTyping_.setSingleShot(true);
  followTyping_.setInterval(kTypingPauseMs);
  connect(&followTyping_, &QTimer::timeout, this, &TForm2::Replot);
  gestures_ = new MapGestures(*this);
  FitScrollRange();
}

TForm2::~TForm2() = default;

void TForm2::AddControls() {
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
          &QAction::triggered, this, [this] { editing_.Undo(); });
  connect(AddAction(
              QStringLiteral("Redo"), QStringLiteral("Redo on the race shown"),
              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
          &QAction::triggered, this, [this] { editing_.Redo(); });
  controlStrip = new MapControlStrip(actions, viewport());
  controlStrip->PlaceInCorner();
}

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
  shown_.FollowActivePage();
  ShowRaceState();
  HideMarkers();
  ResetMapView();
  PlotRace();
  if (controlStrip->MapFollowRace->isChecked()) FitRace();
}

bool TForm2::ShowsCurrentRace() const {
  return shown_.IsCurrent();
}

bool TForm2::MayEdit() {
  if (shown_.IsCurrent() && !shown_.DrawnAsItIs() && controlStrip->MapFollowRace->isChecked()) {
    Replot();
  }
  const QString why = shown_.WhyNotEditable();
  ShowRaceState();
  controlStrip->ShowPlotStop(why);
  return why.isEmpty();
}

void TForm2::ActiveRaceChanged() {
  if (!isVisible()) return;  // the next show plots the race current then
  if (ShowsCurrentRace()) {
    Replot();  // back on the race shown, which may have been loaded anew
  } else if (shown_.ActivePage() && controlStrip->MapFollowRace->isChecked()) {
    FormShow();
    return;
  }
  ShowRaceState();
}

void TForm2::ShowRaceState() {
  controlStrip->MapShownRace->setText(shown_.Name());
  const QString offer = shown_.RaceToOffer();
  QAction* showCurrent = controlStrip->MapShowCurrentRace->defaultAction();
  if (!offer.isEmpty()) {
    showCurrent->setText(QStringLiteral("Show ") + offer);
    showCurrent->setToolTip(QStringLiteral("Show ") + offer +
                            QStringLiteral(" as the main window shows it"));
  }
  controlStrip->MapShowCurrentRace->setVisible(!offer.isEmpty());
  controlStrip->PlaceInCorner();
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
  const document::RaceDocument* race = shown_.Document();
  const moddata::RacePlot plot =
      race ? moddata::PlotRace(race->Content(), calibration_) : moddata::RacePlot{};
  shown_.Plotted(plot);
  for (std::size_t i = 0; i < plot.markers.size(); ++i) PlaceMarker(i, plot.markers[i]);
  route->SetRoute(plot.route, plot.firstRow);
  ShowRouteLength();
  ShowRing();
  captions_->Arrange(zoom_, markerAt_);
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
  captions_->Arrange(zoom_, markerAt_);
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
  // Away from 100 % the caption goes with its point, where it stood beside it.
  const std::optional<std::size_t> point = moddata::RouteIndexOfRow(
      moddata::RowOfMarker(index), route->HasFirstRow(), route->Route().size());
  QPointF movedTo;
  if (point &&
      captions_->Move(*point, QPointF((place.x - was.x) * zoom_, (place.y - was.y) * zoom_),
                      movedTo)) {
    Labels[index]->move(movedTo.toPoint());
    return;
  }
  // At 100 %, where the plot would put it.
  Labels[index]->move(static_cast<int>(std::floor(place.x * zoom_)),
                      static_cast<int>(std::floor(place.y * zoom_)));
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
  captions_->Hover(RoutePointAt(driven, viewportPoint));
}

void TForm2::PointerLeft() {
  captions_->Hover(std::nullopt);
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
  if (page == shown_.Page() && isVisible()) ShowRing();
}

void TForm2::ShowRing() {
  const std::optional<std::size_t> ring = route->Ring();
  route->SetRing(ShowsCurrentRace()
                     ? moddata::RouteIndexOfRow(shown_.Page()->PlacementRow(), route->HasFirstRow(),
                                                route->Route().size())
                     : std::nullopt);
  if (route->Ring() != ring)
    captions_->Arrange(zoom_, markerAt_);  // the current row's caption is never thinned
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
  if (race != shown_.Document() || !isVisible()) return;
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
        if (shown_.Page()) shown_.Page()->ShowField(field);
      },
      Qt::QueuedConnection);
}

}  // namespace ui
