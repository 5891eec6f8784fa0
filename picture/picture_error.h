#pragma once

#include <stdexcept>
#include <string>

namespace picture {

// A picture that cannot be opened, decoded, encoded or held; the message says
// which file and why.
class PictureError : public std::runtime_error {
 public:
  explicit PictureError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace picture
