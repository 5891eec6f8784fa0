#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace ui {

// Creates a control with its designed name and place.
template <class Widget, class... Args>
Widget* Place(QWidget* parent, const char* objectName, QRect geometry, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::fromLatin1(objectName));
  widget->setGeometry(geometry);
  return widget;
}

}  // namespace ui
