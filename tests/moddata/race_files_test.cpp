/*
 * Exercises the code that moves race tables between memory and the seven files a race uses, on a
 * real folder that each test sets up for itself through GameFolder. Patterned bytes or single
 * placed words go in on one side, a load, save or statistics update runs, and the other side is
 * compared byte for byte. The helpers up front convert tables to and from file bytes and describe
 * which word belongs to which element, so that load and save are checked against the same
 * description. Later tests cover short, long, missing and locked files, stale tables, bad indices
 * and a concurrent writer.
 */
#include "moddata/races/race_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game_folder.h"
#include "moddata/files/file_handle.h"

namespace {

using moddata::RaceSet;
using moddata::RaceTables;
using testing_support::GameFolder;
using testing_support::PatternBytes;

// The two start files are shared by all races of their set, so their names carry no race index.
// Both are moved whichever set a race belongs to.
constexpr std::string_view kStartN = "VTRACE\\START_N.DAT";
constexpr std::string_view kStartS = "VTRACE\\START_S.DAT";

// Puts a little-endian word into file bytes at a byte offset.
void Put(std::string& bytes, std::size_t offset, std::uint32_t word) {
  // The cast keeps the low eight bits of the shifted word, so 90500 (0x00016184) is stored as 84
  // 61 01 00. The caller must make sure that offset + 4 lies within the string, because operator[]
  // neither grows nor checks it.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(word >> (8 * i));
}

template <class T>
std::string Bytes(const T& table) {
  // The encoded block is kept in a local so that its bytes are still alive while the string copies
  // them. The explicit length matters because tables are full of zero bytes, at which a plain C
  // string would end.
  const auto block = moddata::Encode(table);
  return std::string(reinterpret_cast<const char*>(block.data()), block.size());
}

template <class T>
T FromBytes(const std::string& bytes) {
  // Taking a fixed-size front of a span requires the string to hold at least kEncodedSize<T>
  // bytes. Anything after that is ignored.
  return moddata::Decode<T>(
      std::as_bytes(std::span(bytes)).template first<moddata::kEncodedSize<T>>());
}

// Tables where every word differs from zero and from every file pattern used below.
RaceTables Patterned(int seed) {
  // The seed is raised before each use, so the twelve tables take twelve different patterns:
  // Patterned(50) uses seeds 51 to 62. Tables that were swapped or written to the wrong file
  // therefore show up, and callers must keep these seeds apart from the ones they use for files.
  RaceTables tables;
  for (moddata::RaceSetTables* set : {&tables.north, &tables.south}) {
    set->start = FromBytes<moddata::PositionTable>(PatternBytes(600, ++seed));
    set->checkpointsA = FromBytes<moddata::PositionTable>(PatternBytes(600, ++seed));
    set->checkpointsB = FromBytes<moddata::PositionTable>(PatternBytes(600, ++seed));
    set->carsA = FromBytes<moddata::CarBlock>(PatternBytes(200, ++seed));
    set->carsB = FromBytes<moddata::CarBlock>(PatternBytes(200, ++seed));
    set->stats = FromBytes<moddata::StatsGroup>(PatternBytes(600, ++seed));
  }
  return tables;
}

// One file of a race with the table it belongs to, in the order the files are moved.
struct RaceFile {
  std::string path;
  std::size_t size;
  // The single message expected from the reporter when this file cannot be opened. START_N.DAT has
  // a text of its own and the other six share one.
  std::string failureText;
  // A plain function pointer suffices because the lambdas below capture nothing. It returns the
  // table in file form, so it can be compared directly with what was read from disk.
  std::string (*bytesOf)(const RaceTables&);
};

// The seven files of North race 12.
std::vector<RaceFile> FilesOfNorthRace12() {
  // The order of this list is part of the expectation: the locked-file test treats entries before
  // the blocked one as moved and the rest as untouched. The statistics file is N_2.STA because 12
  // / 5 = 2, and race 12 has record 12 % 10 = 2 in it.
  return {
      {"VTRACE\\START_N.DAT", 600, "Could not Open START_N.DAT File",
       [](const RaceTables& t) { return Bytes(t.north.start); }},
      {"VTRACE\\START_S.DAT", 600, "Could not Open File",
       [](const RaceTables& t) { return Bytes(t.south.start); }},
      {"VTRACE\\N_12_A.CHK", 600, "Could not Open File",
       [](const RaceTables& t) { return Bytes(t.north.checkpointsA); }},
      {"VTRACE\\N_12_B.CHK", 600, "Could not Open File",
       [](const RaceTables& t) { return Bytes(t.north.checkpointsB); }},
      {"VTRACE\\N_12_A.CAR", 200, "Could not Open File",
       [](const RaceTables& t) { return Bytes(t.north.carsA); }},
      {"VTRACE\\N_12_B.CAR", 200, "Could not Open File",
       [](const RaceTables& t) { return Bytes(t.north.carsB); }},
      {"VTRACE\\N_2.STA", 600, "Could not Open File",
       [](const RaceTables& t) { return Bytes(t.north.stats); }},
  };
}

// A word of a race file and the table element it belongs to.
template <class Word>
struct Placed {
  std::string_view path;
  std::size_t offset;
  Word value;
  // Returns a reference, so that one entry serves both directions: the load test reads the element
  // through it and the save test assigns to it.
  Word& (*element)(RaceTables&);
};

// Sizes of the files of North race 7, which uses record 7 of N_1.STA.
const std::map<std::string_view, std::size_t> kNorthRace7Files = {{kStartN, 600},
                                                                  {kStartS, 600},
                                                                  {"VTRACE\\N_7_A.CHK", 600},
                                                                  {"VTRACE\\N_7_B.CHK", 600},
                                                                  {"VTRACE\\N_7_A.CAR", 200},
                                                                  {"VTRACE\\N_7_B.CAR", 200},
                                                                  {"VTRACE\\N_1.STA", 600}};

// A position file is three runs of 50 floats: X from byte 0, Y from 200 and Z from 400. The
// element for race i is therefore at run + 4 * i, so byte 240 is y[10] and byte 596 is z[49], the
// last word of the file.
const Placed<float> kFloats[] = {
    {kStartN, 4 * 7, 1.5f, [](RaceTables& t) -> float& { return t.north.start.x[7]; }},
    {kStartN, 200 + 4 * 7, -2.25f, [](RaceTables& t) -> float& { return t.north.start.y[7]; }},
    {kStartN, 400 + 4 * 49, 3000.0f, [](RaceTables& t) -> float& { return t.north.start.z[49]; }},
    {kStartS, 200, -1567.3f, [](RaceTables& t) -> float& { return t.south.start.y[0]; }},
    {"VTRACE\\N_7_A.CHK", 0, 10.5f,
     [](RaceTables& t) -> float& { return t.north.checkpointsA.x[0]; }},
    {"VTRACE\\N_7_A.CHK", 596, -7.0f,
     [](RaceTables& t) -> float& { return t.north.checkpointsA.z[49]; }},
    {"VTRACE\\N_7_B.CHK", 240, 99.0f,
     [](RaceTables& t) -> float& { return t.north.checkpointsB.y[10]; }},
};

// A car file is 50 words, so byte 196 is entry 49. A statistics file is ten records of 60 bytes,
// and record 7 starts at 420. Counting words from there, 0 to 2 are thresholds, 3 is carried, 4 to
// 8 are best times, 9 to 11 medals, 12 races without a medal, 13 the total earned and 14 is
// carried. Byte 460 is thus word 10, the silver count.
const Placed<std::int32_t> kInts[] = {
    {"VTRACE\\N_7_A.CAR", 0, 400, [](RaceTables& t) -> std::int32_t& { return t.north.carsA[0]; }},
    {"VTRACE\\N_7_A.CAR", 196, 1, [](RaceTables& t) -> std::int32_t& { return t.north.carsA[49]; }},
    {"VTRACE\\N_7_B.CAR", 12, 601, [](RaceTables& t) -> std::int32_t& { return t.north.carsB[3]; }},
    {"VTRACE\\N_1.STA", 420, 90500,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].thresholds[moddata::kGold]; }},
    {"VTRACE\\N_1.STA", 428, 150000,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].thresholds[moddata::kBronze]; }},
    {"VTRACE\\N_1.STA", 432, -3,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].carriedWord3; }},
    {"VTRACE\\N_1.STA", 436, 65000,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].bestTimes[0]; }},
    {"VTRACE\\N_1.STA", 452, 61000,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].bestTimes[4]; }},
    {"VTRACE\\N_1.STA", 460, 2,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].medalsWon[moddata::kSilver]; }},
    {"VTRACE\\N_1.STA", 468, 4,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].racesWithoutMedal; }},
    {"VTRACE\\N_1.STA", 472, 2500,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].totalEarned; }},
    {"VTRACE\\N_1.STA", 476, 77,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[7].carriedWord14; }},
    {"VTRACE\\N_1.STA", 0, 123,
     [](RaceTables& t) -> std::int32_t& { return t.north.stats[0].thresholds[moddata::kGold]; }},
};

