#pragma once

#include "dialogs.h"
#include "moddata/reporter.h"

namespace ui {

// Shows the failure texts of file operations in a box titled "Error".
class DialogReporter : public moddata::Reporter {
 public:
  explicit DialogReporter(Dialogs& dialogs) : dialogs_(dialogs) {}
  void ReportFailure(std::string_view text) override {
    Notice(dialogs_, QStringLiteral("Error"),
           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }

 private:
  Dialogs& dialogs_;
};

}  // namespace ui
