#include "program_icon.h"

#include <QEvent>
#include <QIcon>

namespace app {
namespace {

class IconAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      QCoreApplication::instance()->removeEventFilter(this);
      // Behind what is queued already: the paint and its flush to the screen
      // finish first, and whatever else the window does just after.
      QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
    }
    return false;
  }

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.vantorra.Panel.png")));
    deleteLater();
    return true;
  }
};

}  // namespace

void SetProgramIconAfterFirstPaint(QApplication& app) {
  app.installEventFilter(new IconAfterFirstPaint(&app));
}

}  // namespace app
