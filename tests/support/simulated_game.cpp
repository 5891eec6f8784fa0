// Plays the game while the panel works on the same folder: holds the mission
// save, the four package files and two statistics files open shared, as the
// game does, and rewrites each block in place again and again, one pwrite per
// block, every word from one generation number (simulated_game_pattern.h).
// Before each rewrite it reads the block back: anything but its own last write
// means someone wrote a file that only the game may write.
//
// Usage: simulated_game GAME_FOLDER MAX_SECONDS
// Prints "ready" once every file holds generation 0. Stops when its standard
// input closes, on SIGTERM or SIGINT, or after MAX_SECONDS; then prints
// "generations N" and "foreign writes M", after a line for each of the first
// foreign writes. Exit code 0; 1 after a foreign write; 2 when a file cannot be
// opened or written.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "moddata/files/file_handle.h"
#include "moddata/files/mod_paths.h"
#include "simulated_game_pattern.h"

namespace {

using testing_support::simulated_game::BlockOf;
using testing_support::simulated_game::GameFile;
using testing_support::simulated_game::kGameFiles;

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
  stopRequested = 1;
}

// True once standard input has closed (or fails); never blocks.
bool InputClosed() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) <= 0) return false;
  char discarded[64];
  return ::read(STDIN_FILENO, discarded, sizeof discarded) <= 0;
}

struct OpenGameFile {
  const GameFile& file;
  moddata::FileHandle handle;
  std::vector<std::byte> lastWritten;
};

constexpr int kReportedForeignWrites = 10;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: simulated_game GAME_FOLDER MAX_SECONDS\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);

  std::vector<std::unique_ptr<OpenGameFile>> files;
  for (const GameFile& file : kGameFiles) {
    const std::filesystem::path path = moddata::ResolveModPath(folder, file.modPath);
    auto open = std::make_unique<OpenGameFile>(
        file, moddata::FileHandle(path, moddata::OpenMode::OpenOrCreate, moddata::Sharing::Shared),
        BlockOf(file.kind, 0));
    if (!open->handle.IsOpen() || open->handle.WriteAt(open->lastWritten, 0).failed()) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), open->handle.FailureReason().c_str());
      return 2;
    }
    files.push_back(std::move(open));
  }
  std::printf("ready\n");
  std::fflush(stdout);

  unsigned long long generation = 0;
  int foreignWrites = 0;
  while (!stopRequested && !InputClosed() && std::chrono::steady_clock::now() < deadline) {
    ++generation;
    for (const auto& open : files) {
      std::vector<std::byte> found(open->lastWritten.size());
      open->handle.ReadAt(found, 0);
      if (found != open->lastWritten && ++foreignWrites <= kReportedForeignWrites) {
        std::printf("foreign write to %s before generation %llu\n",
                    std::string(open->file.modPath).c_str(), generation);
      }
      open->lastWritten = BlockOf(open->file.kind, static_cast<std::uint32_t>(generation));
      if (open->handle.WriteAt(open->lastWritten, 0).failed()) {
        std::fprintf(stderr, "cannot write %s\n", std::string(open->file.modPath).c_str());
        return 2;
      }
    }
  }
  std::printf("generations %llu\nforeign writes %d\n", generation, foreignWrites);
  return foreignWrites == 0 ? 0 : 1;
}
