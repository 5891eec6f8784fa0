/*
 * Ends the event loop at the first paint and prints the time since launch, through an event filter
 * that takes itself off at the first widget paint it sees and queues the report and the exit.
 */
#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

class FirstPaintWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      // One watcher serves both overloads, so it leaves the widget and the application alike; the
      // removal that does not apply does nothing. Later paints then queue no second report.
      watched->removeEventFilter(this);
      QCoreApplication::instance()->removeEventFilter(this);
      // Queued: the paint and its flush to the screen finish first. Every event
      // loop ends, a box's own among them.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [] {
            ReportSinceLaunch("first_paint");
            QCoreApplication::exit(0);
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

void QuitAtFirstPaint(QWidget& window) {
  window.installEventFilter(new FirstPaintWatcher(&window));
}

void QuitAtFirstPaint(QApplication& app) {
  app.installEventFilter(new FirstPaintWatcher(&app));
}

void ReportSinceLaunch(const char* name) {
  const char* launched = std::getenv("VANTORRA_BENCH_LAUNCHED_NS");
  if (launched == nullptr) return;
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  // Nanoseconds over 1e6 give milliseconds: a difference of 250000000 prints as 250.000.
  std::printf("%s_ms=%.3f\n", name, static_cast<double>(now - std::atoll(launched)) / 1e6);
  std::fflush(stdout);
}

}  // namespace bench
