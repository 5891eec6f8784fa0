/*
 * Reads, writes, updates, copies and deletes files whose paths a ModFolder resolves. The block
 * operations open the file for one call, work from offset 0, and return 0, or 1 once a failed open
 * or write has been reported through the folder. Copying and deleting report nothing to the
 * folder: they return the reason as text, or nullopt when done.
 */
#include "block_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "system_reason.h"

namespace moddata {
namespace {

// Reports a failed write; returns the operation's result.
int CheckWrite(const ModFolder& folder, std::string_view modPath, int writeError) {
  if (writeError == 0) return 0;
  folder.ReportFailure(
      WriteFailureText(folder.Resolve(modPath).string(), SystemReason(writeError)));
  return 1;
}

}  // namespace

std::string WriteFailureText(const std::string& fullPath, const std::string& reason) {
  return "Could not write file \"" + fullPath + "\". " + reason;
}

bool FileExists(const ModFolder& folder, std::string_view modPath) {
  // The probe opens for reading and writing, so a file that is present but read-only, or locked
  // exclusively through another handle, also gives false. The temporary handle closes at the end
  // of this statement.
  return FileHandle(folder.Resolve(modPath), OpenMode::OpenExisting, Sharing::Shared).IsOpen();
}

int ReadBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
              Sharing sharing, std::string_view failureText) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenOrCreate, sharing);
  if (!file.IsOpen()) {
    folder.ReportFailure(failureText);
    return 1;
  }
  file.ReadAt(buffer, 0);
  return 0;
}

int WriteBlock(const ModFolder& folder, std::string_view modPath,
               std::span<const std::byte> buffer, Sharing sharing, std::string_view failureText) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenOrCreate, sharing);
  if (!file.IsOpen()) {
    folder.ReportFailure(failureText);
    return 1;
  }
  return CheckWrite(folder, modPath, file.WriteAt(buffer, 0));
}

int UpdateBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                const std::function<void(std::span<std::byte>)>& change,
                std::string_view failureText) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenOrCreate, Sharing::Shared);
  if (!file.IsOpen()) {
    folder.ReportFailure(failureText);
    return 1;
  }
  // One handle serves both the read and the write, so its lock is held across the change. The
  // whole buffer goes back, so a short file grows to the block's size.
  file.ReadAt(buffer, 0);
  change(buffer);
  return CheckWrite(folder, modPath, file.WriteAt(buffer, 0));
}

FileOpFailure CopyModFile(const ModFolder& folder, std::string_view fromPath,
                          std::string_view toPath) {
  FileHandle source(folder.Resolve(fromPath), OpenMode::ReadOnly, Sharing::Shared);
  if (!source.IsOpen()) return source.FailureReason();
  // ReadAll throws ModError when a read fails. That happens before the temporary file exists, so
  // nothing is left behind to remove.
  const std::string bytes = source.ReadAll();

  const std::filesystem::path target = folder.Resolve(toPath);
  std::filesystem::path temp;
  FileHandle copy = FileHandle::CreateBeside(target, temp);
  if (!copy.IsOpen()) return copy.FailureReason();
  int error = copy.WriteAt(std::as_bytes(std::span(bytes)), 0);
  // Close flushes, so it can fail where the write did not. It runs even after a failed write, but
  // the earlier error is the one kept. It must come before the rename, so that the target's name
  // is never given to data not yet flushed.
  if (const int closeError = copy.Close(); error == 0) error = closeError;
  // The temporary file lies in the target's folder, so the rename replaces the target in one step.
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return SystemReason(error);
  }
  return std::nullopt;
}

FileOpFailure DeleteModFile(const ModFolder& folder, std::string_view modPath) {
  if (::unlink(folder.Resolve(modPath).c_str()) != 0) return SystemReason(errno);
  return std::nullopt;
}

}  // namespace moddata
