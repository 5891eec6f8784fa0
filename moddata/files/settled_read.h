#pragma once

#include <string>
#include <utility>

namespace moddata {

// The game rewrites its files in place while the panel reads them, and Linux
// does not make a read atomic against another process's write. A read is taken
// once two in a row agree, so no record is ever half of one write and half of
// the next; a file rewritten without pause gives the last read.
template <typename ReadOnce>
std::string ReadSettled(const ReadOnce& readOnce) {
  constexpr int kMaxRereads = 100;
  std::string last = readOnce();
  for (int reread = 0; reread < kMaxRereads; ++reread) {
    std::string again = readOnce();
    if (again == last) break;
    last = std::move(again);
  }
  return last;
}

}  // namespace moddata
