/*
 * Carries SIGTERM out of the signal handler through a pipe whose read end wakes the event loop,
 * where the callback runs as ordinary code. The pipe is file-wide because a signal handler gets no
 * object pointer, hence one guard at a time.
 */
#include "termination_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace ui {
namespace {

// The signal handler may only write a byte; the window thread reads it.
std::array<int, 2> wakeUp = {-1, -1};
struct sigaction formerHandling {};

void OnTerminate(int) {
  const char byte = 't';
  [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
}

}  // namespace

TerminationGuard::TerminationGuard(std::function<void()> terminated, QObject* parent)
    : QObject(parent), terminated_(std::move(terminated)) {
  if (wakeUp[0] != -1) throw std::logic_error("a second TerminationGuard");
  if (pipe2(wakeUp.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;  // then SIGTERM ends as before
  notifier_ = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    // Drains the pipe, so signals that piled up make one call; being non-blocking, read fails once
    // it is empty and ends the loop.
    while (read(wakeUp[0], &byte, 1) == 1) {
    }
    terminated_();
  });
  struct sigaction handling {};
  handling.sa_handler = OnTerminate;
  sigemptyset(&handling.sa_mask);
  handling.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &handling, &formerHandling);
}

TerminationGuard::~TerminationGuard() {
  if (notifier_ == nullptr) return;
  // Restored before the pipe closes, or a late signal would write to a closed descriptor.
  sigaction(SIGTERM, &formerHandling, nullptr);
  delete notifier_;
  close(wakeUp[0]);
  close(wakeUp[1]);
  wakeUp = {-1, -1};
}

}  // namespace ui