// The files of North race 7 with the words above, zero elsewhere.
std::map<std::string_view, std::string> PlacedFiles() {
  std::map<std::string_view, std::string> files;
  // Each file gets its full size first because Put only overwrites. A path used in kFloats or
  // kInts must also be in kNorthRace7Files, or operator[] would create an empty string and Put
  // would write past its end.
  for (const auto& [path, size] : kNorthRace7Files) files[path] = std::string(size, '\0');
  for (const auto& f : kFloats) Put(files[f.path], f.offset, std::bit_cast<std::uint32_t>(f.value));
  // Converting a negative value to unsigned keeps its two's complement bits, so -3 is written as
  // FD FF FF FF.
  for (const auto& i : kInts) Put(files[i.path], i.offset, static_cast<std::uint32_t>(i.value));
  return files;
}

TEST(LoadRaceFiles, EveryWordLandsInItsTableElement) {
  GameFolder game;
  for (const auto& [path, bytes] : PlacedFiles()) game.Write(path, bytes);
  RaceTables tables;
  moddata::LoadRaceFiles(game.folder, tables, RaceSet::North, 7);
  EXPECT_TRUE(game.reporter.texts.empty());
  for (const auto& f : kFloats) EXPECT_EQ(f.element(tables), f.value) << f.path << " @" << f.offset;
  for (const auto& i : kInts) EXPECT_EQ(i.element(tables), i.value) << i.path << " @" << i.offset;
  EXPECT_TRUE(game.reporter.texts.empty());
}

