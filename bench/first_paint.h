#pragma once

#include <QWidget>

namespace bench {

// Ends the event loop once `window` has painted for the first time: start-up
// is over when the user sees the window.
void QuitAtFirstPaint(QWidget& window);

}  // namespace bench
