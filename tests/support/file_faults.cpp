/*
 * Turns a fault kind into a name for printing and into a real change on disk: a file or folder
 * removed, a folder in the file's place, read-only permissions or a lock. Only the lock has to be
 * kept alive, so the other kinds return null.
 */
#include "file_faults.h"

#include <filesystem>

namespace testing_support {

const char* NameOf(FaultKind kind) {
  switch (kind) {
    case FaultKind::None:
      return "NoFault";
    case FaultKind::FolderMissing:
      return "FolderMissing";
    case FaultKind::FileMissing:
      return "FileMissing";
    case FaultKind::FileIsAFolder:
      return "FileIsAFolder";
    case FaultKind::HeldByTheGame:
      return "HeldByTheGame";
    case FaultKind::ReadOnly:
      return "ReadOnly";
    case FaultKind::DiskFull:
      return "DiskFull";
  }
  return "?";
}

std::unique_ptr<FileHeldByAnotherProcess> PutFault(const GameFolder& game, FaultKind kind,
                                                   const std::string& modPath) {
  namespace fs = std::filesystem;
  const fs::path path = game.PathOf(modPath);
  switch (kind) {
    case FaultKind::FolderMissing:
      // Takes every other file in that folder along with the named one.
      fs::remove_all(path.parent_path());
      break;
    case FaultKind::FileMissing:
      fs::remove(path);
      break;
    case FaultKind::FileIsAFolder:
      // The path has to be free first, as create_directory cannot replace a regular file.
      fs::remove(path);
      fs::create_directory(path);
      break;
    case FaultKind::HeldByTheGame:
      return std::make_unique<FileHeldByAnotherProcess>(path);
    case FaultKind::ReadOnly:
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
    case FaultKind::None:
    case FaultKind::DiskFull:
      break;
  }
  return nullptr;
}

}  // namespace testing_support
