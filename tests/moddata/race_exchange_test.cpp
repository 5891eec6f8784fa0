/*
 * Checks that a race survives the trip through the JSON and CSV exchange formats bit for bit, and
 * that faulty files give exact problem lists. A reader fills a RaceValues that already holds a
 * race: what it can read is overwritten, and a value with a fault keeps what was stored. The tests
 * therefore start from random stored values, so a value left unread cannot pass for a read one.
 * Further tests cover the JSON reader's escapes, the places of a race in the set's tables, and
 * KeepStoredRows, which widens a fault to its whole row.
 */
#include "moddata/races/race_exchange.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange_problem_printer.h"
#include "moddata/races/json_reader.h"

namespace {

using moddata::CheckpointValues;
using moddata::ExchangeProblem;
using moddata::RaceSetTables;
using moddata::RaceValues;
using Problems = std::vector<ExchangeProblem>;

// Gives the tests floats that no decimal literal can name, such as a NaN with a chosen payload.
float FloatOfBits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

std::string Hex(std::uint32_t bits) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Starts with the top four bits, so the text has eight digits with leading zeros kept. The shift
  // binds tighter than the mask, so the line reads as (bits >> shift) & 0xF.
  for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[bits >> shift & 0xF];
  return hex;
}

// The first values that differ bit for bit, named; empty when none does. Bits,
// since -0 == 0 and NaN != NaN as floats.
std::string BitDifferences(const RaceValues& actual, const RaceValues& expected) {
  std::string differences;
  int count = 0;
  // Takes floats and 32-bit integers alike, as both have the size that the cast to bits needs.
  const auto compare = [&](const std::string& name, auto a, auto b) {
    const auto bitsA = std::bit_cast<std::uint32_t>(a);
    const auto bitsB = std::bit_cast<std::uint32_t>(b);
    // The count goes up for a differing pair only, because the second operand is skipped when the
    // bits agree. It runs on past five so that the last line can tell how many were left out.
    if (bitsA != bitsB && ++count <= 5) {
      differences += name + ": " + Hex(bitsA) + " not " + Hex(bitsB) + "\n";
    }
  };
  for (std::size_t i = 0; i < 3; ++i) {
    compare("threshold " + std::to_string(i), actual.thresholds[i], expected.thresholds[i]);
    compare("start " + std::to_string(i), actual.start[i], expected.start[i]);
  }
  for (std::size_t i = 0; i < actual.checkpoints.size(); ++i) {
    const CheckpointValues& a = actual.checkpoints[i];
    const CheckpointValues& b = expected.checkpoints[i];
    const std::string name = "checkpoint " + std::to_string(i + 1);
    compare(name + " x", a.x, b.x);
    compare(name + " y", a.y, b.y);
    compare(name + " z", a.z, b.z);
    compare(name + " car", a.car, b.car);
  }
  if (count > 5) differences += "and " + std::to_string(count - 5) + " more\n";
  return differences;
}

// Floats of every kind in about equal shares: any bits, NaNs of any sign and
// payload, infinities, zeros, subnormals, and coordinates as races have them.
float RandomFloat(std::mt19937& random) {
  const auto bits = static_cast<std::uint32_t>(random());
  const std::uint32_t sign = bits & 0x80000000u;
  const std::uint32_t mantissa = bits & 0x007FFFFFu;
  switch (random() % 6) {
    case 0:
      return FloatOfBits(bits);
    case 1:
      // All exponent bits are set. A mantissa of 0 would make this an infinity, so it is raised to
      // at least 1 to remain a NaN.
      return FloatOfBits(sign | 0x7F800000u | std::max(mantissa, 1u));
    case 2:
      return FloatOfBits(sign | 0x7F800000u);
    case 3:
      return FloatOfBits(sign);
    case 4:
      // The exponent bits are 0, which makes the value a subnormal, or a zero in the rare case
      // that the mantissa is 0 too.
      return FloatOfBits(sign | mantissa);
    default:
      return std::uniform_real_distribution<float>(-3000.0f, 3000.0f)(random);
  }
}

RaceValues RandomRace(std::mt19937& random) {
  const auto integer = [&] {
    // Covers the whole signed range, negative values included, since thresholds and car ids have
    // to come back whatever they hold.
    return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
  };
  RaceValues race;
  for (std::int32_t& threshold : race.thresholds) threshold = integer();
  for (float& axis : race.start) axis = RandomFloat(random);
  for (CheckpointValues& c : race.checkpoints) {
    // Values in braces are evaluated from left to right, so the draws happen in a fixed order and
    // a seed gives the same race again.
    c = {RandomFloat(random), RandomFloat(random), RandomFloat(random), integer()};
  }
  return race;
}

// The readers as a race's values alone are read, the race it names aside.
Problems ReadJsonRace(std::string_view text, RaceValues& race) {
  return moddata::ReadRaceJson(text, race);
}
Problems ReadCsvRace(std::string_view text, RaceValues& race) {
  return moddata::ReadRaceCsv(text, race);
}

// One exchange format as a pair of functions that undo each other, so the same round trip can be
// run on both.
struct Format {
  const char* name;
  std::function<std::string(const RaceValues&)> write;
  std::function<Problems(std::string_view, RaceValues&)> read;
};

