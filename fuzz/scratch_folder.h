#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "moddata/files/mod_folder.h"
#include "moddata/files/reporter.h"

namespace fuzzing {

// Stops the run at once: a property of the code under test does not hold.
[[noreturn]] void Fail(std::string_view what);

// Counts the failure texts a run shows; a reader of a file that opened must show none.
class CountingReporter : public moddata::Reporter {
 public:
  void ReportFailure(std::string_view) override { ++count; }
  int count = 0;
};

// A temporary game folder with VTOR and VTRACE for the whole fuzzing process:
// made at the first call, removed when the process ends normally. Inputs are
// written to its files once per run, so a run costs a file write, not a folder.
class ScratchFolder {
 public:
  static ScratchFolder& Get();

  const moddata::ModFolder& folder() const { return folder_; }
  // The file-system path of a mod path below the folder.
  std::filesystem::path PathOf(std::string_view modPath) const { return folder_.Resolve(modPath); }
  // Replaces the file at `modPath` with exactly `bytes`.
  void Write(std::string_view modPath, std::span<const std::uint8_t> bytes) const;
  void Write(std::string_view modPath, std::string_view bytes) const;
  // The whole file; Fail()s when it cannot be read.
  std::string Read(std::string_view modPath) const;

  CountingReporter reporter;

 private:
  ScratchFolder();
  ~ScratchFolder();

  std::filesystem::path root_;
  moddata::ModFolder folder_;
};

}  // namespace fuzzing