// No file exists before this save, so whole tables are expected on disk, including elements of
// other races such as z[49] of the start table and the thresholds of record 0. With files already
// present, the start and statistics files would take only race 7's own words.
TEST(SaveRaceFiles, EveryTableElementLandsAtItsOffset) {
  GameFolder game;
  RaceTables tables;
  for (const auto& f : kFloats) f.element(tables) = f.value;
  for (const auto& i : kInts) i.element(tables) = i.value;
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 7);
  EXPECT_TRUE(game.reporter.texts.empty());
  for (const auto& [path, bytes] : PlacedFiles()) EXPECT_EQ(game.Read(path), bytes) << path;
  EXPECT_TRUE(game.reporter.texts.empty());
}

TEST(RaceFiles, LoadThenSaveWritesEveryFileBackByteForByte) {
  for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
    SCOPED_TRACE(set == RaceSet::North ? "North" : "South");
    const std::string p = set == RaceSet::North ? "VTRACE\\N_" : "VTRACE\\S_";
    // Race 22 uses statistics file 4 because 22 / 5 = 4. The order of this array fixes the seed of
    // each file, 11 for the first up to 77 for the seventh.
    const std::pair<std::string, std::size_t> files[] = {
        {std::string(kStartN), 600}, {std::string(kStartS), 600}, {p + "22_A.CHK", 600},
        {p + "22_B.CHK", 600},       {p + "22_A.CAR", 200},       {p + "22_B.CAR", 200},
        {p + "4.STA", 600}};
    GameFolder game;
    int seed = 0;
    for (const auto& [path, size] : files) game.Write(path, PatternBytes(size, seed += 11));
    RaceTables tables;
    moddata::LoadRaceFiles(game.folder, tables, set, 22);
    ASSERT_TRUE(game.reporter.texts.empty());
    // With the files gone, the save can get their contents only from the tables, so a word lost
    // while loading cannot be hidden by bytes still on disk.
    for (const auto& [path, size] : files) std::filesystem::remove(game.PathOf(path));
    moddata::SaveRaceFiles(game.folder, tables, set, 22);
    ASSERT_TRUE(game.reporter.texts.empty());
    // Restarting the seed makes the second pass produce the same pattern for each file as the
    // first, which holds only while both loops walk the array in the same order.
    seed = 0;
    for (const auto& [path, size] : files)
      EXPECT_EQ(game.Read(path), PatternBytes(size, seed += 11)) << path;
    EXPECT_EQ(game.Listing().size(), 1 + 1 + std::size(files))
        << "VTOR, VTRACE and the seven files";
  }
}

