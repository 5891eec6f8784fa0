#pragma once

#include "moddata/files/errors.h"

namespace moddata {

// A snapshot that could not be written, listed or restored; the message says why.
class SnapshotError : public ModError {
 public:
  using ModError::ModError;
};

}  // namespace moddata
