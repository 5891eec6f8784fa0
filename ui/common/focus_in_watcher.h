#pragma once

#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

namespace ui {

// Calls `focused` whenever a widget it is installed on takes the focus.
class FocusInWatcher : public QObject {
 public:
  FocusInWatcher(std::function<void()> focused, QObject* parent)
      : QObject(parent), focused_(std::move(focused)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) focused_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> focused_;
};

}  // namespace ui