TEST(LoadRaceFiles, ARaceIndexUsesItsOwnFilesAndRecordKMod10OfFileKDiv5) {
  struct Case {
    RaceSet set;
    int raceIndex;
    std::string race;  // the name stem of the checkpoint and car files
    std::string stats;
    int record;
  };
  // Dividing by 5 picks the file and the remainder by 10 picks the record. Race 45 gives file 9,
  // record 5, while race 40 gives file 8, record 0. Five consecutive races share a file, so an
  // even-numbered file uses records 0 to 4 and an odd-numbered one 5 to 9.
  const Case cases[] = {
      {RaceSet::North, 7, "N_7", "N_1.STA", 7},   {RaceSet::North, 22, "N_22", "N_4.STA", 2},
      {RaceSet::North, 40, "N_40", "N_8.STA", 0}, {RaceSet::North, 45, "N_45", "N_9.STA", 5},
      {RaceSet::North, 49, "N_49", "N_9.STA", 9}, {RaceSet::South, 49, "S_49", "S_9.STA", 9},
      {RaceSet::South, 0, "S_0", "S_0.STA", 0},   {RaceSet::South, 10, "S_10", "S_2.STA", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.race);
    GameFolder game;
    std::string stats(600, '\0');
    // Each record's first word is marked with its own number, record 7 getting 107 at byte 420, so
    // the gold threshold that was loaded tells which record the race index led to.
    for (int record = 0; record < 10; ++record) Put(stats, 60 * record, 100 + record);
    game.Write("VTRACE\\" + c.stats, stats);
    RaceTables tables;
    moddata::LoadRaceFiles(game.folder, tables, c.set, c.raceIndex);
    ASSERT_TRUE(game.reporter.texts.empty());
    // Only the statistics file was written beforehand. The load creates the other six, so the
    // folder listing shows exactly which names the race index was turned into.
    const std::vector<std::string> expected = {"VTOR",
                                               "VTRACE",
                                               "VTRACE/" + c.race + "_A.CAR",
                                               "VTRACE/" + c.race + "_A.CHK",
                                               "VTRACE/" + c.race + "_B.CAR",
                                               "VTRACE/" + c.race + "_B.CHK",
                                               "VTRACE/START_N.DAT",
                                               "VTRACE/START_S.DAT",
                                               "VTRACE/" + c.stats};
    auto sorted = expected;
    // The order of names depends on the case: START_N.DAT sorts before S_49_A.CAR because 'T' is
    // less than '_', but after N_7_A.CAR. Sorting here saves writing a separate order for each
    // case.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(game.Listing(), sorted);
    EXPECT_EQ(moddata::RecordOfRace(tables.Of(c.set).stats, c.raceIndex).thresholds[moddata::kGold],
              100 + c.record);
  }
}

// Only the four files that belong to one race are named here. The shared start files and the
// statistics file are not part of the result.
TEST(RaceFilePaths, NameTheRacesOwnFilesCheckpointsFirstThenCars) {
  using Paths = std::array<std::string, 4>;
  EXPECT_EQ(
      moddata::RaceFilePaths(RaceSet::North, 0),
      (Paths{"VTRACE\\N_0_A.CHK", "VTRACE\\N_0_B.CHK", "VTRACE\\N_0_A.CAR", "VTRACE\\N_0_B.CAR"}));
  EXPECT_EQ(moddata::RaceFilePaths(RaceSet::South, 49),
            (Paths{"VTRACE\\S_49_A.CHK", "VTRACE\\S_49_B.CHK", "VTRACE\\S_49_A.CAR",
                   "VTRACE\\S_49_B.CAR"}));
}

