#pragma once

#include <string_view>

namespace moddata {

// Shows a file operation's failure text to the user under the title "Error".
// The window layer implements it with a message box; tests record the texts.
class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void ReportFailure(std::string_view text) = 0;
};

}  // namespace moddata