const Format kFormats[] = {
    {"JSON", [](const RaceValues& race) { return moddata::RaceJson(race); }, ReadJsonRace},
    {"CSV", [](const RaceValues& race) { return moddata::RaceCsv(race); }, ReadCsvRace},
};

TEST(RaceExchange, EveryBitPatternComesBackExactlyAndIsWrittenAgainAlike) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    // The seed is fixed and set anew for each format, so a failure can be repeated and both
    // formats see the same races.
    std::mt19937 random(20240611);
    // Stops after the first round with a failure, as further rounds would bury it under more
    // output.
    for (int round = 0; round < 300 && !testing::Test::HasFailure(); ++round) {
      const RaceValues race = RandomRace(random);
      const std::string text = format.write(race);
      RaceValues read = RandomRace(random);  // the stored race, all overwritten
      EXPECT_EQ(format.read(text, read), Problems{});
      EXPECT_EQ(BitDifferences(read, race), "");
      // Writing what was read must give the same text again, so a race that is exported, imported
      // and exported once more shows no changes.
      EXPECT_EQ(format.write(read), text);
    }
  }
}

// A race with the extremes of every kind of value, and zeros elsewhere.
RaceValues KnownRace() {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  RaceValues race;
  race.thresholds = {60000, 75000, 90000};
  // The start and checkpoint 1 share their position, which is why the fault cases below need a
  // longer piece of text than the coordinates to find just one of them.
  race.start = {2488.75f, -1567.3f, 13.0f};
  race.checkpoints[0] = {2488.75f, -1567.3f, 13.0f, 411};
  race.checkpoints[1] = {-0.0f, kInfinity, -kInfinity, -1};
  // The first NaN is the usual quiet one; the second is negative with its quiet bit clear and a
  // payload, which a conversion through arithmetic could alter. The smallest subnormal and the
  // largest integer fill the rest of the row.
  race.checkpoints[2] = {FloatOfBits(0x7FC00000), FloatOfBits(0xFFA00001),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<std::int32_t>::max()};
  race.checkpoints[3] = {std::numeric_limits<float>::max(), -1e10f, 0.1f,
                         std::numeric_limits<std::int32_t>::min()};
  race.checkpoints[99] = {1.5f, -2.25f, 100.0f, 1};
  return race;
}

std::string KnownJson() {
  // Numbers have the fewest digits that read back to the same float, so 0.1f is written as 0.1 and
  // the smallest subnormal as 1e-45. JSON has no infinity or NaN, so these are strings, and a NaN
  // carries its 32 bits as hex digits. The minus sign of -0 is kept.
  std::string json =
      "{\n"
      "  \"thresholds\": {\"gold\": 60000, \"silver\": 75000, \"bronze\": 90000},\n"
      "  \"start\": {\"x\": 2488.75, \"y\": -1567.3, \"z\": 13},\n"
      "  \"checkpoints\": [\n"
      "    {\"x\": 2488.75, \"y\": -1567.3, \"z\": 13, \"car\": 411},\n"
      "    {\"x\": -0, \"y\": \"inf\", \"z\": \"-inf\", \"car\": -1},\n"
      "    {\"x\": \"nan:7fc00000\", \"y\": \"nan:ffa00001\", \"z\": 1e-45, \"car\": 2147483647},\n"
      "    {\"x\": 3.4028235e+38, \"y\": -1e+10, \"z\": 0.1, \"car\": -2147483648},\n";
  // Checkpoints 5 to 99 are zeros. The hundredth is added separately, since no comma may follow
  // the last element.
  for (int i = 5; i < 100; ++i) json += "    {\"x\": 0, \"y\": 0, \"z\": 0, \"car\": 0},\n";
  return json +
         "    {\"x\": 1.5, \"y\": -2.25, \"z\": 100, \"car\": 1}\n"
         "  ]\n"
         "}\n";
}

std::string KnownCsv() {
  // The thresholds and the start have no car, but their rows end with a comma so that they have
  // five fields like the others. Infinities and NaNs need no quotes here.
  std::string csv =
      "item,x,y,z,car\r\n"
      "thresholds,60000,75000,90000,\r\n"
      "start,2488.75,-1567.3,13,\r\n"
      "1,2488.75,-1567.3,13,411\r\n"
      "2,-0,inf,-inf,-1\r\n"
      "3,nan:7fc00000,nan:ffa00001,1e-45,2147483647\r\n"
      "4,3.4028235e+38,-1e+10,0.1,-2147483648\r\n";
  for (int i = 5; i < 100; ++i) csv += std::to_string(i) + ",0,0,0,0\r\n";
  return csv + "100,1.5,-2.25,100,1\r\n";
}

TEST(RaceExchange, AKnownRaceIsWrittenExactlyAsDocumented) {
  EXPECT_EQ(moddata::RaceJson(KnownRace()), KnownJson());
  EXPECT_EQ(moddata::RaceCsv(KnownRace()), KnownCsv());
}

