// A snapshot store's manifest and index as anyone may have left them: any
// bytes. Whatever the readers take names a mod file inside the game folder or
// a snapshot inside the store, and is exactly what the writers would write.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/races/race_set.h"
#include "moddata/store/mod_files.h"
#include "moddata/store/snapshot_id.h"
#include "moddata/store/snapshot_texts.h"
#include "scratch_folder.h"

namespace {

bool IsPrintableAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f; });
}

// A path below the game folder's VTOR or VTRACE, one file deep, told without
// the list of mod files.
bool StaysInAModFolder(std::string_view path) {
  const bool inModFolder = path.starts_with("VTOR\\") || path.starts_with("VTRACE\\");
  const std::string_view name = path.substr(path.find('\\') + 1);
  return inModFolder && !name.empty() && name.find_first_of("\\/") == std::string_view::npos &&
         name != "." && name != ".." && IsPrintableAscii(name);
}

// What the writer writes of a manifest, in the form `version` had: version 1
// is version 2 without its race line (it never has one), end line and with
// its own header.
std::string WrittenAs(int version, const moddata::ManifestRead& read) {
  std::string text = moddata::ManifestText(read.command, read.files, read.race);
  if (version == 2) return text;
  if (read.race) fuzzing::Fail("a manifest of version 1 gave a race");
  text.erase(text.rfind('\n', text.size() - 2) + 1);  // the end line
  const std::string_view header = "vantorra-panel snapshot 2";
  if (!text.starts_with(header)) fuzzing::Fail("the writer writes another header");
  return text.replace(header.size() - 1, 1, "1");
}

void CheckManifest(std::string_view text) {
  const moddata::ManifestRead read = moddata::ParseManifest(text);
  if (!read.damage.empty()) {
    if (!read.files.empty() || !read.command.empty() || read.race)
      fuzzing::Fail("a damaged manifest gave files");
    if (!IsPrintableAscii(read.damage)) fuzzing::Fail("a damage passes on bytes as they are");
    return;
  }
  if (read.files.empty()) fuzzing::Fail("a whole manifest names no file");
  for (const moddata::SnapshotFile& file : read.files) {
    if (!moddata::IsModFilePath(file.modPath) || !StaysInAModFolder(file.modPath)) {
      fuzzing::Fail("a manifest named a file outside the mod's files");
    }
  }
  if (!moddata::IsCommandName(read.command)) fuzzing::Fail("a command is not letters");
  if (read.race && (read.race->raceIndex < 0 || read.race->raceIndex >= moddata::kRacesPerSet)) {
    fuzzing::Fail("a manifest gave a race outside 1..50");
  }
  if (read.version != 1 && read.version != 2) fuzzing::Fail("a whole manifest has no version");
  if (WrittenAs(read.version, read) != text) {
    fuzzing::Fail("a whole manifest is not what its writer writes");
  }
  // Cut at any line end before its last, a version 2 manifest is damaged.
  if (read.version == 2) {
    for (std::size_t end = text.find('\n'); end + 1 < text.size(); end = text.find('\n', end + 1)) {
      if (moddata::ParseManifest(text.substr(0, end + 1)).damage.empty()) {
        fuzzing::Fail("a version 2 manifest cut at a line end reads whole");
      }
    }
  }
}

void CheckIndex(std::string_view text) {
  const std::vector<moddata::IndexEntry> entries = moddata::ParseIndex(text);
  for (const moddata::IndexEntry& entry : entries) {
    const std::optional<moddata::SnapshotId> id = moddata::ParseSnapshotId(entry.id);
    if (!id || id->Text() != entry.id) fuzzing::Fail("an index gave an id outside the fixed form");
    const bool plainName = std::ranges::all_of(entry.id, [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
             c == '.' || c == '-';
    });
    if (!plainName || entry.id.starts_with('.')) {
      fuzzing::Fail("an index gave a name that is no plain folder name");
    }
  }
  if (moddata::ParseIndex(moddata::IndexText(entries)) != entries) {
    fuzzing::Fail("an index written from what was read reads differently");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckManifest(text);
  CheckIndex(text);
  return 0;
}
