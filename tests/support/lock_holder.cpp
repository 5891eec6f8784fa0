// Plays the game holding a mod file open exclusively: takes flock(LOCK_EX) on the
// file named by its one argument, prints "held" once it has the lock, and keeps
// it until its standard input closes (the test is done with it, or has died).
// Exit code 0, or 1 when the file cannot be opened or locked.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lock_holder FILE\n");
    return 1;
  }
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char discarded[64];
  while (::read(STDIN_FILENO, discarded, sizeof discarded) > 0) {
  }
  return 0;
}
