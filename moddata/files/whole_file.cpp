#include "whole_file.h"

#include <unistd.h>

#include <cerrno>
#include <span>

#include "disk_steps.h"
#include "file_handle.h"
#include "settled_read.h"

namespace moddata {

WholeFile ReadWholeFile(const std::filesystem::path& path) {
  FileHandle file(path, OpenMode::ReadOnly, Sharing::Shared);
  if (!file.IsOpen()) return {std::nullopt, file.FailureReason(), file.ErrorNumber()};
  try {
    return {ReadSettled([&] { return file.ReadAll(); }), {}};
  } catch (const ModError& error) {
    return {std::nullopt, error.what(), EIO, true};
  }
}

FileChange WriteWholeFile(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path temp;
  FileHandle copy = FileHandle::CreateBeside(target, temp);
  if (!copy.IsOpen()) return FileChange::Failed(copy.FailureReason(), copy.ErrorNumber());
  IoError error = copy.WriteAt(std::as_bytes(std::span(bytes)), 0);
  // Close flushes to the disk: the rename must not reach it before the bytes do.
  if (const IoError closeError = copy.Close(); !error.failed()) error = closeError;
  if (!error.failed()) error = IoError(BeforeDiskStep(DiskStep::Rename));
  if (!error.failed() && ::rename(temp.c_str(), target.c_str()) != 0) error = IoError(errno);
  if (error.failed()) {
    ::unlink(temp.c_str());
    return FileChange::Failed(error.Reason(), error.number());
  }
  // Until its folder is synced, a power cut may undo the rename.
  if (const IoError synced = SyncFolder(target.parent_path()); synced.failed()) {
    return FileChange::Failed(synced.Reason(), synced.number());
  }
  return FileChange::Done();
}

}  // namespace moddata
