/*
 * Puts each fuzz input on disk as a real file and reads files back for comparison. Get() builds
 * the one shared folder on first use, and the later writes and reads resolve their paths through
 * it. A file that cannot be opened or written ends the run through Fail().
 */
#include "scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzzing {
namespace {

std::filesystem::path MakeTemporaryRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name from here on.
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
  std::filesystem::create_directory(std::filesystem::path(pattern) / "VTOR");
  std::filesystem::create_directory(std::filesystem::path(pattern) / "VTRACE");
  return pattern;
}

}  // namespace

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(what.size()), what.data());
  // Abort runs no destructors, so the scratch folder and its last input stay on disk.
  std::abort();
}

ScratchFolder& ScratchFolder::Get() {
  static ScratchFolder scratch;
  return scratch;
}

ScratchFolder::ScratchFolder() : root_(MakeTemporaryRoot()), folder_(root_, reporter) {}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports failure without throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void ScratchFolder::Write(std::string_view modPath, std::span<const std::uint8_t> bytes) const {
  Write(modPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ScratchFolder::Write(std::string_view modPath, std::string_view bytes) const {
  const int fd = ::open(PathOf(modPath).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create an input file");
  std::size_t written = 0;
  while (written < bytes.size()) {
    // One call may take only part: if 4 of 10 bytes go, the next asks for 6.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) Fail("cannot write an input file");
    written += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::string ScratchFolder::Read(std::string_view modPath) const {
  std::ifstream in(PathOf(modPath), std::ios::binary);
  if (!in) Fail("cannot read back a file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fuzzing
