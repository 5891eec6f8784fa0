#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// Brackets the measured loop of a benchmark for the two tools scripts/bench
// runs it under. Under callgrind the loop's instructions alone are dumped, as
// "<name> x<iterations>"; under strace a write to no file, "begin <name>" ...
// "end <name>", marks which file accesses the loop made. Outside those tools
// both cost a few instructions, once per benchmark run.
class MeasuredLoop {
 public:
  MeasuredLoop(const benchmark::State& state, std::string name);
  ~MeasuredLoop();
  MeasuredLoop(const MeasuredLoop&) = delete;
  MeasuredLoop& operator=(const MeasuredLoop&) = delete;

 private:
  const benchmark::State& state_;
  std::string name_;
};

}  // namespace bench