// The game writes the statistics files while it runs: a change of one race's
// record goes into the file as it is now, whatever the tables held.
TEST(UpdateRaceStats, ChangesItsRecordInTheFileAsItIsNowAndTheTablesTakeIt) {
  struct Case {
    int raceIndex;
    std::string_view file;
    std::size_t record;
  };
  for (const Case c : {Case{22, "VTRACE\\N_4.STA", 2}, Case{45, "VTRACE\\N_9.STA", 5}}) {
    SCOPED_TRACE(c.file);
    GameFolder game;
    const std::string before = PatternBytes(600, 5);
    game.Write(c.file, before);
    // The zero tables differ from the patterned file, so an update that worked from the tables
    // rather than from the file would wipe the other nine records and fail the comparison below.
    RaceTables tables;  // never loaded: every record zero
    moddata::UpdateRaceStats(game.folder, tables, RaceSet::North, c.raceIndex,
                             moddata::ResetRaceStats);
    ASSERT_TRUE(game.reporter.texts.empty());
    std::string expected = before;
    // Skipping 12 bytes leaves the three thresholds as they were. For record 2 the cleared range
    // is bytes 132 to 179, and for record 5 it is 312 to 359. Both carried words, 3 and 14, are
    // cleared along with the results.
    expected.replace(60 * c.record + 12, 48, 48, '\0');  // words 3..14 of the race's record
    EXPECT_EQ(game.Read(c.file), expected);
    EXPECT_EQ(Bytes(tables.north.stats), expected);
  }
}

TEST(RaceFiles, ShortFilesFillOnlyTheFrontAndLongFilesKeepTheirTail) {
  GameFolder game;
  const std::string startN = PatternBytes(300, 1);  // X of all races, Y of races 0..24
  const std::string checkpointsA = PatternBytes(700, 2);
  const std::string carsA = PatternBytes(8, 3);
  game.Write(kStartN, startN);
  game.Write("VTRACE\\N_0_A.CHK", checkpointsA);
  game.Write("VTRACE\\N_0_A.CAR", carsA);
  RaceTables tables;
  tables.north.carsA.fill(7);  // what the table held before: kept beyond the file's 8 bytes
  moddata::LoadRaceFiles(game.folder, tables, RaceSet::North, 0);
  ASSERT_TRUE(game.reporter.texts.empty());
  // The missing second half of the file leaves the table as it was before the load, which here is
  // zero.
  EXPECT_EQ(Bytes(tables.north.start), startN + std::string(300, '\0'));
  EXPECT_EQ(Bytes(tables.north.checkpointsA), checkpointsA.substr(0, 600));
  moddata::CarBlock cars = FromBytes<moddata::CarBlock>(carsA + std::string(192, '\0'));
  // Eight bytes are two car words, so entries 0 and 1 come from the file and entries 2 to 49 keep
  // the 7 they were filled with.
  std::fill(cars.begin() + 2, cars.end(), 7);
  EXPECT_EQ(tables.north.carsA, cars);

  // A changed element makes the saved front differ from the old file, so the check below shows
  // both that the first 600 bytes were written and that the 100 bytes after them survived.
  tables.north.checkpointsA.x[0] = 5.0f;
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 0);
  ASSERT_TRUE(game.reporter.texts.empty());
  EXPECT_EQ(game.Read("VTRACE\\N_0_A.CHK"),
            Bytes(tables.north.checkpointsA) + checkpointsA.substr(600));
  // Saving brings files that were too short up to their full size, from 300 to 600 bytes and from
  // 8 to 200.
  EXPECT_EQ(game.Read(kStartN).size(), 600u);
  EXPECT_EQ(game.Read("VTRACE\\N_0_A.CAR").size(), 200u);
}

