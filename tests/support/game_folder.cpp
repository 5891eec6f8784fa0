/*
 * Gives each GameFolder its own new directory on the real disk, with helpers to fill it, read it
 * back and list it. Mod paths pass through PathOf, which turns backslashes into slashes below the
 * root; the slash paths that Listing returns can therefore go straight to Read. A file that cannot
 * be opened throws, so a test does not go on with a missing fixture. The free functions at the end
 * make byte strings to write or compare.
 */
#include "game_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

std::filesystem::path MakeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
  // path of the new folder.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string Native(std::string_view modPath) {
  std::string path(modPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

GameFolder::GameFolder() : root_(MakeTemporaryRoot()) {
  std::filesystem::create_directory(root_ / "VTOR");
  std::filesystem::create_directory(root_ / "VTRACE");
}

GameFolder::~GameFolder() {
  std::error_code ec;
  // Restore write rights a test may have taken away, so everything can go.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // A folder gets its rights back before the iterator's next step enters it. Errors go to `ec`,
    // since an exception leaving a destructor would end the program.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(root_, ec);
}

std::filesystem::path GameFolder::PathOf(std::string_view modPath) const {
  return root_ / Native(modPath);
}

void GameFolder::Write(std::string_view modPath, std::string_view bytes) const {
  std::ofstream out(PathOf(modPath), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + std::string(modPath));
}

void GameFolder::Write(std::string_view modPath, const std::vector<std::byte>& bytes) const {
  Write(modPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string GameFolder::Read(std::string_view modPath) const {
  std::ifstream in(PathOf(modPath), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + std::string(modPath));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool GameFolder::Exists(std::string_view modPath) const {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still exists here.
  return std::filesystem::exists(std::filesystem::symlink_status(PathOf(modPath), ec));
}

std::vector<std::string> GameFolder::Listing() const {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    entries.push_back(entry.path().lexically_relative(root_).string());  // links as they are
  }
  // Directory order is unspecified; sorting makes listings comparable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Byte i is (7 x i + seed) mod 256: seed 0 gives 0, 7, 14 and so on, wrapping at i = 37, where 259
// becomes 3.
std::string PatternBytes(std::size_t n, int seed) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
  return bytes;
}

std::string Words(std::initializer_list<std::int32_t> words) {
  std::string bytes;
  for (const std::int32_t word : words) {
    // Unsigned, so a negative word shifts in zeros: 100 becomes 64 00 00 00 in hex, and -1 four FF
    // bytes.
    const auto u = static_cast<std::uint32_t>(word);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
  }
  return bytes;
}

std::string PackageFile(std::initializer_list<std::pair<int, std::int32_t>> counters) {
  std::string file(200, '\0');
  for (const auto& [packageNumber, counter] : counters) {
    // Numbers run from 1 to 50: package 3 takes bytes 8 to 11. Replacing 4 bytes with 4 keeps the
    // file at 200.
    file.replace(4 * static_cast<std::size_t>(packageNumber - 1), 4, Words({counter}));
  }
  return file;
}

}  // namespace testing_support
