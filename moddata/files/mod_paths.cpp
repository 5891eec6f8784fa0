/*
 * Builds mod paths and maps them onto the disk one component at a time, each looked up in the
 * folder the one before it resolved to, so a difference in case high in the path does not spoil
 * the rest.
 */
#include "mod_paths.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace moddata {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::filesystem::path ResolveComponent(const std::filesystem::path& dir, std::string_view name) {
  const std::filesystem::path exact = dir / name;
  std::error_code ec;
  // Links are not followed here, so a dangling link still counts as the exact name.
  if (std::filesystem::symlink_status(exact, ec).type() != std::filesystem::file_type::not_found &&
      !ec) {
    return exact;
  }
  std::filesystem::path match;
  int matches = 0;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsIgnoringAsciiCase(it->path().filename().native(), name)) {
      match = it->path();
      ++matches;
    }
  }
  // With "a.sav" and "A.SAV" both present, "A.sav" matches two entries and stays as written rather
  // than picking one by listing order.
  return matches == 1 ? match : exact;
}

}  // namespace

std::string InRaceFolder(std::string_view fileName) {
  return std::string(kRaceFolder) + "\\" + std::string(fileName);
}

std::string NumberedName(std::string_view prefix, int number, std::string_view suffix) {
  // A 32-bit int takes at most 11 characters, sign included, so to_chars has room.
  char digits[16];
  const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), number);
  std::string name(prefix);
  name.append(digits, end);
  name.append(suffix);
  return name;
}

std::filesystem::path ResolveModPath(const std::filesystem::path& root, std::string_view modPath) {
  std::filesystem::path resolved = root;
  while (!modPath.empty()) {
    const std::size_t cut = modPath.find_first_of("\\/");
    const std::string_view component = modPath.substr(0, cut);
    // Empty components are skipped, so a leading or doubled separator changes nothing and "\VTOR"
    // stays below the root.
    if (!component.empty()) resolved = ResolveComponent(resolved, component);
    if (cut == std::string_view::npos) break;
    modPath.remove_prefix(cut + 1);
  }
  return resolved;
}

}  // namespace moddata