TEST(RaceFiles, MissingFilesAreCreatedEmptyOnLoadAndFilledOnSave) {
  GameFolder game;
  RaceTables tables;
  moddata::LoadRaceFiles(game.folder, tables, RaceSet::South, 3);
  ASSERT_TRUE(game.reporter.texts.empty());
  for (const char* path :
       {"VTRACE\\START_N.DAT", "VTRACE\\START_S.DAT", "VTRACE\\S_3_A.CHK", "VTRACE\\S_3_B.CHK",
        "VTRACE\\S_3_A.CAR", "VTRACE\\S_3_B.CAR", "VTRACE\\S_0.STA"}) {
    // Reading back an empty string after the load shows that opening for a load creates the file
    // but writes nothing into it.
    EXPECT_EQ(game.Read(path), "") << path;
  }
  // An empty file supplies no bytes, so the tables keep their initial zeros and the load reports
  // no error.
  EXPECT_EQ(tables.south, moddata::RaceSetTables{});
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::South, 3);
  ASSERT_TRUE(game.reporter.texts.empty());
  EXPECT_EQ(game.Read("VTRACE\\S_3_A.CHK"), std::string(600, '\0'));
  EXPECT_EQ(game.Read("VTRACE\\S_3_B.CHK"), std::string(600, '\0'));
  EXPECT_EQ(game.Read("VTRACE\\S_3_A.CAR"), std::string(200, '\0'));
  EXPECT_EQ(game.Read("VTRACE\\S_3_B.CAR"), std::string(200, '\0'));
  EXPECT_EQ(game.Read("VTRACE\\S_0.STA"), std::string(600, '\0'));
}

// The game holds one file of North race 12 open exclusively. The files before
// it are moved, it and the files after it are not; only its text is shown.
TEST(RaceFiles, TheFirstFileThatCannotBeOpenedStopsTheRest) {
  const std::vector<RaceFile> files = FilesOfNorthRace12();
  for (const moddata::Direction direction : {moddata::Direction::Load, moddata::Direction::Save}) {
    for (std::size_t blocked = 0; blocked < files.size(); ++blocked) {
      const bool load = direction == moddata::Direction::Load;
      SCOPED_TRACE((load ? "load, " : "save, ") + files[blocked].path + " held");
      GameFolder game;
      for (std::size_t i = 0; i < files.size(); ++i) {
        // A load needs all seven files in place. For a save only the blocked one is written, since
        // it has to exist to be held open; the others stay absent, so any that is present
        // afterwards must have been created by the save.
        if (load || i == blocked) game.Write(files[i].path, PatternBytes(files[i].size, int(i)));
      }
      moddata::FileHandle held(game.PathOf(files[blocked].path), moddata::OpenMode::OpenExisting,
                               moddata::Sharing::Exclusive);
      ASSERT_TRUE(held.IsOpen());
      // File patterns use seeds 0 to 6 and the tables 51 to 62, so the checks can tell whether a
      // given content came from disk or from memory.
      const RaceTables before = Patterned(50);
      RaceTables tables = before;

      moddata::TransferRaceFiles(game.folder, tables, RaceSet::North, 12, direction);

      // Comparing with a one-element vector also checks the number of messages: a transfer that
      // went on to later files and reported again would fail.
      EXPECT_EQ(game.reporter.texts, std::vector{files[blocked].failureText});
      for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].path);
        const std::string fileBefore = PatternBytes(files[i].size, int(i));
        if (i < blocked) {
          // After a load the moved table equals the file. After a save the table is unchanged, and
          // the file equals the whole table because it did not exist before.
          EXPECT_EQ(files[i].bytesOf(tables), load ? fileBefore : files[i].bytesOf(before));
          EXPECT_EQ(game.Read(files[i].path), load ? fileBefore : files[i].bytesOf(before));
        } else {
          EXPECT_EQ(files[i].bytesOf(tables), files[i].bytesOf(before)) << "table untouched";
          if (load || i == blocked) {
            EXPECT_EQ(game.Read(files[i].path), fileBefore) << "file untouched";
          } else {
            // A save creates files that are missing, so absence proves that the transfer stopped
            // before reaching this one.
            EXPECT_FALSE(game.Exists(files[i].path)) << "never opened";
          }
        }
      }
    }
  }
}

