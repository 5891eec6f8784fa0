#pragma once

#include <cstddef>

#include "dialogs.h"
#include "moddata/files/reporter.h"

namespace ui {

// Shows the failure texts of file operations in a box titled "Error", and
// counts them, so a command can tell whether all of its files were written.
class DialogReporter : public moddata::Reporter {
 public:
  explicit DialogReporter(Dialogs& dialogs) : dialogs_(dialogs) {}
  void ReportFailure(std::string_view text) override {
    ++reported_;
    Notice(dialogs_, QStringLiteral("Error"),
           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  std::size_t Reported() const { return reported_; }

 private:
  Dialogs& dialogs_;
  std::size_t reported_ = 0;
};

}  // namespace ui
