/*
 * Builds a translucent bar from two labels and six tool buttons and lays them out in one row. Each
 * button is driven by an action the caller passes in, so this code handles no clicks itself. The
 * controls are public members, through which other code sets the texts and shows or hides the race
 * button.
 */
#include "map_control_strip.h"

#include <QAction>
#include <QHBoxLayout>

namespace ui {
namespace {

QToolButton* StripButton(QWidget* strip, const char* name, QAction* action) {
  auto* button = new QToolButton(strip);
  button->setObjectName(QString::fromLatin1(name));
  // The button takes its text, icon, tooltip, enabled and checked state from the action, and a
  // click triggers it; changes are made on the action, not on the button.
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);  // the keys stay with the map
  return button;
}

}  // namespace

MapControlStrip::MapControlStrip(const Actions& actions, QWidget* parent)
    : QWidget(parent),
      MapShownRace(new QLabel(this)),
      MapShowCurrentRace(StripButton(this, "MapShowCurrentRace", actions.showCurrentRace)),
      MapZoomOut(StripButton(this, "MapZoomOut", actions.zoomOut)),
      MapZoomIn(StripButton(this, "MapZoomIn", actions.zoomIn)),
      MapActualSize(StripButton(this, "MapActualSize", actions.actualSize)),
      MapFitRace(StripButton(this, "MapFitRace", actions.fitRace)),
      MapFollowRace(StripButton(this, "MapFollowRace", actions.followRace)),
      MapCursorText(new QLabel(this)) {
  setObjectName(QStringLiteral("MapControlStrip"));
  // Translucent, so the map shows through round the controls.
  setAutoFillBackground(true);
  QPalette translucent = palette();
  // Alpha 200 of 255 leaves the white background about 78 % opaque. It shows only because
  // autoFillBackground is on.
  translucent.setColor(QPalette::Window, QColor(255, 255, 255, 200));
  setPalette(translucent);

  MapShownRace->setObjectName(QStringLiteral("MapShownRace"));
  MapShownRace->setTextFormat(Qt::PlainText);
  // Has to follow StripButton, which turned auto-raise on.
  MapShowCurrentRace->setAutoRaise(false);  // a call to act, not a tool
  // A hidden widget takes no room in the layout, so the bar is narrower until the button is shown.
  MapShowCurrentRace->hide();
  MapCursorText->setObjectName(QStringLiteral("MapCursorText"));
  MapCursorText->setTextFormat(Qt::PlainText);
  // Wide enough for the longest position, so the bar does not jump as the mouse moves.
  MapCursorText->setMinimumWidth(
      MapCursorText->fontMetrics().horizontalAdvance(QStringLiteral("X -99999.9  Y -99999.9")));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 6, 2);
  layout->setSpacing(2);
  // The order of this list is the order on the bar, left to right.
  for (QWidget* control :
       {static_cast<QWidget*>(MapShownRace), static_cast<QWidget*>(MapShowCurrentRace),
        static_cast<QWidget*>(MapZoomOut), static_cast<QWidget*>(MapZoomIn),
        static_cast<QWidget*>(MapActualSize), static_cast<QWidget*>(MapFitRace),
        static_cast<QWidget*>(MapFollowRace), static_cast<QWidget*>(MapCursorText)}) {
    layout->addWidget(control);
  }
  // Comes last, so that the size covers the controls just added.
  adjustSize();
}

}  // namespace ui
