#include "moddata/files/settled_read.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

TEST(ReadSettled, TakesAReadOnceTheLastTwoAgree) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;  // what the file gives, read after read
    std::string taken;
    std::size_t readsMade;
  };
  const Case cases[] = {
      {"a file left alone", {"A", "A"}, "A", 2},
      {"a write between the first two reads", {"A", "B", "B"}, "B", 3},
      {"a read like an earlier but not the last one", {"A", "B", "A", "A"}, "A", 4},
      {"an empty file", {"", ""}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t made = 0;
    // Past its script the file keeps changing, so a read too many shows.
    const std::string taken = moddata::ReadSettled([&] {
      const std::size_t read = made++;
      return read < c.reads.size() ? c.reads[read] : "unscripted read " + std::to_string(read);
    });
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(made, c.readsMade);
  }
}

// A writer that never pauses is read again and again until the time is up,
// not given up on after a few reads, and then the last read is taken.
TEST(ReadSettled, AFileThatNeverSettlesGivesTheLastReadOnceTheTimeIsUp) {
  int made = 0;
  const std::string taken = moddata::ReadSettled([&] { return "write " + std::to_string(made++); });
  EXPECT_GT(made, 1000);
  EXPECT_EQ(taken, "write " + std::to_string(made - 1));
}

}  // namespace
