#pragma once

#include <stdexcept>
#include <string>

namespace moddata {

// An error that ends the current command and is shown in the standard error box
// (a text that is not a number, a names line that does not exist, a names file
// that cannot be opened or created).
class ModError : public std::runtime_error {
 public:
  explicit ModError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace moddata
