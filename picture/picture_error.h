#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace picture {

// A picture that cannot be opened, decoded, encoded or held. The message names
// the file and says in plain words what is wrong with it:
// Cannot read picture "<file>": the file is cut short.
class PictureError : public std::runtime_error {
 public:
  enum class Step { Open, Read, Write };

  // `problem` completes "the file ...": "does not exist", "is cut short".
  PictureError(Step step, const std::filesystem::path& file, const std::string& problem);

  Step step() const { return step_; }
  const std::filesystem::path& file() const { return file_; }
  const std::string& problem() const { return problem_; }

 private:
  Step step_;
  std::filesystem::path file_;
  std::string problem_;
};

}  // namespace picture
