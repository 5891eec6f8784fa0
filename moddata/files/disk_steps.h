#pragma once

#include <functional>

namespace moddata {

// The steps by which the programs change what is on the disk. SyncFolder makes
// a folder's names durable: a rename or delete is only sure to outlast a power
// cut once its folder was synced.
enum class DiskStep { Write, Flush, Rename, Delete, SyncFolder };

// Every such step asks here first; the hook's answer is the errno the step then
// fails with, or 0 to go on. Tests put a hook in to fail a step, or to end the
// process at it, as a full disk or a crash would; without one every step goes on.
using DiskStepHook = std::function<int(DiskStep)>;
void SetDiskStepHook(DiskStepHook hook);
[[nodiscard]] int BeforeDiskStep(DiskStep step);

// Whether a flush and a folder's sync reach the disk (fsync). Always in the
// programs; the unit tests, which prove what is written and in what order but
// never cut the power, turn it off to run at the speed of the page cache. The
// hook is asked either way.
void SetSyncsReachTheDisk(bool reach);
[[nodiscard]] bool SyncsReachTheDisk();

// A file-size limit (ulimit -f) kills a process by SIGXFSZ mid-write; ignored,
// the write fails with EFBIG instead, and the command puts back what it wrote as
// it does on a full disk. The programs call it first thing.
void TreatFileSizeLimitAsError();

}  // namespace moddata
