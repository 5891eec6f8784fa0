#include "put_back.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "moddata/files/block_file.h"
#include "moddata/files/file_handle.h"
#include "moddata/files/settled_read.h"
#include "moddata/files/whole_file.h"

namespace moddata {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// `into` with the ranges of `from` put in, grown with zeros where either is short.
std::string WithRanges(std::string into, const std::string& from,
                       const std::vector<FileRange>& ranges) {
  for (const FileRange& range : ranges) {
    if (into.size() < range.offset + range.size) into.resize(range.offset + range.size, '\0');
    std::string part = range.offset < from.size() ? from.substr(range.offset, range.size) : "";
    part.resize(range.size, '\0');
    into.replace(range.offset, range.size, part);
  }
  return into;
}

// Whether the file already is as wanted; a file that cannot be read is not
// known to be, so the put-back tries it.
bool AlreadyAsWanted(const ModFolder& game, const KeptFileBytes& file) {
  const fs::path path = game.Resolve(file.modPath);
  if (!file.bytes) return !Exists(path);
  if (!Exists(path)) {
    // A shared file gone now held nothing of the race then either: nothing to make.
    return !file.ranges.empty() &&
           WithRanges({}, *file.bytes, file.ranges).find_first_not_of('\0') == std::string::npos;
  }
  const WholeFile now = ReadWholeFile(path);
  if (!now.bytes) return false;
  if (file.ranges.empty()) return *now.bytes == *file.bytes;
  return WithRanges(*now.bytes, *file.bytes, file.ranges) == *now.bytes;
}

// A race's part of a shared file, in place: the file as it is now, read in
// the same open, takes the ranges, and only the words that differ are written.
FileChange PutRangesBack(const ModFolder& game, const KeptFileBytes& file) {
  FileHandle handle(game.Resolve(file.modPath), OpenMode::OpenOrCreate, Sharing::Shared);
  if (!handle.IsOpen()) return FileChange::Failed(handle.FailureReason(), handle.ErrorNumber());
  std::string now;
  try {
    now = ReadSettled([&] { return handle.ReadAll(); });
  } catch (const ModError& error) {
    return FileChange::Failed(error.what(), EIO);
  }
  const std::string wanted = WithRanges(now, *file.bytes, file.ranges);
  IoError error;
  for (const FileRange& range : file.ranges) {
    const std::string_view part = std::string_view(wanted).substr(range.offset, range.size);
    if (range.offset + range.size <= now.size() &&
        part == std::string_view(now).substr(range.offset, range.size)) {
      continue;
    }
    error = handle.WriteAt(std::as_bytes(std::span(part)), static_cast<long long>(range.offset));
    if (error.failed()) break;
  }
  if (const IoError flushed = handle.Close(); !error.failed()) error = flushed;
  return error.failed() ? FileChange::Failed(error.Reason(), error.number()) : FileChange::Done();
}

bool IsLackOfSpace(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Beside and renamed when it can be; else in place, unless the file would grow
// on a disk that has no room for it (a write cut short would leave a mix).
FileChange Rewrite(const ModFolder& game, const std::string& modPath, const std::string& bytes) {
  const FileChange replaced = ReplaceModFile(game, modPath, bytes);
  if (replaced.done()) return replaced;
  const fs::path path = game.Resolve(modPath);
  std::error_code ec;
  const bool exists = fs::is_regular_file(path, ec);
  const std::uintmax_t size = exists ? fs::file_size(path, ec) : 0;
  if (!exists || ec || (IsLackOfSpace(replaced.error()) && bytes.size() > size)) return replaced;
  if (const FileChange overwritten = OverwriteModFile(game, modPath, bytes); overwritten.done()) {
    return overwritten;
  }
  return replaced;
}

FileChange Remove(const ModFolder& game, const std::string& modPath) {
  const FileChange deleted = DeleteModFile(game, modPath);
  if (!deleted.done() && !Exists(game.Resolve(modPath))) return FileChange::Done();
  return deleted;
}

}  // namespace

PutBackReport PutBackFiles(const ModFolder& game, std::span<const KeptFileBytes> wanted) {
  PutBackReport report;
  const auto note = [&](const KeptFileBytes& file, const FileChange& change) {
    if (change.done()) {
      report.putBack.push_back(file.modPath);
    } else {
      report.leftNew.push_back({file.modPath, change.reason(), change.error()});
    }
  };
  for (const KeptFileBytes& file : wanted) {
    if (!file.bytes && !AlreadyAsWanted(game, file)) note(file, Remove(game, file.modPath));
  }
  for (const KeptFileBytes& file : wanted) {
    if (!file.bytes || AlreadyAsWanted(game, file)) continue;
    note(file, file.ranges.empty() ? Rewrite(game, file.modPath, *file.bytes)
                                   : PutRangesBack(game, file));
  }
  return report;
}

std::vector<KeptFileBytes> FilesThatDiffer(const ModFolder& game,
                                           std::vector<KeptFileBytes> wanted) {
  std::erase_if(wanted, [&](const KeptFileBytes& file) { return AlreadyAsWanted(game, file); });
  return wanted;
}

std::string FilesLeftNewText(const ModFolder& game, const std::vector<FileLeftNew>& leftNew) {
  std::string text;
  for (const FileLeftNew& file : leftNew) {
    text +=
        (text.empty() ? "" : ", ") + game.Resolve(file.modPath).string() + " (" + file.reason + ")";
  }
  return text;
}

std::string RecoveryText(const std::vector<FileLeftNew>& leftNew, std::string_view snapshotId) {
  bool space = false;
  bool access = false;
  bool held = false;
  for (const FileLeftNew& file : leftNew) {
    space = space || IsLackOfSpace(file.error);
    access = access || file.error == EACCES || file.error == EPERM || file.error == EROFS;
    held = held || file.error == EWOULDBLOCK;
  }
  std::string first;
  const auto add = [&](const char* step) {
    first += (first.empty() ? "" : " and ") + std::string(step);
  };
  if (space) add("free disk space");
  if (access) add("make them writable");
  if (held) add("close the program that holds them");
  const std::string restore = "'vantorra restore " + std::string(snapshotId) + "'";
  return first.empty() ? restore + " puts them back"
                       : first + ", then " + restore + " puts them back";
}

}  // namespace moddata
