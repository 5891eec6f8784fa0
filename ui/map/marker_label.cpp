/*
 * Draws a marker's caption either as an ordinary QLabel or through the outlined caption cache, as
 * a flag decides. The outline needs room round the text, so switching the flag also changes the
 * margins and the label's size.
 */
#include "marker_label.h"

#include <QPainter>

#include "mapdraw/route_captions.h"
#include "mapdraw/route_painting.h"

namespace ui {

MarkerLabel::MarkerLabel(QWidget* canvas, int number) : QLabel(canvas) {
  setObjectName(QStringLiteral("Label%1").arg(number));
  setTextFormat(Qt::PlainText);
  setFont(mapdraw::MarkerFont());
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, mapdraw::MarkerColour());
  setPalette(palette);
  setMouseTracking(true);
  // Hidden explicitly, so showing the canvas does not show the label too.
  hide();
}

void MarkerLabel::SetOutlined(bool outlined) {
  if (outlined == outlined_) return;
  outlined_ = outlined;
  const int room = outlined ? mapdraw::kOutlineRoom : 0;
  // The margins go first, because adjustSize takes them into account.
  setContentsMargins(room, room, room, room);
  adjustSize();
  update();
}

void MarkerLabel::paintEvent(QPaintEvent* event) {
  if (!outlined_) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  outlinedCaption_.Paint(painter, QPoint(0, 0), text(), font());
}

}  // namespace ui
