#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>

namespace bench {
namespace {

class FirstPaintWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued: the paint and its flush to the screen finish first.
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

void QuitAtFirstPaint(QWidget& window) {
  window.installEventFilter(new FirstPaintWatcher(&window));
}

}  // namespace bench
