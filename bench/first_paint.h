#pragma once

#include <QApplication>
#include <QWidget>

namespace bench {

// Ends the event loop once `window` has painted for the first time: start-up
// is over when the user sees the window.
void QuitAtFirstPaint(QWidget& window);

// The same for whatever window paints first: the main window, or the box that
// ends start-up instead.
void QuitAtFirstPaint(QApplication& app);

// Prints "<name>_ms=<time>" to standard output: the time since the benchmark
// script launched this process, which it passes as VANTORRA_BENCH_LAUNCHED_NS
// (CLOCK_MONOTONIC, nanoseconds). Prints nothing without it.
void ReportSinceLaunch(const char* name);

}  // namespace bench
