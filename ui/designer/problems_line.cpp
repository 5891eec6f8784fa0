/*
 * Makes a label clickable: a left button released inside it calls the stored callback, unless the
 * label has no text or no callback was given.
 */
#include "problems_line.h"

#include <QMouseEvent>

namespace ui {

ProblemsLine::ProblemsLine(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Show the first problem"));
}

void ProblemsLine::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      !text().isEmpty() && clicked_) {
    clicked_();
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace ui
