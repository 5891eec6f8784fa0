#pragma once

#include <chrono>
#include <string>
#include <utility>

namespace moddata {

// The game rewrites its files in place while the panel reads them, and Linux
// does not make a read atomic against another process's write. A read is taken
// once two in a row agree, so no record is ever half of one write and half of
// the next. A file rewritten without pause is read again for up to a quarter
// of a second, not a fixed number of times: a writer in a tight loop leaves
// gaps shorter than a hundred reads take, and giving up early would take a
// read made while a write was half done. Past that, the last read is taken.
template <typename ReadOnce>
std::string ReadSettled(const ReadOnce& readOnce) {
  constexpr auto kPatience = std::chrono::milliseconds(250);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::string last = readOnce();
  for (;;) {
    std::string again = readOnce();
    if (again == last || std::chrono::steady_clock::now() >= deadline) return again;
    last = std::move(again);
  }
}

}  // namespace moddata
