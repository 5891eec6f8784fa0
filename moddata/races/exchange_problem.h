#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moddata {

// The rows of a race, counted as the lines of its text and the rows of its CSV
// count them: 0 the thresholds, 1 the start, 1 + n checkpoint n.
inline constexpr int kThresholdsRow = 0;
inline constexpr int kStartRow = 1;

// A line or field of an imported file that did not parse: its 1-based line
// number (0 for the file as a whole, such as a part it lacks), why, in words
// the user is shown, and the row of the race the file holds and that does not
// read whole because of it. An import that saves what parses keeps that row's
// stored values, all of them. A part the file lacks, or holds a second time,
// leaves no row half read.
struct ExchangeProblem {
  int line = 0;
  std::string what;
  std::optional<int> row = std::nullopt;

  bool operator==(const ExchangeProblem&) const = default;
};

// A text from the file as a problem quotes it: between `quote` characters, cut
// after 32 characters ("..."), anything but printable ASCII as "?", so neither a
// huge line nor control bytes reach the message.
std::string QuotedExcerpt(std::string_view text, char quote = '\'');

// "checkpoint 7", or "checkpoints 5 to 100" for more than one.
std::string CheckpointRangeName(int first, int last);

// The name of a row of a race: "thresholds", "start", "checkpoint n".
std::string RaceRowName(int row);

}  // namespace moddata
