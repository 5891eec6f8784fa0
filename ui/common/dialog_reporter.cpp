/*
 * Shows failure texts at once or, while at least one holder is active, queues them in order for
 * later.
 */
#include "dialog_reporter.h"

#include <utility>

namespace ui {

void DialogReporter::ReportFailure(std::string_view text) {
  ++reported_;
  QString failure = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (holding_ > 0) {
    held_.push_back(std::move(failure));
    return;
  }
  Notice(dialogs_, QStringLiteral("Error"), failure);
}

void DialogReporter::ShowHeldBoxes() {
  if (holding_ > 0 && --holding_ > 0) return;
  // The list is emptied before the first box opens, so a failure reported while a box waits cannot
  // change the list being walked.
  const std::vector<QString> held = std::exchange(held_, {});
  for (const QString& failure : held) Notice(dialogs_, QStringLiteral("Error"), failure);
}

}  // namespace ui
