/*
 * Builds a picture failure's message from the step, the file and the problem, and keeps these
 * three so that a caller can read them without taking the message apart.
 */
#include "picture_error.h"

namespace picture {
namespace {

const char* Verb(PictureError::Step step) {
  switch (step) {
    case PictureError::Step::Open:
      return "open";
    case PictureError::Step::Read:
      return "read";
    case PictureError::Step::Write:
      return "write";
  }
  // Reached only by a value outside the enum.
  return "read";
}

}  // namespace

PictureError::PictureError(Step step, const std::filesystem::path& file, const std::string& problem)
    : std::runtime_error(std::string("Cannot ") + Verb(step) + " picture \"" + file.string() +
                         "\": the file " + problem + "."),
      step_(step),
      file_(file),
      problem_(problem) {}

}  // namespace picture
