#pragma once

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <string_view>

#include "moddata/files/errors.h"

namespace testing_support {

// Expects `call` to throw an Error whose message is exactly `message`. Another
// exception escapes and fails the test; a failure names the line of the caller.
template <class Error, class Call>
void ExpectThrowsWithMessage(const Call& call, std::string_view message,
                             std::source_location where = std::source_location::current()) {
  const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                   "the call checked here");
  try {
    call();
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), std::string(message));
    return;
  }
  ADD_FAILURE() << "nothing was thrown; expected the message \"" << message << "\"";
}

// The error that ends a command and shows in the standard error box.
template <class Call>
void ExpectModError(const Call& call, std::string_view message,
                    std::source_location where = std::source_location::current()) {
  ExpectThrowsWithMessage<moddata::ModError>(call, message, where);
}

}  // namespace testing_support
