/*
 * Checks the number parsers for typed text and the scanner that finds a number at the front of a
 * longer text. ParseRealNumber and ParseCarId must consume the text as a whole or throw an error
 * that quotes it unchanged, while ScanReal reports how many characters it used and may stop early.
 * Accepted and refused forms are kept in tables, so a new rule is added as one more row.
 */
#include "moddata/files/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "expect_error.h"
#include "moddata/files/number_scan.h"

namespace {

using testing_support::ExpectModError;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(ParseRealNumber, AcceptedFormsRoundToTheNearestFloat) {
  // 16777217 is 2^24 + 1, which lies halfway between two floats and goes to the even one,
  // 16777216. 1e-60 is far below the smallest float and is accepted as 0, whereas a number that is
  // too large is refused.
  const std::pair<const char*, float> cases[] = {
      {"12", 12.0f},
      {"1e3", 1000.0f},
      {"-1567.3", -1567.3f},
      {"  2488.75  ", 2488.75f},
      {"+0.5", 0.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1.5E-2", 0.015f},
      {"-0", -0.0f},
      {"\t7\t", 7.0f},
      {"3.4028234e38", std::numeric_limits<float>::max()},
      {"1e-60", 0.0f},
      {"16777217", 16777216.0f},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    const float parsed = moddata::ParseRealNumber(text);
    EXPECT_EQ(parsed, value);
    // -0 equals 0 in a float comparison, so the sign has to be compared on its own.
    EXPECT_EQ(std::signbit(parsed), std::signbit(value));
  }
}

TEST(ParseRealNumber, EverythingElseIsRefusedWithTheTextAsTyped) {
  // Words such as inf and nan are refused although common library parsers take them. 1e39 is well
  // formed but above the largest float, about 3.4e38, and an exponent too long for an integer must
  // not wrap round into a valid value.
  for (const char* text : {"",
                           " ",
                           "abc",
                           "1,5",
                           "1.5x",
                           "1 5",
                           "0x10",
                           "inf",
                           "nan",
                           "-inf",
                           "1e",
                           "1e+",
                           ".",
                           "-",
                           "+-1",
                           "--1",
                           "1e39",
                           "-1e39",
                           "1.2.3",
                           "e5",
                           "1e400",
                           "-1e400",
                           "2020E20442020",
                           "0.001e99999999999999999999"}) {
    SCOPED_TRACE(text);
    ExpectModError([&] { moddata::ParseRealNumber(text); },
                   "'" + std::string(text) + "' is not a valid floating point value");
  }
}

// Beyond even a double's range the scan must still tell huge from tiny: a
// typed 1e400 once read as 0.
TEST(ScanReal, NumbersBeyondEveryBinaryTypeGoToInfinityOrZeroWithTheirSign) {
  // In "0.000" + 400 zeros + "1e450" the 1 is the 404th decimal, so the value is 1e46, above a
  // float's range. Digits and exponent have to be weighed together, as either alone would point
  // the wrong way.
  const std::string hundredsOfZeros(400, '0');
  const std::pair<std::string, float> cases[] = {
      {"1e400", kInfinity},
      {"-1e400", -kInfinity},
      {"1" + hundredsOfZeros, kInfinity},
      {"0.000" + hundredsOfZeros + "1e450", kInfinity},
      {"1e-400", 0.0f},
      {"-1e-400", -0.0f},
      {"0." + hundredsOfZeros + "1", 0.0f},
      {"5" + hundredsOfZeros + "e-99999999999999999999", 0.0f},
      {"-0.0e99999", -0.0f},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    // The text behind the number must be left alone: the length covers the number without the
    // blank that follows it.
    const auto scanned = moddata::ScanReal(text + " rest");
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->length, text.size());
    EXPECT_EQ(scanned->value, value);
    EXPECT_EQ(std::signbit(scanned->value), std::signbit(value));
  }
}

TEST(ParseCarId, DecimalWithinTheSigned32BitRange) {
  // Blanks in front are accepted here, but a blank behind the number is refused in the next test,
  // unlike in ParseRealNumber. The lowest value is written as a difference because 2147483648 does
  // not fit an int.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"400", 400},
      {"  411", 411},
      {"-1", -1},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"007", 7},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(moddata::ParseCarId(text), value);
  }
}

TEST(ParseCarId, EverythingElseIsRefusedWithTheTextAsTyped) {
  for (const char* text : {"", "400.0", "400 ", "abc", "0x10", "$10", "2147483648", "-2147483649",
                           "+-1", "1e3", "4,00", "-", "+"}) {
    SCOPED_TRACE(text);
    ExpectModError([&] { moddata::ParseCarId(text); },
                   "'" + std::string(text) + "' is not a valid integer value");
  }
}

}  // namespace
