/*
 * Holds the process-wide step hook and sync switch as function-local statics, built on first use.
 * Only the switch is atomic, so the hook must not be replaced while another thread takes a step.
 */
#include "disk_steps.h"

#include <signal.h>

#include <atomic>
#include <utility>

namespace moddata {
namespace {

DiskStepHook& Hook() {
  static DiskStepHook hook;
  return hook;
}

std::atomic<bool>& Syncing() {
  static std::atomic<bool> reach{true};
  return reach;
}

}  // namespace

void SetSyncsReachTheDisk(bool reach) {
  Syncing() = reach;
}

bool SyncsReachTheDisk() {
  return Syncing();
}

void SetDiskStepHook(DiskStepHook hook) {
  Hook() = std::move(hook);
}

int BeforeDiskStep(DiskStep step) {
  return Hook() ? Hook()(step) : 0;
}

void TreatFileSizeLimitAsError() {
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace moddata
