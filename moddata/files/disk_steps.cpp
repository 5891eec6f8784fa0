#include "disk_steps.h"

#include <utility>

namespace moddata {
namespace {

DiskStepHook& Hook() {
  static DiskStepHook hook;
  return hook;
}

}  // namespace

void SetDiskStepHook(DiskStepHook hook) {
  Hook() = std::move(hook);
}

int BeforeDiskStep(DiskStep step) {
  return Hook() ? Hook()(step) : 0;
}

}  // namespace moddata
