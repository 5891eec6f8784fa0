#include "measured_loop.h"

#include <unistd.h>
#include <valgrind/callgrind.h>

#include <utility>

namespace bench {
namespace {

constexpr int kNoFile = -1;

// Fails with EBADF and shows in a trace with its text.
void TraceMark(const std::string& text) {
  [[maybe_unused]] const ssize_t ignored = write(kNoFile, text.data(), text.size());
}

}  // namespace

MeasuredLoop::MeasuredLoop(const benchmark::State& state, std::string name)
    : state_(state), name_(std::move(name)) {
  TraceMark("begin " + name_);
  CALLGRIND_ZERO_STATS;
}

MeasuredLoop::~MeasuredLoop() {
  const std::string dump = name_ + " x" + std::to_string(state_.iterations());
  CALLGRIND_DUMP_STATS_AT(dump.c_str());
  TraceMark("end " + name_);
}

}  // namespace bench