// Another program (the game, vantorra, a second panel) may have written the
// start files since they were loaded: a save changes only its own race's start,
// and the tables then hold the files as written.
TEST(SaveRaceFiles, PutsOnlyItsRacesStartIntoTheStartFilesAsTheyAreNow) {
  GameFolder game;
  const std::string startN = PatternBytes(600, 7);
  const std::string startS = PatternBytes(600, 8);
  game.Write(kStartN, startN);
  game.Write(kStartS, startS);
  RaceTables tables;
  tables.north.start.x[4] = 1.5f;
  tables.north.start.y[4] = -2.5f;
  tables.north.start.z[4] = 3.5f;
  tables.north.start.x[3] = 7.0f;   // loaded before another program wrote race 4
  tables.south.start.x[3] = 12.5f;  // or imported but not saved on the South page
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 4);
  ASSERT_TRUE(game.reporter.texts.empty());
  std::string expectedN = startN;
  // Race index 4 owns one float in each of the three runs, at bytes 16, 216 and 416. All other
  // bytes must stay as the file had them.
  Put(expectedN, 4 * 4, std::bit_cast<std::uint32_t>(1.5f));
  Put(expectedN, 200 + 4 * 4, std::bit_cast<std::uint32_t>(-2.5f));
  Put(expectedN, 400 + 4 * 4, std::bit_cast<std::uint32_t>(3.5f));
  EXPECT_EQ(game.Read(kStartN), expectedN);
  // Saving a North race leaves the South start file as it is, but the South start table is still
  // refreshed from it, so the 12.5 set above is gone afterwards.
  EXPECT_EQ(game.Read(kStartS), startS);
  EXPECT_EQ(Bytes(tables.north.start), expectedN);
  EXPECT_EQ(Bytes(tables.south.start), startS);
}

// The game keeps every race's results in the file while it runs: a save sets
// its race's thresholds and leaves every result as the game last wrote it.
TEST(SaveRaceFiles, PutsOnlyItsThresholdsIntoTheStatisticsFileAsItIsNow) {
  GameFolder game;
  const std::string stats = PatternBytes(600, 9);
  game.Write("VTRACE\\N_1.STA", stats);
  RaceTables tables;  // race 7 (index 6, record 6): its results as loaded long ago
  // Members not named here are zero. Neither they nor the best times given may reach the file, and
  // after the save they are replaced in the tables by what the file holds.
  moddata::RecordOfRace(tables.north.stats, 6) = {.thresholds = {1000, 2000, 3000},
                                                  .bestTimes = {1, 2, 3, 4, 5}};
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 6);
  ASSERT_TRUE(game.reporter.texts.empty());
  std::string expected = stats;
  // Record 6 starts at byte 360, and its three thresholds take the first 12 bytes. The remaining
  // 48 bytes of the record keep the file's pattern.
  expected.replace(60 * 6, 12, testing_support::Words({1000, 2000, 3000}));
  EXPECT_EQ(game.Read("VTRACE\\N_1.STA"), expected);
  EXPECT_EQ(Bytes(tables.north.stats), expected);
}

TEST(ClearRaceTables, ZerosOneSetAndLeavesTheOtherAlone) {
  for (const RaceSet set : {RaceSet::North, RaceSet::South}) {
    const RaceTables before = Patterned(3);
    RaceTables tables = before;
    moddata::ClearRaceTables(tables, set);
    const RaceSet other = set == RaceSet::North ? RaceSet::South : RaceSet::North;
    EXPECT_EQ(Bytes(tables.Of(set).start), std::string(600, '\0')) << "all 50 start positions";
    EXPECT_EQ(tables.Of(set), moddata::RaceSetTables{});
    // Comparing encoded bytes does not depend on how floats compare: a pattern that happened to
    // form a NaN would be unequal to itself under ==, even if nothing had changed.
    EXPECT_EQ(Bytes(tables.Of(other).start) + Bytes(tables.Of(other).checkpointsA) +
                  Bytes(tables.Of(other).checkpointsB) + Bytes(tables.Of(other).carsA) +
                  Bytes(tables.Of(other).carsB) + Bytes(tables.Of(other).stats),
              Bytes(before.Of(other).start) + Bytes(before.Of(other).checkpointsA) +
                  Bytes(before.Of(other).checkpointsB) + Bytes(before.Of(other).carsA) +
                  Bytes(before.Of(other).carsB) + Bytes(before.Of(other).stats));
  }
}

TEST(RaceFiles, ARaceIndexOutside0To49AddressesNothing) {
  for (const int raceIndex : {-1, 50, 1000}) {
    SCOPED_TRACE(raceIndex);
    GameFolder game;
    // A load or save of a valid race would create files in this empty folder, so an unchanged
    // listing shows that the index is rejected before any file is opened.
    const auto before = game.Listing();
    RaceTables tables;
    EXPECT_THROW(moddata::LoadRaceFiles(game.folder, tables, RaceSet::North, raceIndex),
                 std::out_of_range);
    EXPECT_THROW(moddata::SaveRaceFiles(game.folder, tables, RaceSet::South, raceIndex),
                 std::out_of_range);
    EXPECT_THROW(moddata::UpdateRaceStats(game.folder, tables, RaceSet::North, raceIndex,
                                          moddata::ResetRaceStats),
                 std::out_of_range);
    EXPECT_THROW(moddata::RecordOfRace(tables.north.stats, raceIndex), std::out_of_range);
    EXPECT_EQ(game.Listing(), before);
  }
}

