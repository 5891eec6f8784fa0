#include "moddata/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "moddata/errors.h"

namespace {

TEST(ParseRealNumber, AcceptedFormsRoundToTheNearestFloat) {
  const std::pair<const char*, float> cases[] = {
      {"12", 12.0f},          {"1e3", 1000.0f},      {"-1567.3", -1567.3f},
      {"  2488.75  ", 2488.75f}, {"+0.5", 0.5f},     {".5", 0.5f},
      {"5.", 5.0f},           {"1.5E-2", 0.015f},    {"-0", -0.0f},
      {"\t7\t", 7.0f},        {"3.4028234e38", std::numeric_limits<float>::max()},
      {"1e-60", 0.0f},        {"16777217", 16777216.0f},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    const float parsed = moddata::ParseRealNumber(text);
    EXPECT_EQ(parsed, value);
    EXPECT_EQ(std::signbit(parsed), std::signbit(value));
  }
}

TEST(ParseRealNumber, EverythingElseIsRefusedWithTheTextAsTyped) {
  for (const char* text : {"", " ", "abc", "1,5", "1.5x", "1 5", "0x10", "inf", "nan", "-inf", "1e",
                           "1e+", ".", "-", "+-1", "--1", "1e39", "-1e39", "1.2.3", "e5"}) {
    SCOPED_TRACE(text);
    try {
      moddata::ParseRealNumber(text);
      ADD_FAILURE() << "accepted";
    } catch (const moddata::ModError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

TEST(ParseCarId, DecimalWithinTheSigned32BitRange) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"400", 400}, {"  411", 411}, {"-1", -1}, {"+7", 7}, {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"007", 7},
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
    try {
      moddata::ParseCarId(text);
      ADD_FAILURE() << "accepted";
    } catch (const moddata::ModError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

}  // namespace
