#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "system_reason.h"

namespace moddata {

// How moddata tells its callers that something failed:
//
// - A failure the user is shown and the program carries on from goes to the
//   folder's Reporter where it happens (ModFolder::ReportFailure). The step then
//   returns nothing, or, when its caller decides what comes next, an Outcome, or
//   a std::optional of the value it reads (empty after the failure was shown).
// - A failure that ends the whole command throws ModError; the window shows its
//   message in the standard error box.
// - A step whose caller words the failure returns what went wrong instead of
//   showing it: FileChange for a copy or delete, IoError for a system call, and
//   the plot of a race (race_plot.h) the conversion error that stopped it, with
//   the markers placed before it.
// - Standard exceptions (std::out_of_range, std::invalid_argument) mean a
//   programming error, such as a race index outside 0..49.
//
// Results a caller must look at are [[nodiscard]]; results nobody needs are void.

// An error that ends the current command and is shown in the standard error box
// (a text that is not a number, a names line that does not exist, a names file
// that cannot be opened or created).
class ModError : public std::runtime_error {
 public:
  explicit ModError(const std::string& message) : std::runtime_error(message) {}
};

// A step that has shown its own failure: whether it was done.
enum class [[nodiscard]] Outcome{Done, Failed};

// The errno of a failed system call, or none.
class [[nodiscard]] IoError {
 public:
  IoError() = default;
  explicit IoError(int number) : number_(number) {}

  bool failed() const { return number_ != 0; }
  int number() const { return number_; }
  std::string Reason() const { return SystemReason(number_); }

 private:
  int number_ = 0;
};

// A copy or delete of a file: done, or the reason in words why not, with the
// system's errno where one said it (0 otherwise), so a caller can tell what the
// fault needs (space, permission) before the file can be written.
class [[nodiscard]] FileChange {
 public:
  static FileChange Done() { return FileChange({}, 0); }
  static FileChange Failed(std::string reason, int error = 0) {
    return FileChange(std::move(reason), error);
  }

  bool done() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }
  int error() const { return error_; }

  bool operator==(const FileChange&) const = default;

 private:
  FileChange(std::string reason, int error) : reason_(std::move(reason)), error_(error) {}

  std::string reason_;
  int error_;
};

}  // namespace moddata
