#include "drawing_application.h"

#include <QByteArray>
#include <QString>

#include "mapdraw/designed_font.h"

namespace cli {
namespace {

// Where the filter hands every other message.
QtMessageHandler handlerBefore = nullptr;

void WithoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
    return;
  handlerBefore(type, context, message);
}

}  // namespace

RuntimeFolderWarningFilter::RuntimeFolderWarningFilter() {
  handlerBefore = qInstallMessageHandler(WithoutRuntimeFolderWarning);
}

RuntimeFolderWarningFilter::~RuntimeFolderWarningFilter() {
  qInstallMessageHandler(handlerBefore);
}

DrawingApplication::DrawingApplication() {
  if (QGuiApplication::instance() != nullptr) {
    // The program's own application, which outlives every command: once.
    static const bool registered = (mapdraw::RegisterDesignedFonts(), true);
    (void)registered;
    return;
  }
  filter_.emplace();
  static int argc = 1;
  static char name[] = "vantorra";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  made_ = std::make_unique<QGuiApplication>(argc, argv);
  // The fonts an application registers end with it: each one made needs them.
  mapdraw::RegisterDesignedFonts();
}

}  // namespace cli
