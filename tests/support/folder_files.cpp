/*
 * Compares states of a game folder, each held as a map from relative path to bytes: before a
 * command, after a run without a fault, and after a run with one. ExpectedFiles builds the wanted
 * state from the first two and a list of outcomes. DescribeDifferences sets it against what was
 * found and words each mismatch in terms of those same two states. Outcomes spell paths with
 * backslashes and the maps with slashes, so RelativePath converts them before a lookup.
 */
#include "folder_files.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace testing_support {
namespace {

std::string RelativePath(std::string_view modPath) {
  std::string path(modPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::optional<std::string> EntryOf(const FolderFiles& files, const std::string& path) {
  const auto it = files.find(path);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

// A write in place that stopped at `limit`: the new bytes before it over the old ones.
std::string CutAt(const std::optional<std::string>& before, const std::string& written,
                  std::size_t limit) {
  // Old "abcdef", written "XYZW" and limit 2 give "XYcdef". An absent file counts as empty, and
  // the file is never shortened, so a longer old tail stays even when everything was written.
  std::string file = before.value_or("");
  const std::size_t done = std::min(limit, written.size());
  if (file.size() < done) file.resize(done, '\0');
  std::copy_n(written.begin(), done, file.begin());
  return file;
}

std::string Describe(const std::optional<std::string>& entry,
                     const std::optional<std::string>& before,
                     const std::optional<std::string>& withoutFault) {
  if (!entry) return "absent";
  if (*entry == kFolderEntry) return "a folder";
  // The first description that fits wins, so a file that the command leaves alone reads "as it
  // was" even though it also equals the run without the fault.
  if (entry == before) return "as it was (" + std::to_string(entry->size()) + " bytes)";
  if (entry == withoutFault) return "as without the fault";
  if (entry->empty()) return "empty";
  if (std::all_of(entry->begin(), entry->end(), [](char c) { return c == '\0'; })) {
    return std::to_string(entry->size()) + " zero bytes";
  }
  if (withoutFault && *withoutFault != kFolderEntry) {
    // A cut at some limit leaves that many bytes equal to the faultless ones, so no limit beyond
    // this common start needs trying. Old "aaaa", faultless "bbbb" and found "bbaa" share 2 bytes,
    // which gives "cut at 2".
    const std::size_t common =
        std::mismatch(entry->begin(), entry->end(), withoutFault->begin(), withoutFault->end())
            .first -
        entry->begin();
    for (std::size_t limit = common + 1; limit-- > 0;) {
      if (CutAt(before, *withoutFault, limit) == *entry) {
        return "cut at " + std::to_string(limit);
      }
    }
  }
  return "other bytes (" + std::to_string(entry->size()) + ")";
}

}  // namespace

FolderFiles FilesOf(const GameFolder& game) {
  FolderFiles files;
  for (const std::string& entry : game.Listing()) {
    files[entry] = std::filesystem::is_directory(game.root() / entry) ? std::string(kFolderEntry)
                                                                      : game.Read(entry);
  }
  return files;
}

FolderFiles ExpectedFiles(const FolderFiles& before, const FolderFiles& withoutFault,
                          const std::vector<FileOutcome>& outcomes) {
  // Starting from `before` means that a path without an outcome has to come out unchanged.
  FolderFiles expected = before;
  for (const FileOutcome& outcome : outcomes) {
    const std::string path = RelativePath(outcome.modPath);
    switch (outcome.kind) {
      case FileOutcome::Kind::AsItWas:
        break;
      case FileOutcome::Kind::AsWithoutFault:
        if (const auto entry = EntryOf(withoutFault, path)) {
          expected[path] = *entry;
        } else {
          expected.erase(path);
        }
        break;
      case FileOutcome::Kind::Absent:
        expected.erase(path);
        break;
      case FileOutcome::Kind::Empty:
        expected[path] = "";
        break;
      case FileOutcome::Kind::Holds:
        expected[path] = outcome.bytes;
        break;
      case FileOutcome::Kind::CutAtLimit:
        // The old bytes come from `before`, not from the map being built. If the run without the
        // fault leaves no such file, nothing counts as written and the old bytes stay whole.
        expected[path] =
            CutAt(EntryOf(before, path), EntryOf(withoutFault, path).value_or(""), outcome.limit);
        break;
    }
  }
  return expected;
}

std::string DescribeDifferences(const FolderFiles& before, const FolderFiles& withoutFault,
                                const FolderFiles& expected, const FolderFiles& found) {
  // Paths from both maps, so an unexpected extra file is reported as well as a missing one.
  std::set<std::string> paths;
  for (const FolderFiles* files : {&expected, &found}) {
    for (const auto& [path, bytes] : *files) paths.insert(path);
  }
  std::string differences;
  for (const std::string& path : paths) {
    const auto wanted = EntryOf(expected, path);
    const auto got = EntryOf(found, path);
    if (wanted == got) continue;
    const auto was = EntryOf(before, path);
    const auto clean = EntryOf(withoutFault, path);
    differences += path + ": expected " + Describe(wanted, was, clean) + ", found " +
                   Describe(got, was, clean) + "\n";
  }
  return differences;
}

}  // namespace testing_support
