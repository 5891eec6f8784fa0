#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "errors.h"
#include "file_handle.h"
#include "mod_folder.h"
#include "record_codec.h"

namespace moddata {

// Every binary mod file holds one fixed-size block at offset 0. A missing file in
// an existing folder is created empty; a short file fills only the front of the
// buffer and leaves the rest as it was; bytes beyond the block are never touched;
// a write never shortens a file and is flushed to the disk before it counts as
// done. A file that cannot be opened shows the caller's failure text and leaves
// the buffer as it was; a read or write that fails after the open is shown too,
// so neither a disk error nor a full disk ever passes for a saved file.

// What most files that cannot be opened show.
inline constexpr std::string_view kOpenFailureText = "Could not Open File";

// Whether the file exists and can be opened for reading and writing while
// sharing it: what the mod's installation check and the pause switch ask, and
// how the blank map picture is chosen. Never creates anything.
struct UpdateAccess {
  bool opens = false;
  std::string refusal;  // when it does not: completes "the file ...": "is read-only"
};
UpdateAccess CheckOpensForUpdate(const ModFolder& folder, std::string_view modPath);
inline bool OpensForUpdate(const ModFolder& folder, std::string_view modPath) {
  return CheckOpensForUpdate(folder, modPath).opens;
}

Outcome ReadBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                  Sharing sharing, std::string_view failureText);

Outcome WriteBlock(const ModFolder& folder, std::string_view modPath,
                   std::span<const std::byte> buffer, Sharing sharing,
                   std::string_view failureText);

// One open, with the file's sharing: read the block into `buffer`, apply
// `change`, and write back only the words it changed (the whole block to a
// short file), flushed to the disk. Every field the change leaves alone is
// never written: what the game writes to it, even between the read and the
// write, stays. A read that fails is reported and nothing is written.
Outcome UpdateBlock(const ModFolder& folder, std::string_view modPath, std::span<std::byte> buffer,
                    const std::function<void(std::span<std::byte>)>& change, Sharing sharing,
                    std::string_view failureText);

// UpdateBlock for a value of the mod's record layout: `value` supplies what a
// short file does not, `change` changes the value as read, and `value` takes
// what was written once it was.
template <class Value>
Outcome UpdateValue(const ModFolder& folder, std::string_view modPath, Value& value,
                    const std::function<void(Value&)>& change, Sharing sharing,
                    std::string_view failureText) {
  EncodedBlock<Value> block = Encode(value);
  const Outcome outcome = UpdateBlock(
      folder, modPath, block,
      [&](std::span<std::byte>) {
        Value read = Decode<Value>(block);
        change(read);
        block = Encode(read);
      },
      sharing, failureText);
  if (outcome == Outcome::Done) value = Decode<Value>(block);
  return outcome;
}

// Copies a whole file over another. The copy is written to a new file beside
// the target and renamed over it, so a copy that fails part-way (a full disk)
// leaves the target whole, and a new backup appears complete or not at all. An
// existing target is first opened as a write would open it and kept open until
// the rename, so a file another program holds, or a read-only one, is refused.
// A target that is a symbolic link stays one: the copy replaces the file it
// points to, and is written beside that file.
FileChange CopyModFile(const ModFolder& folder, std::string_view fromPath, std::string_view toPath);
// The same for bytes from elsewhere: a file of the mod replaced whole by them.
FileChange ReplaceModFile(const ModFolder& folder, std::string_view toPath, std::string_view bytes);
// The last way to make an existing file of the mod hold `bytes` where none can
// be written beside it (a full disk, a folder that takes no new name): written
// in place, in one shared open, cut to their length and flushed. A crash part
// way leaves a mix, so only a put-back that could not do otherwise uses it.
FileChange OverwriteModFile(const ModFolder& folder, std::string_view modPath,
                            std::string_view bytes);

// A text file of the mod (a race text, a names file) made `text` whole. The
// former file is first opened as a write in place would open it, with
// `sharing`, and kept open until the end, so a file another program holds, or
// a read-only one, is refused as before. The text is then written into a new
// file beside it, flushed and renamed over it (through links, as the copies
// are): a crash or a full disk leaves the former text or the new one, never a
// mix, and the former file is given up only once the new one is whole.
struct [[nodiscard]] TextFileWrite {
  enum class Step { Done, NotOpened, NotWritten };
  Step step = Step::Done;
  std::string reason;  // why not, in words for the user
};
TextFileWrite ReplaceTextFile(const ModFolder& folder, std::string_view modPath,
                              std::string_view text, Sharing sharing);

FileChange DeleteModFile(const ModFolder& folder, std::string_view modPath);

// The text shown when a write after a successful open fails.
std::string WriteFailureText(const std::string& fullPath, const std::string& reason);
// The text shown when a read after a successful open fails.
std::string ReadFailureText(const std::string& fullPath, const std::string& reason);

}  // namespace moddata