// A writer standing in for the game rewrites other races' records and starts
// without pause while the panel saves race 1 and resets its statistics: not
// one of its writes is ever set back, since only race 1's own words are
// written.
TEST(RaceFiles, SavesAndResetsNeverSetBackWhatTheGameWritesToOtherRaces) {
  GameFolder game;
  RaceTables tables;
  // This first save gives the files their full size with zeros in them. The writer relies on that:
  // its first generation is 1, so it expects to find 0 at each offset.
  moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 0);  // every file whole
  ASSERT_TRUE(game.reporter.texts.empty());
  // The game's own words: race 4's record in the statistics file, race 6's
  // start in the start file; what it last wrote there, and whether it ever
  // found anything else.
  struct GameWrite {
    std::string modPath;
    std::vector<long long> offsets;
  };
  // Byte 180 is the start of record 3 (race index 3), and the offsets cover its three thresholds,
  // one best time at 200 and its last word at 236. Bytes 20, 220 and 420 are X, Y and Z of race
  // index 5.
  const std::vector<GameWrite> gameWrites = {{"VTRACE\\N_0.STA", {180, 184, 188, 200, 236}},
                                             {"VTRACE\\START_N.DAT", {20, 220, 420}}};
  std::atomic<bool> stop = false;
  std::atomic<int> setBack = 0;
  std::atomic<int> rounds = 0;
  std::thread writer([&] {
    std::vector<int> fds;
    for (const GameWrite& write : gameWrites) {
      fds.push_back(::open(game.PathOf(write.modPath).c_str(), O_RDWR | O_CLOEXEC));
    }
    for (std::int32_t generation = 1; !stop; ++generation, ++rounds) {
      for (std::size_t f = 0; f < gameWrites.size(); ++f) {
        for (const long long offset : gameWrites[f].offsets) {
          std::int32_t found = 0;
          // Before writing a new generation, the writer expects to find the one it wrote last. An
          // older value means that a save or reset put back bytes it had read earlier. Failed or
          // short reads and writes count too, so a file that could not be opened also fails the
          // test.
          if (::pread(fds[f], &found, 4, offset) != 4 || found != generation - 1) ++setBack;
          if (::pwrite(fds[f], &generation, 4, offset) != 4) ++setBack;
        }
      }
    }
    for (const int fd : fds) ::close(fd);
  });
  for (int save = 1; save <= 200; ++save) {
    // New values each time give every save something to write for race index 0. Meanwhile the
    // tables hold the other races' words only as of the previous call, so writing whole tables
    // would bring back older generations.
    tables.north.start.x[0] = static_cast<float>(save);
    moddata::RecordOfRace(tables.north.stats, 0).thresholds = {save, save + 1, save + 2};
    moddata::SaveRaceFiles(game.folder, tables, RaceSet::North, 0);
    moddata::UpdateRaceStats(game.folder, tables, RaceSet::North, 0,
                             [](moddata::RaceStatsRecord& record) { ResetRaceStats(record); });
  }
  while (rounds < 10) std::this_thread::yield();
  // The flag is set only once ten rounds have been counted, so a setBack of zero cannot come from
  // a writer that hardly ran.
  stop = true;
  // The thread uses locals of this test by reference and must end before they do. No ASSERT may
  // stand between its start and this join, because returning early would destroy a joinable
  // std::thread and terminate the program.
  writer.join();
  EXPECT_TRUE(game.reporter.texts.empty());
  EXPECT_EQ(setBack, 0) << "after " << rounds << " rounds of the game's writes";
  // The first four bytes are X of race index 0, which must hold the value of the last save, 200.
  // This rules out passing the test by writing nothing at all.
  EXPECT_EQ(game.Read("VTRACE\\START_N.DAT").substr(0, 4),
            std::string(reinterpret_cast<const char*>(&tables.north.start.x[0]), 4));
}

}  // namespace