// The race a file holds (set, number, name) is written beside its values and
// read back; a file without it still reads.
TEST(RaceExchange, TheRaceAFileHoldsComesBackWithItsValues) {
  using moddata::RaceIdentity;
  using moddata::RaceSet;
  const RaceIdentity docks{RaceSet::North, 7, "Docks Dash"};
  std::string json = KnownJson();
  // Position 2 is just behind the opening brace and its line end, so the race becomes the first
  // member.
  json.insert(2, "  \"race\": {\"set\": \"north\", \"number\": 7, \"name\": \"Docks Dash\"},\n");
  EXPECT_EQ(moddata::RaceJson(KnownRace(), &docks), json);
  std::string csv = KnownCsv();
  // The header has 14 characters and its line end two more, so position 16 is the start of the
  // second line.
  csv.insert(16, "race,north,7,Docks Dash,\r\n");
  EXPECT_EQ(moddata::RaceCsv(KnownRace(), &docks), csv);

  // Names with what each format must quote or escape.
  const RaceIdentity odd{RaceSet::South, 50, " C\xC3\xB4te, \"Est\"\\ \t"};
  const std::string oddJson = moddata::RaceJson(KnownRace(), &odd);
  EXPECT_NE(oddJson.find("\"name\": \" C\xC3\xB4te, \\\"Est\\\"\\\\ \\u0009\"}"), std::string::npos)
      << oddJson.substr(0, 100);
  const std::string oddCsv = moddata::RaceCsv(KnownRace(), &odd);
  // The comma and the quotes force the name into quotes, with the inner ones doubled. The
  // backslash and the tab have no special meaning in CSV and go in raw.
  EXPECT_NE(oddCsv.find("race,south,50,\" C\xC3\xB4te, \"\"Est\"\"\\ \t\",\r\n"),
            std::string::npos);
  // The third race has an empty name, which must come back as an empty name and not as a race that
  // is missing.
  for (const RaceIdentity& identity : {docks, odd, RaceIdentity{RaceSet::North, 1, ""}}) {
    for (const bool isJson : {true, false}) {
      const std::string text = isJson ? moddata::RaceJson(KnownRace(), &identity)
                                      : moddata::RaceCsv(KnownRace(), &identity);
      RaceValues read;
      std::optional<RaceIdentity> said;
      EXPECT_EQ(isJson ? moddata::ReadRaceJson(text, read, &said)
                       : moddata::ReadRaceCsv(text, read, &said),
                Problems{});
      EXPECT_EQ(said, identity) << text.substr(0, 120);
      EXPECT_EQ(BitDifferences(read, KnownRace()), "");
    }
  }
  RaceValues read;
  std::optional<RaceIdentity> said;
  // No problem may be reported for a file without the race, and the identity stays unset so that a
  // caller can tell the two kinds of file apart.
  EXPECT_EQ(moddata::ReadRaceJson(KnownJson(), read, &said), Problems{});
  EXPECT_EQ(said, std::nullopt);
  EXPECT_EQ(moddata::ReadRaceCsv(KnownCsv(), read, &said), Problems{});
  EXPECT_EQ(said, std::nullopt);
}

TEST(RaceExchange, AFaultInTheRaceItHoldsIsAProblemOfTheFile) {
  const struct {
    std::string race;  // the JSON member or the CSV row
    bool isJson;
    std::string what;
  } cases[] = {
      {R"("race": {"set": "east", "number": 7, "name": "x"},)", true,
       "the race's set \"east\" is not \"north\" or \"south\""},
      {R"("race": {"set": "south", "number": 51, "name": "x"},)", true,
       "the race's number '51' is not 1 to 50"},
      {R"("race": {"set": "south", "number": 5, "name": "a\nb"},)", true,
       "the race's name holds a line break"},
      {R"("race": {"set": "south", "name": "x"},)", true, "race: no number \"number\""},
      {"race,north,7.5,x,", false, "the race's number: '7.5' is not a whole number"},
      {"race,north,7,\"Docks\" Dash,", false,
       "the race row's quotes do not read: quote the name whole, quotes doubled"},
      {"race,north,7,x,411", false,
       "the race row is not race,set,number,name, (5 fields, the last empty)"},
  };
  for (const auto& c : cases) {
    std::string text = c.isJson ? KnownJson() : KnownCsv();
    text.insert(c.isJson ? 2 : 16, c.race + (c.isJson ? "\n" : "\r\n"));
    RaceValues read;
    std::optional<moddata::RaceIdentity> said;
    const Problems problems = c.isJson ? moddata::ReadRaceJson(text, read, &said)
                                       : moddata::ReadRaceCsv(text, read, &said);
    ASSERT_EQ(problems.size(), 1u) << c.race;
    EXPECT_EQ(problems[0].line, 2) << c.race;
    EXPECT_EQ(problems[0].what, c.what);
    // KeepStoredRows goes by this field. As it is unset, a bad set, number or name does not cost
    // the race any of its values.
    EXPECT_EQ(problems[0].row, std::nullopt) << "no row of the race left half read";
    EXPECT_EQ(said, std::nullopt);
    EXPECT_EQ(BitDifferences(read, KnownRace()), "") << "every value still read";
  }
}

