#pragma once

#include <string>
#include <string_view>

namespace moddata {

// A line or field of an imported file that did not parse: its 1-based line
// number (0 for the file as a whole, such as a part it lacks) and why, in words
// the user is shown.
struct ExchangeProblem {
  int line = 0;
  std::string what;

  bool operator==(const ExchangeProblem&) const = default;
};

// A text from the file as a problem quotes it: between `quote` characters, cut
// after 32 characters ("..."), anything but printable ASCII as "?", so neither a
// huge line nor control bytes reach the message.
std::string QuotedExcerpt(std::string_view text, char quote = '\'');

// "checkpoint 7", or "checkpoints 5 to 100" for more than one.
std::string CheckpointRangeName(int first, int last);

// The name of a part of a race, counted as the lines of its text and the rows of
// its CSV count them: 0 "thresholds", 1 "start", 1 + n "checkpoint n".
std::string RaceRowName(int row);

}  // namespace moddata
