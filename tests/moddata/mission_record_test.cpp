/*
 * Checks how the mission record is read from the save and turned into the texts for status,
 * packages and cash. The text tests build records in memory, while the reading tests go through a
 * temporary game folder and look at the message reported on failure.
 */
#include "moddata/mission/mission_record.h"

#include <gtest/gtest.h>

#include "game_folder.h"

namespace {

using testing_support::GameFolder;
using testing_support::Words;

// The block starts zeroed, so everything except the two given values is 0.
moddata::MissionBlock Record(std::int32_t status, std::int32_t packages) {
  moddata::MissionBlock record{};
  moddata::kMissionStatus.Set(record, status);
  moddata::kPackagesCollected.Set(record, packages);
  return record;
}

// Cash is packages * 5000, except that exactly 400 gives 12000000; 401 returns to the plain
// product, 2005000.
TEST(DescribeMission, PackagesAndCash) {
  struct Case {
    std::int32_t packages;
    const char* packagesText;
    const char* cash;
  };
  // Products wrap at 32 bits: 429497 * 5000 = 2147485000, less 2^32 is -2147482296, and -2^31 *
  // 5000 is a multiple of 2^32, so it gives 0. Overflow of a signed int is undefined in C++, so
  // the product cannot be a plain int multiplication.
  const Case cases[] = {
      {0, "0", "0"},
      {100, "100", "500000"},
      {399, "399", "1995000"},
      {400, "400", "12000000"},
      {401, "401", "2005000"},
      {-1, "-1", "-5000"},
      {429497, "429497", "-2147482296"},  // wraps past 2^31 - 1
      {-2147483647 - 1, "-2147483648", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packages);
    const auto texts = moddata::DescribeMission(Record(2, c.packages));
    EXPECT_EQ(texts.packages, c.packagesText);
    EXPECT_EQ(texts.cash, c.cash);
  }
}

TEST(DescribeMission, OnlyStatus2IsActive) {
  for (const std::int32_t status : {0, 1, 3, -1, 2}) {
    SCOPED_TRACE(status);
    const auto texts = moddata::DescribeMission(Record(status, 0));
    EXPECT_EQ(texts.active, status == 2);
    EXPECT_EQ(texts.status, status == 2 ? "Active" : "Not Active");
  }
}

// Three words end at byte 12, before the package count at byte 32, so the count reads as 0 and not
// as one of the 7s.
TEST(ReadMissionStatus, ShortFileReadsZerosWhereItSuppliesNothing) {
  GameFolder game;
  game.Write("VTOR\\VTRSAVE.SAV", Words({2, 7, 7}));
  const auto record = moddata::ReadMissionStatus(game.folder);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(moddata::kMissionStatus.Get(*record), 2);
  EXPECT_EQ(moddata::kPackagesCollected.Get(*record), 0);
}

// A folder at the save's path makes the open fail. The result is then empty, unlike a short file,
// which still yields a record.
TEST(ReadMissionStatus, UnopenableSaveShowsItsText) {
  GameFolder game;
  std::filesystem::create_directory(game.PathOf("VTOR\\VTRSAVE.SAV"));
  EXPECT_FALSE(moddata::ReadMissionStatus(game.folder).has_value());
  EXPECT_EQ(game.reporter.texts, std::vector<std::string>{"Could not Open File"});
}

}  // namespace