// What a user or another tool may make of the files: other spellings of the
// same numbers, keys and rows in another order, other white space and line ends.
TEST(RaceExchange, ReadingToleratesOrderSpacingAndLineEnds) {
  std::string json =
      "\xEF\xBB\xBF{\"checkpoints\":[\r\n"
      "{\"car\":411,\"z\":1.3E1,\"y\":-1567.30,\"\\u0078\":2.48875e3},\r\n"
      "\t{ \"car\" : -1 , \"z\" : \"-inf\" , \"y\" : \"inf\" , \"x\" : -0.0 } ,"
      "{\"z\":1.4e-45,\"y\":\"nan:FFA00001\",\"x\":\"nan:7fc00000\",\"car\":2147483647},"
      "{\"x\":340282346638528859811704183484516925440,\"y\":-1e10,\"z\":1e-1,"
      "\"car\":-2147483648}";
  // Just above the midpoint of 1 and the next float: read through a double, it
  // would round to the midpoint and then to 1.
  const std::string aboveMidpoint = "1.00000005960464477539062500000001";
  // This is checkpoint 5. The midpoint is 1.000000059604644775390625 and the text lies 1e-32 above
  // it, far less than a double can tell apart near 1. The right result is therefore the next float
  // up, 0x3F800001.
  json += ",{\"car\":0,\"x\":" + aboveMidpoint + ",\"y\":0e5,\"z\":0.000}";
  for (int i = 6; i < 100; ++i) json += ",{\"car\":0,\"x\":0,\"y\":0e5,\"z\":0.000}";
  json +=
      ",\n{\"x\":1.5,\"y\":-2.25,\"z\":100,\"car\":1}],"
      "  \"start\"  :  {\"z\":13,\"x\":2488.75,\"y\":-1567.3},\n\n"
      "\"thresholds\":{\"bronze\":90000,\"gold\":60000,\"silver\":75000}}";

  std::string csv = "\xEF\xBB\xBF item , x , y , z , car \n";
  // The rows run from 100 down to the start and the thresholds, with blanks and tabs around
  // fields, an empty line and two kinds of line end.
  csv += " 100 ,1.5,\t-2.25 , 100 ,1\n\n";
  for (int i = 99; i >= 5; --i) csv += std::to_string(i) + ",0.0,-0e0,0,0\n";
  // The search finds the first -0e0 in the text, which belongs to row 99 because the loop counts
  // down.
  csv.replace(csv.find("-0e0"), 4, "0");  // only the zeros of row 99 are positive
  // The line end in front keeps the search from matching 15 or 25, and the six characters replaced
  // stop before the comma that ends the field.
  csv.replace(csv.find("\n5,0.0,"), 6, "\n5," + aboveMidpoint);
  csv +=
      "4,3.40282347e+38,-10000000000,0.1,-2147483648\r\n"
      "3,nan:7fc00000,nan:ffa00001,1e-45,2147483647\n"
      "2,-0,inf,-inf,-1\n"
      "1,2488.75,-1567.3,13,411\n"
      "start,2488.75,-1567.3,13,\n"
      "thresholds, 60000 ,75000,90000,";  // no last line end

  RaceValues expected = KnownRace();
  expected.checkpoints[4].x = FloatOfBits(0x3F800001);
  RaceValues expectedFromCsv = expected;
  // Covers rows 5 to 98, where the CSV says -0e0. The JSON has a plain 0e5 there, so the two
  // formats need separate expected races.
  for (int i = 5; i < 99; ++i) expectedFromCsv.checkpoints[i - 1].y = -0.0f;

  const struct {
    const char* what;
    std::string text;
    std::function<Problems(std::string_view, RaceValues&)> read;
    RaceValues expected;
  } cases[] = {
      {"JSON", json, ReadJsonRace, expected},
      {"CSV", csv, ReadCsvRace, expectedFromCsv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(5);
    // Starts from random values, so a field that the reader skipped would not look like a zero it
    // had read.
    RaceValues read = RandomRace(random);
    EXPECT_EQ(c.read(c.text, read), Problems{});
    EXPECT_EQ(BitDifferences(read, c.expected), "");
  }
}

// `text` with its only `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // A second match would mean that the case may have changed some other row than the one it is
  // about.
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  // After a failed search the text is returned unchanged, since replacing at npos would throw and
  // end the whole test.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The race held before a file is read: a value not read shows as this one.
RaceValues StoredRace() {
  std::mt19937 random(99);
  return RandomRace(random);
}

// One faulty text with the problems it must give. A problem lists its line, its message and, where
// a row of the race is affected, the row: 0 for the thresholds, 1 for the start and n + 1 for
// checkpoint n. Checkpoint 100 is thus row 101.
struct FaultCase {
  const char* what;
  std::string text;
  Problems problems;
  // Applied to KnownRace() with the stored race: the values that keep it.
  std::function<void(RaceValues& expected, const RaceValues& stored)> kept;
};

void ExpectFaults(const FaultCase& c,
                  const std::function<Problems(std::string_view, RaceValues&)>& read) {
  SCOPED_TRACE(c.what);
  const RaceValues stored = StoredRace();
  // The reader gets a copy, so the stored race is still at hand when the expected one is put
  // together.
  RaceValues values = stored;
  EXPECT_EQ(read(c.text, values), c.problems);
  // Built from the undamaged race, with the values named by the case set back to the stored ones.
  // A fault must not disturb the values around it.
  RaceValues expected = KnownRace();
  c.kept(expected, stored);
  EXPECT_EQ(BitDifferences(values, expected), "");
}

// For faults that cost no value, such as an extra key or a repeated row.
const auto kNothingKept = [](RaceValues&, const RaceValues&) {};
// For texts from which nothing can be taken, so the stored race must come out whole.
const auto kAllKept = [](RaceValues& expected, const RaceValues& stored) { expected = stored; };

// A JSON text of 106 lines; checkpoint n is on line 4 + n.
TEST(ReadRaceJson, ReportsEachFaultAndKeepsOnlyTheValuesItNames) {
  const std::string json = KnownJson();
  std::string deep;
  // With the file's object, the innermost object is at the 64th level.
  for (int i = 0; i < 62; ++i) deep += "[";
  // One value of each JSON kind, with a surrogate pair and a lone surrogate, since the reader has
  // to get past them to reach the parts it knows.
  deep += "true, false, null, \"\\u00e9\\ud83d\\ude00\\ud800\", -0.5e-3, {}";
  for (int i = 0; i < 62; ++i) deep += "]";
  const FaultCase cases[] = {
      {"a missing medal",
       Replaced(json, "\"silver\": 75000, ", ""),
       {{2, "no \"silver\" in thresholds", 0}},
       [](RaceValues& e, const RaceValues& s) { e.thresholds[1] = s.thresholds[1]; }},
      {"values of the wrong kind",
       Replaced(Replaced(json, "\"z\": 13, \"car\": 411", "\"z\": \"abc\", \"car\": 411"),
                "\"car\": -1}", "\"car\": \"-1\"}"),
       {{5, "checkpoint 1 \"z\": \"abc\" is not a number", 2},
        {6, "checkpoint 2 \"car\": \"-1\" is not a whole number", 3}},
       [](RaceValues& e, const RaceValues& s) {
         // A bad value costs only itself: x, y and car of checkpoint 1 are still read although z
         // is not. A car in quotes is refused even if the string holds a whole number.
         e.checkpoints[0].z = s.checkpoints[0].z;
         e.checkpoints[1].car = s.checkpoints[1].car;
       }},
      {"numbers beyond their type",
       Replaced(Replaced(Replaced(json, "{\"x\": 2488.75, \"y\": -1567.3, \"z\": 13, \"car\"",
                                  "{\"x\": 1e39, \"y\": -1567.3, \"z\": 13, \"car\""),
                         "1e-45", "1e-46"),
                "2147483647", "2147483648"),
       {{5, "checkpoint 1 \"x\": '1e39' is beyond a float's range", 2},
        {7, "checkpoint 3 \"z\": '1e-46' is beyond a float's range", 4},
        {7, "checkpoint 3 \"car\": '2147483648' is beyond 32 bits", 4}},
       [](RaceValues& e, const RaceValues& s) {
         // 1e39 is above the largest float. 1e-46 is not zero but would round to it, so it is
         // refused as well, unlike in ParseRealNumber, which takes such a number as 0. 2147483648
         // is one more than 32 bits with a sign can hold.
         e.checkpoints[0].x = s.checkpoints[0].x;
         e.checkpoints[2].z = s.checkpoints[2].z;
         e.checkpoints[2].car = s.checkpoints[2].car;
       }},
      {"whole numbers only",
       Replaced(Replaced(json, "\"gold\": 60000", "\"gold\": 6e4"), "\"car\": 1}", "\"car\": 1.0}"),
       {{2, "thresholds \"gold\": '6e4' is not a whole number", 0},
        {104, "checkpoint 100 \"car\": '1.0' is not a whole number", 101}},
       [](RaceValues& e, const RaceValues& s) {
         // 6e4 and 1.0 have whole values, but a whole number must also be written as plain digits,
         // without an exponent or a point.
         e.thresholds[0] = s.thresholds[0];
         e.checkpoints[99].car = s.checkpoints[99].car;
       }},
      {"words that are no NaN",
       Replaced(Replaced(json, "nan:7fc00000", "nan:7fc0000"), "nan:ffa00001", "nan:7f800000"),
       {{7, "checkpoint 3 \"x\": \"nan:7fc0000\" is not \"nan:\" and the 8 hex digits of a NaN", 4},
        {7, "checkpoint 3 \"y\": \"nan:7f800000\" is not \"nan:\" and the 8 hex digits of a NaN",
         4}},
       [](RaceValues& e, const RaceValues& s) {
         // The first word has seven digits instead of eight. The second has eight, but 7f800000 is
         // the bit pattern of infinity, so it is refused as a NaN.
         e.checkpoints[2].x = s.checkpoints[2].x;
         e.checkpoints[2].y = s.checkpoints[2].y;
       }},
      {"a mistyped key",
       Replaced(json, "\"car\": 1}", "\"cars\": 1}"),
       {{104, "unknown key \"cars\" in checkpoint 100", 101},
        {104, "no \"car\" in checkpoint 100", 101}},
       [](RaceValues& e, const RaceValues& s) { e.checkpoints[99].car = s.checkpoints[99].car; }},
      {"a mistyped part",
       Replaced(json, "\"start\"", "\"strat\""),
       {{1, "no \"start\" in the file"}, {3, "unknown key \"strat\" in the file"}},
       [](RaceValues& e, const RaceValues& s) { e.start = s.start; }},
      {"a key twice: the first counts",
       Replaced(json, "\"bronze\": 90000}", "\"bronze\": 90000, \"gold\": 1}"),
       {{2, "a second \"gold\" in thresholds is not read"}},
       kNothingKept},
      {"parts of the wrong kind",
       Replaced(Replaced(json, "\"start\": {\"x\": 2488.75, \"y\": -1567.3, \"z\": 13}",
                         "\"start\": [2488.75, -1567.3, 13]"),
                "{\"x\": -0, \"y\": \"inf\", \"z\": \"-inf\", \"car\": -1}", "null"),
       {{3, "start: an array is not an object", 1}, {6, "checkpoint 2: null is not an object", 3}},
       [](RaceValues& e, const RaceValues& s) {
         // A part of the wrong kind gives one problem for the whole part instead of one for every
         // value inside it, and all its values stay as stored.
         e.start = s.start;
         e.checkpoints[1] = s.checkpoints[1];
       }},
      {"99 checkpoints",
       Replaced(json, "\"car\": 0},\n    {\"x\": 1.5, \"y\": -2.25, \"z\": 100, \"car\": 1}\n",
                "\"car\": 0}\n"),
       {{104, "no checkpoint 100: the array holds 99"}},
       [](RaceValues& e, const RaceValues& s) { e.checkpoints[99] = s.checkpoints[99]; }},
      {"3 checkpoints",
       "{\"thresholds\": {\"gold\": 60000, \"silver\": 75000, \"bronze\": 90000},\n"
       "\"start\": {\"x\": 2488.75, \"y\": -1567.3, \"z\": 13},\n"
       "\"checkpoints\": [{\"x\": 2488.75, \"y\": -1567.3, \"z\": 13, \"car\": 411},\n"
       "{\"x\": -0, \"y\": \"inf\", \"z\": \"-inf\", \"car\": -1},\n"
       "{\"x\": \"nan:7fc00000\", \"y\": \"nan:ffa00001\", \"z\": 1e-45, \"car\": 2147483647}\n"
       "]}",
       {{6, "no checkpoints 4 to 100: the array holds 3"}},
       [](RaceValues& e, const RaceValues& s) {
         // Missing checkpoints at the end are reported together, as one range on the line where
         // the array closes, and not once for each of the 97.
         for (std::size_t i = 3; i < 100; ++i) e.checkpoints[i] = s.checkpoints[i];
       }},
      {"101 checkpoints",
       Replaced(json, "\"car\": 1}\n",
                "\"car\": 1},\n    {\"x\": 5, \"y\": 5, \"z\": 5, \"car\": 5}\n"),
       {{105, "more than the 100 checkpoints of a race: the rest are not read"}},
       kNothingKept},
      {"an unknown key may hold any JSON, nested to the limit",
       Replaced(json, "{\n", "{\"notes\": " + deep + ",\n"),
       {{1, "unknown key \"notes\" in the file"}},
       kNothingKept},
      {"not JSON: a comma before the end of the array",
       Replaced(json, "\"car\": 1}\n", "\"car\": 1},\n"),
       {{105, "not valid JSON: a value expected, not ']'"}},
       kAllKept},
      {"not JSON: cut short",
       json.substr(0, json.find("1e-45")),
       {{7, "not valid JSON: the text ends where a value belongs"}},
       kAllKept},
      {"not JSON: a leading zero",
       Replaced(json, "\"car\": 411", "\"car\": 0411"),
       {{5, "not valid JSON: '0411' is not a JSON number"}},
       kAllKept},
      {"not JSON: a line end inside a string",
       Replaced(json, "\"inf\"", "\"in\nf\""),
       {{6, "not valid JSON: a control character inside a string"}},
       kAllKept},
      {"not JSON: an unknown escape",
       Replaced(json, "\"inf\"", "\"\\inf\""),
       {{6, "not valid JSON: unknown escape '\\i'"}},
       kAllKept},
      {"not JSON: text after the value",
       json + "}",
       {{107, "not valid JSON: text after the end of the JSON value"}},
       kAllKept},
      {"not JSON: nested too deep",
       std::string(100000, '['),
       {{1, "not valid JSON: nested deeper than 64 levels"}},
       kAllKept},
      {"not JSON: nothing",
       " \n ",
       {{2, "not valid JSON: the text holds no JSON value"}},
       kAllKept},
      {"JSON but no object", "[]", {{1, "the file: an array is not an object"}}, kAllKept},
  };
  for (const FaultCase& c : cases) ExpectFaults(c, ReadJsonRace);
}

// A string's escapes become the UTF-8 bytes of what they stand for; a
// surrogate pair is one code point of four bytes, a lone surrogate stays.
TEST(ReadJson, DecodesEscapesIntoUtf8Bytes) {
  const struct {
    std::string json;
    std::string bytes;
  } cases[] = {
      {R"("\u0078")", "x"},
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\u20ac")", "\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
      {R"("\ud800x")", "\xED\xA0\x80x"},
      {R"("\ude00\ud83d")", "\xED\xB8\x80\xED\xA0\xBD"},
      {R"("\ud83d\u0041")",
       "\xED\xA0\xBD"
       "A"},
      {R"("a\/\n\"")", "a/\n\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    moddata::JsonValue value;
    // The reader returns a problem or nothing, so nullopt means that the text was valid.
    ASSERT_EQ(moddata::ReadJson(c.json, value), std::nullopt);
    EXPECT_EQ(value.kind, moddata::JsonValue::Kind::String);
    EXPECT_EQ(value.text, c.bytes);
  }
}

// A CSV text of 103 lines; checkpoint n is on line 3 + n.
TEST(ReadRaceCsv, ReportsEachFaultAndKeepsOnlyTheValuesItNames) {
  const std::string csv = KnownCsv();
  // Takes checkpoint numbers counted from 1, both ends included. The inner function copies them,
  // because it is called long after this one has returned.
  const auto keepCheckpoints = [](std::size_t first, std::size_t last) {
    return [=](RaceValues& e, const RaceValues& s) {
      for (std::size_t i = first; i <= last; ++i) e.checkpoints[i - 1] = s.checkpoints[i - 1];
    };
  };
  const FaultCase cases[] = {
      {"a wrong header",
       Replaced(csv, "item,x,y,z,car", "item,x,y,z"),
       {{1, "the first line is not the header item,x,y,z,car"}},
       kNothingKept},
      {"unknown items",
       Replaced(Replaced(csv, "start,", "strat,"), "100,1.5", "101,1.5"),
       {{0, "no row for start"},
        {0, "no row for checkpoint 100"},
        {3, "unknown item 'strat'"},
        {103, "unknown item '101'"}},
       [](RaceValues& e, const RaceValues& s) {
         // A mistyped item gives two problems, one for the unknown row and one for the item that
         // is now missing. The item's values stay as stored.
         e.start = s.start;
         e.checkpoints[99] = s.checkpoints[99];
       }},
      {"rows of the wrong length",
       Replaced(Replaced(csv, "1,2488.75,-1567.3,13,411", "1,2488.75,-1567.3,13"),
                "-1e+10,0.1,-2147483648", "-1e+10,0.1,-2147483648,"),
       {{4, "4 fields where a row has 5", 2}, {7, "6 fields where a row has 5", 5}},
       [](RaceValues& e, const RaceValues& s) {
         // With a wrong number of fields it is not clear which value belongs to which column, so
         // the whole row is left unread, unlike a row with one bad value.
         e.checkpoints[0] = s.checkpoints[0];
         e.checkpoints[3] = s.checkpoints[3];
       }},
      {"unreadable values",
       Replaced(Replaced(Replaced(Replaced(csv, "75000", "75e3"), "2,-0,inf", "2,,inf"),
                         "nan:7fc00000", "nan"),
                "3.4028235e+38", "3.4028236e+38"),
       {{2, "thresholds \"silver\": '75e3' is not a whole number", 0},
        {5, "checkpoint 2 \"x\": '' is not a number", 3},
        {6, "checkpoint 3 \"x\": 'nan' is not a number", 4},
        {7, "checkpoint 4 \"x\": '3.4028236e+38' is beyond a float's range", 5}},
       [](RaceValues& e, const RaceValues& s) {
         // A bare nan does not say which NaN is meant and is refused. 3.4028236e+38 lies past the
         // halfway point above the largest float, about 3.40282357e+38, so it no longer rounds
         // down to it as 3.4028235e+38 does.
         e.thresholds[1] = s.thresholds[1];
         e.checkpoints[1].x = s.checkpoints[1].x;
         e.checkpoints[2].x = s.checkpoints[2].x;
         e.checkpoints[3].x = s.checkpoints[3].x;
       }},
      {"a car where none belongs",
       Replaced(csv, "start,2488.75,-1567.3,13,", "start,2488.75,-1567.3,13,7"),
       {{3, "start: the car column must be empty, not '7'", 1}},
       kNothingKept},
      {"a row twice: the first counts",
       csv + "1,0,0,0,0\r\n",
       {{104, "a second row for checkpoint 1 is not read (the first is line 4)"}},
       kNothingKept},
      {"quotes",
       Replaced(csv, "1,2488.75,", "1,\"2488.75\","),
       {{4, "quoted fields are not read: write the row without quotes", 2}},
       keepCheckpoints(1, 1)},
      {"missing rows",
       csv.substr(0, csv.find("3,nan")) + csv.substr(csv.find("7,0,0,0,0")),
       {{0, "no row for checkpoints 3 to 6"}},
       keepCheckpoints(3, 6)},
      {"nothing",
       "",
       {{0, "no row for thresholds"},
        {0, "no row for start"},
        {0, "no row for checkpoints 1 to 100"},
        {1, "the first line is not the header item,x,y,z,car"}},
       kAllKept},
  };
  for (const FaultCase& c : cases) ExpectFaults(c, ReadCsvRace);
}

// Distinct values in every table, so a value moved to the wrong place shows.
RaceSetTables PatternTables() {
  RaceSetTables tables;
  float real = 0.5f;
  std::int32_t integer = 3;
  for (moddata::PositionTable* table :
       {&tables.start, &tables.checkpointsA, &tables.checkpointsB}) {
    for (auto* axis : {&table->x, &table->y, &table->z}) {
      // Gives 1.75, 3.0, 4.25 and so on, running on through the axes and tables without starting
      // again, so two places do not share a value.
      for (float& value : *axis) value = (real += 1.25f);
    }
  }
  for (moddata::CarBlock* cars : {&tables.carsA, &tables.carsB}) {
    // The same counter goes on through the cars and the statistics records, which keeps the
    // integers apart between tables as well.
    for (std::int32_t& car : *cars) car = ++integer;
  }
  for (moddata::RaceStatsRecord& record : tables.stats) {
    for (std::int32_t& threshold : record.thresholds) threshold = ++integer;
    // A best time is no part of RaceValues. It is set here so that the comparison of whole tables
    // would notice if putting a race back disturbed it.
    record.bestTimes[0] = ++integer;
  }
  return tables;
}

TEST(RaceValues, TakeTheRaceFromItsPlacesAndPutItBackThereOnly) {
  const RaceSetTables pattern = PatternTables();
  const RaceValues values = moddata::ValuesOfRace(pattern, 13);
  // Race 13 has its start at index 13 of the start table, but its thresholds come from record 3 of
  // the statistics.
  EXPECT_EQ(values.thresholds, pattern.stats[3].thresholds);
  EXPECT_EQ(values.start,
            (std::array{pattern.start.x[13], pattern.start.y[13], pattern.start.z[13]}));
  // Compares checkpoint n, counted from 1, with index i of one position table and the car block
  // that belongs to it.
  const auto expectCheckpoint = [&](std::size_t n, const moddata::PositionTable& positions,
                                    const moddata::CarBlock& cars, std::size_t i) {
    EXPECT_EQ(values.checkpoints[n - 1],
              (CheckpointValues{positions.x[i], positions.y[i], positions.z[i], cars[i]}))
        << "checkpoint " << n;
  };
  // The four calls check both ends of each half: checkpoints 1 to 50 are in the A tables and 51 to
  // 100 in the B tables, where the index starts at 0 again.
  expectCheckpoint(1, pattern.checkpointsA, pattern.carsA, 0);
  expectCheckpoint(50, pattern.checkpointsA, pattern.carsA, 49);
  expectCheckpoint(51, pattern.checkpointsB, pattern.carsB, 0);
  expectCheckpoint(100, pattern.checkpointsB, pattern.carsB, 49);

  std::mt19937 random(13);
  const RaceValues other = RandomRace(random);
  RaceSetTables tables = pattern;
  // Other values go in first, so the restoring step below has something to undo. Without it, a
  // function that did nothing would pass.
  moddata::PutRaceValues(other, tables, 13);
  EXPECT_EQ(BitDifferences(moddata::ValuesOfRace(tables, 13), other), "");
  // Putting the former values back restores every table: nothing else was touched.
  moddata::PutRaceValues(values, tables, 13);
  EXPECT_EQ(tables, pattern);

  // Race indexes run from 0 to 49, so 50 and -1 are the nearest ones outside.
  EXPECT_THROW((void)moddata::ValuesOfRace(tables, 50), std::out_of_range);
  EXPECT_THROW(moddata::PutRaceValues(values, tables, -1), std::out_of_range);
  // The refused call must not have written anything before it threw.
  EXPECT_EQ(tables, pattern);
}

// What an import that saves what parses keeps: each row a problem names, whole,
// even the values read before its fault; a row read a second time stays as
// first read.
TEST(KeepStoredRows, EveryRowAProblemNamesKeepsAllItsStoredValues) {
  // Five faults: an unreadable silver threshold, a car in the start row, a car of 4.5 in
  // checkpoint 1, an unreadable z in checkpoint 100, where the x stands in the y column's
  // neighbour field, and a second row for checkpoint 5.
  const std::string csv =
      Replaced(Replaced(Replaced(Replaced(KnownCsv(), "60000,75000", "60000,7x"),
                                 "start,2488.75,-1567.3,13,", "start,2488.75,-1567.3,13,7"),
                        "1,2488.75,-1567.3,13,411", "1,2488.75,-1567.3,13,4.5"),
               "100,1.5,-2.25", "100,1.5,x") +
      "5,9,9,9,9\r\n";
  const RaceValues stored = StoredRace();
  RaceValues values = stored;
  const Problems problems = moddata::ReadRaceCsv(csv, values);
  ASSERT_EQ(problems.size(), 5u);
  // The reader has already taken the good values of the faulty rows, such as the gold threshold
  // and the position of checkpoint 1. This call replaces them with the stored ones, so that no row
  // is a mixture of two races.
  moddata::KeepStoredRows(problems, stored, values);
  // Checkpoint 5 is not set back: the problem about its second row must leave the zeros of the
  // first one in place, neither the nines nor the stored values.
  RaceValues expected = KnownRace();
  expected.thresholds = stored.thresholds;
  expected.start = stored.start;
  expected.checkpoints[0] = stored.checkpoints[0];
  expected.checkpoints[99] = stored.checkpoints[99];
  EXPECT_EQ(BitDifferences(values, expected), "");
}

}  // namespace
