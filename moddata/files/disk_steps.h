#pragma once

#include <functional>

namespace moddata {

// The steps by which the programs change what is on the disk.
enum class DiskStep { Write, Flush, Rename, Delete };

// Every such step asks here first; the hook's answer is the errno the step then
// fails with, or 0 to go on. Tests put a hook in to fail a step, or to end the
// process at it, as a full disk or a crash would; without one every step goes on.
using DiskStepHook = std::function<int(DiskStep)>;
void SetDiskStepHook(DiskStepHook hook);
[[nodiscard]] int BeforeDiskStep(DiskStep step);

}  // namespace moddata
