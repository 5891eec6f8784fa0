#pragma once

#include <sys/resource.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "held_file.h"

namespace testing_support {

// The ways a mod file can fail a command.
enum class FaultKind {
  None,
  FolderMissing,  // the file's folder, VTOR or VTRACE, is gone
  FileMissing,
  FileIsAFolder,
  HeldByTheGame,  // another process holds it with an exclusive lock
  ReadOnly,       // no write permission bit
  DiskFull,       // no file may grow past `limit` bytes while the command runs
};

struct Fault {
  FaultKind kind;
  rlim_t limit = 0;  // DiskFull only
};

inline constexpr Fault kNoFault{FaultKind::None};
inline constexpr Fault kFolderMissing{FaultKind::FolderMissing};
inline constexpr Fault kFileMissing{FaultKind::FileMissing};
inline constexpr Fault kFileIsAFolder{FaultKind::FileIsAFolder};
inline constexpr Fault kHeldByTheGame{FaultKind::HeldByTheGame};
inline constexpr Fault kReadOnly{FaultKind::ReadOnly};
constexpr Fault DiskFull(rlim_t limit) {
  return {FaultKind::DiskFull, limit};
}

const char* NameOf(FaultKind kind);

// Puts the fault on the file `modPath` ("VTRACE\\N_0.STA"); a DiskFull fault is
// the caller's to apply, with FileSizeLimit. What it returns holds the file
// until it is dropped.
std::unique_ptr<FileHeldByAnotherProcess> PutFault(const GameFolder& game, FaultKind kind,
                                                   const std::string& modPath);

}  // namespace testing_support
