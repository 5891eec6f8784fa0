#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "dialogs.h"
#include "moddata/files/reporter.h"

namespace ui {

// Shows the failure texts of file operations in a box titled "Error", and
// counts them, so a command can tell whether all of its files were written.
// While a command holds the snapshot store's lock (WriteTurn), its boxes are
// held back and shown once it lets go: no box waits for the user while other
// commands on the game folder wait for the lock.
class DialogReporter : public moddata::Reporter {
 public:
  explicit DialogReporter(Dialogs& dialogs) : dialogs_(dialogs) {}
  void ReportFailure(std::string_view text) override;
  std::size_t Reported() const { return reported_; }

  void HoldBoxes() { ++holding_; }
  // Shows what was held back once the last holder lets go.
  void ShowHeldBoxes();

 private:
  Dialogs& dialogs_;
  std::size_t reported_ = 0;
  int holding_ = 0;
  std::vector<QString> held_;
};

}  // namespace ui
