#include "block_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "disk_steps.h"
#include "settled_read.h"
#include "system_reason.h"
#include "whole_file.h"

namespace moddata {
namespace {

// Reports a failed write; returns the operation's outcome.
Outcome CheckWrite(const ModFolder& folder, std::string_view modPath, IoError writeError) {
  if (!writeError.failed()) return Outcome::Done;
  folder.ReportFailure(WriteFailureText(folder.Resolve(modPath).string(), writeError.Reason()));
  return Outcome::Failed;
}

// Reads the block at offset 0 over the front of `buffer`, as much as the file holds.
void ReadBlockFrom(FileHandle& file, std::span<std::byte> buffer) {
  const std::string bytes = ReadSettled([&] {
    std::string front(buffer.size(), '\0');
    front.resize(file.ReadAt(std::as_writable_bytes(std::span(front)), 0));
    return front;
  });
  std::memcpy(buffer.data(), bytes.data(), bytes.size());
}

// Where a copy that replaces `path` must write: the file that a symbolic link,
// or a chain of them, points to, so the links stay links and whatever else
// points at that file sees the copy. A loop of links is left to the open,
// which refuses it.
std::filesystem::path ThroughLinks(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;  // as the kernel follows
  std::error_code ec;
  for (int link = 0; link < kMaxLinks && std::filesystem::is_symlink(path, ec); ++link) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

}  // namespace

std::string WriteFailureText(const std::string& fullPath, const std::string& reason) {
  return "Could not write file \"" + fullPath + "\". " + reason;
}

UpdateAccess CheckOpensForUpdate(const ModFolder& folder, std::string_view modPath) {
  const FileHandle file(folder.Resolve(modPath), OpenMode::OpenExisting, Sharing::Shared);
  if (file.IsOpen()) return {true, {}};
  return {false, file.Refusal(Access::ReadWrite)};
}

Outcome ReadBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                  Sharing sharing, std::string_view failureText) {
  const std::filesystem::path path = folder.Resolve(modPath);
  if (folder.looksOnly()) {
    // Reads as the empty file an edit would create: the buffer keeps its bytes.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && std::filesystem::is_directory(path.parent_path(), ec))
      return Outcome::Done;
  }
  FileHandle file(path, folder.looksOnly() ? OpenMode::ReadOnly : OpenMode::OpenOrCreate,
                  folder.looksOnly() ? Sharing::Shared : sharing);
  if (!file.IsOpen()) {
    folder.ReportFailure(folder.looksOnly() ? std::string(modPath) + ": " + file.FailureReason()
                                            : std::string(failureText));
    return Outcome::Failed;
  }
  ReadBlockFrom(file, buffer);
  return Outcome::Done;
}

Outcome WriteBlock(const ModFolder& folder, std::string_view modPath,
                   std::span<const std::byte> buffer, Sharing sharing,
                   std::string_view failureText) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenOrCreate, sharing);
  if (!file.IsOpen()) {
    folder.ReportFailure(failureText);
    return Outcome::Failed;
  }
  return CheckWrite(folder, modPath, file.WriteAt(buffer, 0));
}

Outcome UpdateBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                    const std::function<void(std::span<std::byte>)>& change, Sharing sharing,
                    std::string_view failureText) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenOrCreate, sharing);
  if (!file.IsOpen()) {
    folder.ReportFailure(failureText);
    return Outcome::Failed;
  }
  ReadBlockFrom(file, buffer);
  change(buffer);
  return CheckWrite(folder, modPath, file.WriteAt(buffer, 0));
}

FileChange CopyModFile(const ModFolder& folder, std::string_view fromPath,
                       std::string_view toPath) {
  const WholeFile source = ReadWholeFile(folder.Resolve(fromPath));
  if (!source.bytes) return FileChange::Failed(source.failure);
  return ReplaceModFile(folder, toPath, *source.bytes);
}

FileChange ReplaceModFile(const ModFolder& folder, std::string_view toPath,
                          std::string_view bytes) {
  const std::filesystem::path target = ThroughLinks(folder.Resolve(toPath));
  std::optional<FileHandle> former;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    former.emplace(target, OpenMode::OpenExisting, Sharing::Shared);
    if (!former->IsOpen()) return FileChange::Failed(former->FailureReason());
  }
  return WriteWholeFile(target, bytes);
}

TextFileWrite ReplaceTextFile(const ModFolder& folder, std::string_view modPath,
                              std::string_view text, Sharing sharing) {
  using enum TextFileWrite::Step;
  const std::filesystem::path target = ThroughLinks(folder.Resolve(modPath));
  std::optional<FileHandle> former;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    former.emplace(target, OpenMode::OpenExisting, sharing);
    if (!former->IsOpen()) return {NotOpened, former->FailureReason()};
  } else if (!std::filesystem::is_directory(target.parent_path(), ec)) {
    // Where no file can be created, as an open that creates it would find.
    return {NotOpened, SystemReason(ENOENT)};
  }
  const FileChange written = WriteWholeFile(target, text);
  if (!written.done()) return {NotWritten, written.reason()};
  return {Done, {}};
}

FileChange DeleteModFile(const ModFolder& folder, std::string_view modPath) {
  if (const int error = BeforeDiskStep(DiskStep::Delete); error != 0) {
    return FileChange::Failed(SystemReason(error));
  }
  if (::unlink(folder.Resolve(modPath).c_str()) != 0) {
    return FileChange::Failed(SystemReason(errno));
  }
  return FileChange::Done();
}

}  // namespace moddata
