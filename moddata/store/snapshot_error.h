#pragma once

#include "moddata/files/errors.h"

namespace moddata {

// A snapshot that could not be written, listed or restored; the message says why.
class SnapshotError : public ModError {
 public:
  using ModError::ModError;
};

// The store's lock stayed with another command for all of the wait: no reason
// to go on without a copy, since that command may be writing the game folder.
class StoreBusy : public SnapshotError {
 public:
  using SnapshotError::SnapshotError;
};

}  // namespace moddata
