#pragma once

#include <sys/types.h>

#include <filesystem>

namespace testing_support {

// Another process, standing for the game, holds `file` open with an exclusive
// lock for as long as this object lives. Throws std::runtime_error when it could
// not take the lock.
class FileHeldByAnotherProcess {
 public:
  explicit FileHeldByAnotherProcess(const std::filesystem::path& file);
  ~FileHeldByAnotherProcess();
  FileHeldByAnotherProcess(const FileHeldByAnotherProcess&) = delete;
  FileHeldByAnotherProcess& operator=(const FileHeldByAnotherProcess&) = delete;

 private:
  // Closes the holder's input and waits until it has ended, lock released.
  void LetGo();

  pid_t pid_ = -1;
  int holderInput_ = -1;  // closing it lets the holder go
};

}  // namespace testing_support
