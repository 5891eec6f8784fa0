#pragma once

#include <functional>
#include <stop_token>

namespace ui {

// The side effects that a test must not really perform: the mission page's wait
// and the end of the process. The program passes the real ones; a hook left
// empty throws std::bad_function_call when called, so a window built without
// them never blocks or ends the process.
struct ProcessHooks {
  std::function<void()> waitOneSecond;           // lets the save's backup settle
  std::function<void(int exitCode)> endProcess;  // at once: no window is closed
  // A test's hold on the map picture's decode, between its header and its
  // pixels; empty in the program. Returns once `stop` is requested.
  std::function<void(std::stop_token stop)> holdMapDecode;
};

}  // namespace ui
