#include "block_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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

// Reads the block at offset 0 over the front of `buffer`, as much as the file
// holds; returns how many bytes that was. A read that fails is reported and
// gives none: the end of a file it is not.
std::optional<std::size_t> ReadBlockFrom(const ModFolder& folder, std::string_view modPath,
                                         FileHandle& file, std::span<std::byte> buffer) {
  try {
    const std::string bytes = ReadSettled([&] {
      std::string front(buffer.size(), '\0');
      front.resize(file.ReadAt(std::as_writable_bytes(std::span(front)), 0));
      return front;
    });
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return bytes.size();
  } catch (const ModError& error) {
    folder.ReportFailure(ReadFailureText(folder.Resolve(modPath).string(), error.what()));
    return std::nullopt;
  }
}

// Writes of `after` only the words that differ from `before`, each run of them
// in one write, so the bytes of every record the change left alone stay as
// whoever last wrote them left them, the game writing between the read and
// this write included.
IoError WriteChangedWords(FileHandle& file, std::span<const std::byte> before,
                          std::span<const std::byte> after) {
  constexpr std::size_t kWord = 4;
  std::size_t at = 0;
  while (at < after.size()) {
    const auto differs = [&](std::size_t word) {
      const std::size_t size = std::min(kWord, after.size() - word);
      return std::memcmp(before.data() + word, after.data() + word, size) != 0;
    };
    if (!differs(at)) {
      at += kWord;
      continue;
    }
    std::size_t end = at;
    while (end < after.size() && differs(end)) end += kWord;
    end = std::min(end, after.size());
    if (const IoError error = file.WriteAt(after.subspan(at, end - at), static_cast<long long>(at));
        error.failed()) {
      return error;
    }
    at = end;
  }
  return {};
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

std::string ReadFailureText(const std::string& fullPath, const std::string& reason) {
  return "Could not read file \"" + fullPath + "\": " + reason;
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
  return ReadBlockFrom(folder, modPath, file, buffer) ? Outcome::Done : Outcome::Failed;
}

Outcome WriteBlock(const ModFolder& folder, std::string_view modPath,
                   std::span<const std::byte> buffer, Sharing sharing,
                   std::string_view failureText) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenOrCreate, sharing);
  if (!file.IsOpen()) {
    folder.ReportFailure(failureText);
    return Outcome::Failed;
  }
  IoError error = file.WriteAt(buffer, 0);
  // Flushed before the command says it is done: a power cut then keeps it.
  if (const IoError flushed = file.Close(); !error.failed()) error = flushed;
  return CheckWrite(folder, modPath, error);
}

Outcome UpdateBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                    const std::function<void(std::span<std::byte>)>& change, Sharing sharing,
                    std::string_view failureText) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenOrCreate, sharing);
  if (!file.IsOpen()) {
    folder.ReportFailure(failureText);
    return Outcome::Failed;
  }
  const std::optional<std::size_t> held = ReadBlockFrom(folder, modPath, file, buffer);
  if (!held) return Outcome::Failed;
  const std::vector<std::byte> before(buffer.begin(), buffer.end());
  change(buffer);
  // A short file is grown to the whole block; a whole one takes only the
  // words the change made different.
  IoError error =
      *held < buffer.size() ? file.WriteAt(buffer, 0) : WriteChangedWords(file, before, buffer);
  if (const IoError flushed = file.Close(); !error.failed()) error = flushed;
  return CheckWrite(folder, modPath, error);
}

FileChange CopyModFile(const ModFolder& folder, std::string_view fromPath,
                       std::string_view toPath) {
  const WholeFile source = ReadWholeFile(folder.Resolve(fromPath));
  if (!source.bytes) return FileChange::Failed(source.failure, source.error);
  return ReplaceModFile(folder, toPath, *source.bytes);
}

FileChange ReplaceModFile(const ModFolder& folder, std::string_view toPath,
                          std::string_view bytes) {
  const std::filesystem::path target = ThroughLinks(folder.Resolve(toPath));
  std::optional<FileHandle> former;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    former.emplace(target, OpenMode::OpenExisting, Sharing::Shared);
    if (!former->IsOpen())
      return FileChange::Failed(former->FailureReason(), former->ErrorNumber());
  }
  return WriteWholeFile(target, bytes);
}

FileChange OverwriteModFile(const ModFolder& folder, std::string_view modPath,
                            std::string_view bytes) {
  FileHandle file(folder.Resolve(modPath), OpenMode::OpenExisting, Sharing::Shared);
  if (!file.IsOpen()) return FileChange::Failed(file.FailureReason(), file.ErrorNumber());
  IoError error = file.WriteAt(std::as_bytes(std::span(bytes)), 0);
  if (!error.failed()) error = file.SetSize(bytes.size());
  if (const IoError flushed = file.Close(); !error.failed()) error = flushed;
  return error.failed() ? FileChange::Failed(error.Reason(), error.number()) : FileChange::Done();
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
  const std::filesystem::path path = folder.Resolve(modPath);
  int error = BeforeDiskStep(DiskStep::Delete);
  if (error == 0 && ::unlink(path.c_str()) != 0) error = errno;
  // Until its folder is synced, a power cut may bring the file back.
  if (error == 0) error = SyncFolder(path.parent_path()).number();
  return error == 0 ? FileChange::Done() : FileChange::Failed(SystemReason(error), error);
}

}  // namespace moddata
