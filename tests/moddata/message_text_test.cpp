/*
 * Checks when a message gets a closing full stop: the last character decides, by its character
 * code and not by whether it is punctuation.
 */
#include "moddata/files/message_text.h"

#include <gtest/gtest.h>

namespace {

// ')' and ',' have codes below '.', so they stay as they are, while '/' is the next code after it
// and gets a full stop. An empty message stays empty.
TEST(WithFullStop, AppendedWhenTheLastCharacterComesAfterTheFullStop) {
  const std::pair<std::string, std::string> cases[] = {
      {"List index out of bounds (3)", "List index out of bounds (3)"},
      {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
      {"Ends with a digit 5", "Ends with a digit 5."},
      {"Already.", "Already."},
      {"Comma,", "Comma,"},
      {"Slash/", "Slash/."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(moddata::WithFullStop(message), shown);
}

}  // namespace
