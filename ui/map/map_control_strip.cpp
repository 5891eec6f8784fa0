/*
 * Builds the floating strip of map controls and keeps it, with the plot-stop bar, in the
 * viewport's corner. Both are children of the viewport, so PlaceInCorner can position them in the
 * same coordinates. The methods that show the cursor text, route length and plot stop skip an
 * unchanged text and otherwise place everything again, because a new text can change the strip's
 * width. The zoom goes through the shared action instead, whose text its button displays.
 */
#include "map_control_strip.h"

#include <QAction>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Apart from the viewport's edges, so the bars do not sit on the scroll bars.
constexpr int kInset = 4;

// Translucent, so the map shows through round the controls.
void UseTranslucentBackground(QWidget& bar) {
  // A child widget does not fill its own background by default, so without this the palette colour
  // would not be painted.
  bar.setAutoFillBackground(true);
  QPalette translucent = bar.palette();
  translucent.setColor(QPalette::Window, QColor(255, 255, 255, 200));
  bar.setPalette(translucent);
}

QString ZoomText(double zoom) {
  // Rounded to whole percent: 0.7071 gives 70.71 and shows as "71%".
  return QStringLiteral("%1%").arg(std::lround(zoom * 100));
}

QToolButton* StripButton(QWidget* strip, const char* name, QAction* action) {
  auto* button = new QToolButton(strip);
  button->setObjectName(QString::fromLatin1(name));
  // The button takes its text, icon and enabled state from the action and triggers it when
  // clicked.
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);  // the keys stay with the map
  return button;
}

}  // namespace

MapControlStrip::MapControlStrip(const Actions& actions, QWidget* viewport)
    : QWidget(viewport),
      MapShownRace(new QLabel(this)),
      MapRouteLength(new QLabel(this)),
      MapShowCurrentRace(StripButton(this, "MapShowCurrentRace", actions.showCurrentRace)),
      MapZoomOut(StripButton(this, "MapZoomOut", actions.zoomOut)),
      MapZoomIn(StripButton(this, "MapZoomIn", actions.zoomIn)),
      MapActualSize(StripButton(this, "MapActualSize", actions.actualSize)),
      MapFitRace(StripButton(this, "MapFitRace", actions.fitRace)),
      MapFollowRace(StripButton(this, "MapFollowRace", actions.followRace)),
      MapCursorText(new QLabel(this)),
      MapPlotStop(new QLabel(viewport)),
      actualSize_(actions.actualSize) {
  setObjectName(QStringLiteral("MapControlStrip"));
  UseTranslucentBackground(*this);

  MapShownRace->setObjectName(QStringLiteral("MapShownRace"));
  // Plain text keeps a title containing "<" from being read as markup.
  MapShownRace->setTextFormat(Qt::PlainText);
  MapRouteLength->setObjectName(QStringLiteral("MapRouteLength"));
  MapRouteLength->setTextFormat(Qt::PlainText);
  MapRouteLength->hide();
  MapShowCurrentRace->setAutoRaise(false);  // a call to act, not a tool
  MapShowCurrentRace->hide();
  MapCursorText->setObjectName(QStringLiteral("MapCursorText"));
  MapCursorText->setTextFormat(Qt::PlainText);
  // Wide enough for the longest position, so the bar does not jump as the mouse moves.
  MapCursorText->setMinimumWidth(
      MapCursorText->fontMetrics().horizontalAdvance(QStringLiteral("X -99999.9  Y -99999.9")));
  // Wide enough for every zoom's text, for the same reason.
  MapActualSize->setMinimumWidth(
      MapActualSize->sizeHint().width() +
      MapActualSize->fontMetrics().horizontalAdvance(QStringLiteral("0")));
  MapPlotStop->setObjectName(QStringLiteral("MapPlotStop"));
  MapPlotStop->setTextFormat(Qt::PlainText);
  // Wrapping makes the height depend on the width, which PlaceInCorner asks for through
  // heightForWidth.
  MapPlotStop->setWordWrap(true);
  MapPlotStop->setContentsMargins(4, 2, 6, 2);
  UseTranslucentBackground(*MapPlotStop);
  MapPlotStop->hide();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 6, 2);
  layout->setSpacing(2);
  // Left to right as listed; a hidden control takes no room in the layout. MapPlotStop is left out
  // because it lies outside the strip.
  for (QWidget* control :
       {static_cast<QWidget*>(MapShownRace), static_cast<QWidget*>(MapRouteLength),
        static_cast<QWidget*>(MapShowCurrentRace), static_cast<QWidget*>(MapZoomOut),
        static_cast<QWidget*>(MapZoomIn), static_cast<QWidget*>(MapActualSize),
        static_cast<QWidget*>(MapFitRace), static_cast<QWidget*>(MapFollowRace),
        static_cast<QWidget*>(MapCursorText)}) {
    layout->addWidget(control);
  }
  adjustSize();
}

void MapControlStrip::ShowZoom(double zoom) {
  // Set on the action, not the button, since a button with a default action follows the action's
  // text.
  actualSize_->setText(ZoomText(zoom));
}

void MapControlStrip::ShowCursorText(const QString& text) {
  if (text == MapCursorText->text()) return;
  MapCursorText->setText(text);
  PlaceInCorner();
}

void MapControlStrip::ShowRouteLength(const QString& text) {
  // An empty text on a new label counts as unchanged, which is fine as the constructor has already
  // hidden it.
  if (text == MapRouteLength->text()) return;
  MapRouteLength->setText(text);
  MapRouteLength->setVisible(!text.isEmpty());
  PlaceInCorner();
}

void MapControlStrip::ShowPlotStop(const QString& text) {
  if (text == MapPlotStop->text()) return;
  MapPlotStop->setText(text);
  MapPlotStop->setVisible(!text.isEmpty());
  PlaceInCorner();
}

void MapControlStrip::PlaceInCorner() {
  // Comes first, as the position below depends on the width the current texts need.
  adjustSize();
  const int viewportWidth = parentWidget()->width();
  // In a viewport 800 wide a strip of 300 goes to x = 496; in one 200 wide the result would be
  // -104, so 0 keeps the strip's left end in view.
  move(std::max(viewportWidth - width() - kInset, 0), kInset);
  raise();
  // isHidden tells whether the bar itself was hidden, so a bar with a text is placed even before
  // the viewport is on screen.
  if (MapPlotStop->isHidden()) return;
  MapPlotStop->setFixedWidth(width());
  MapPlotStop->setFixedHeight(MapPlotStop->heightForWidth(width()));
  MapPlotStop->move(x(), y() + height());
  MapPlotStop->raise();
}

}  // namespace ui
