#pragma once

#include <functional>

namespace ui {

// The two side effects of the mission page that a test must not really
// perform. The program passes the real ones; a hook left empty throws
// std::bad_function_call when called, so a window built without them never
// blocks or ends the process.
struct ProcessHooks {
  std::function<void()> waitOneSecond;           // lets the save's backup settle
  std::function<void(int exitCode)> endProcess;  // at once: no window is closed
};

}  // namespace ui
