#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "moddata/files/mod_folder.h"
#include "moddata/files/reporter.h"

namespace testing_support {

// Records every failure text instead of showing it.
class RecordingReporter : public moddata::Reporter {
 public:
  void ReportFailure(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

// A temporary game folder with VTOR and VTRACE, removed afterwards. Paths are
// given as the mod writes them ("VTOR\\VTRSAVE.SAV").
class GameFolder {
  std::filesystem::path root_;  // first: the folder below is built on it

 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path PathOf(std::string_view modPath) const;

  void Write(std::string_view modPath, std::string_view bytes) const;
  void Write(std::string_view modPath, const std::vector<std::byte>& bytes) const;
  std::string Read(std::string_view modPath) const;
  bool Exists(std::string_view modPath) const;
  // Every file and folder below the root, as sorted relative paths.
  std::vector<std::string> Listing() const;

  RecordingReporter reporter;
  moddata::ModFolder folder{root_, reporter};
};

// n bytes of a recognisable pattern (0, 1, 2, ...) offset by `seed`.
std::string PatternBytes(std::size_t n, int seed = 0);

// Little-endian 32-bit words, as the mod stores them.
std::string Words(std::initializer_list<std::int32_t> words);

// A 200-byte package file of one quarter: 50 counters, all 0 but the given ones,
// package number n's at byte 4 x (n - 1).
std::string PackageFile(std::initializer_list<std::pair<int, std::int32_t>> counters);

}  // namespace testing_support
