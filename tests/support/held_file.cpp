/*
 * Has a separate program take the lock and talks to it through two pipes. The constructor returns
 * only once that program has printed "held", so the lock is in force when the test goes on. LetGo
 * closes the program's input, which makes it exit, and then waits for it.
 */
#include "held_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

extern char** environ;

namespace testing_support {
namespace {

struct Pipe {
  Pipe() {
    // Close-on-exec keeps the input's write end out of the child, which would otherwise hold its
    // own stdin open and never see it end.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  }
  ~Pipe() {
    for (const int end : ends) {
      if (end >= 0) ::close(end);
    }
  }
  int Release(int which) {
    const int end = ends[which];
    // Marks the end as given away, so the destructor does not close it again.
    ends[which] = -1;
    return end;
  }
  int ends[2];
};

// Everything the holder printed until it ended its first line or exited.
std::string FirstLine(int from) {
  std::string line;
  char c;
  while (::read(from, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

FileHeldByAnotherProcess::FileHeldByAnotherProcess(const std::filesystem::path& file) {
  Pipe input, output;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.ends[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.ends[1], STDOUT_FILENO);
  const std::string program = VANTORRA_LOCK_HOLDER;
  const std::string argument = file.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  holderInput_ = input.Release(1);
  ::close(output.Release(1));  // so a holder that exits ends the read below
  if (FirstLine(output.ends[0]) != "held") {
    // No destructor runs for an object whose constructor throws, so the child is waited for here.
    LetGo();
    throw std::runtime_error("the lock holder could not lock " + argument);
  }
}

FileHeldByAnotherProcess::~FileHeldByAnotherProcess() {
  LetGo();
}

void FileHeldByAnotherProcess::LetGo() {
  // Has to come before the wait, as the holder runs until its input closes.
  if (holderInput_ >= 0) ::close(holderInput_);
  holderInput_ = -1;
  if (pid_ > 0) {
    int status;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

}  // namespace testing_support
