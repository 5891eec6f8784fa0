/*
 * Builds and reads the ids that name snapshots. UtcStamp makes the stamp, SnapshotId::Text joins
 * the parts, and ParseSnapshotId takes a text apart again, accepting only a spelling that Text
 * would give back unchanged. LocalTimeOfStamp turns a stamp into a time for people to read.
 */
#include "snapshot_id.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace moddata {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "dddddddd" "T" "dddddd" "." "ddd" "Z", as UtcStamp writes it.
bool IsStamp(std::string_view text) {
  // A '0' in the shape stands for any digit; the other characters must match as they are. Only the
  // form is checked, so a month of 13 passes.
  constexpr std::string_view kShape = "00000000T000000.000Z";
  return text.size() == kShape.size() && std::ranges::equal(text, kShape, [](char c, char shape) {
           return shape == '0' ? IsDigit(c) : c == shape;
         });
}

// A name in a folder stays far below the file system's 255 bytes.
constexpr std::size_t kLongestCommand = 64;
// The n of "-<n>": from 2, without leading zeros, a handful of digits.
constexpr std::size_t kLongestNumber = 6;

}  // namespace

std::string SnapshotId::Text() const {
  std::string text = stamp + "-" + command;
  if (number > 1) text += "-" + std::to_string(number);
  return text;
}

std::string LocalTimeOfStamp(std::string_view stamp) {
  std::tm utc{};
  // The first 15 characters leave out the milliseconds and the Z.
  const std::string text(stamp.substr(0, 15));  // "20261216T114830"
  if (std::sscanf(text.c_str(), "%4d%2d%2dT%2d%2d%2d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                  &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6) {
    return std::string(stamp);
  }
  // A tm counts years from 1900 and months from 0: 2026 and 12 become 126 and 11.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm reads the fields as UTC; mktime would take them for local time and shift the result by
  // the zone's offset.
  const std::time_t seconds = timegm(&utc);
  std::tm local{};
  localtime_r(&seconds, &local);
  char shown[64];
  std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return shown;
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis % 1000));
  return text;
}

bool IsCommandName(std::string_view command) {
  return !command.empty() && command.size() <= kLongestCommand &&
         std::ranges::all_of(command, IsLetter);
}

std::optional<SnapshotId> ParseSnapshotId(std::string_view text) {
  // A stamp holds no dash and a command only letters, so the first dash ends the stamp and a
  // second one starts the number.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos || !IsStamp(text.substr(0, dash))) return std::nullopt;
  SnapshotId id{std::string(text.substr(0, dash)), {}, 1};
  std::string_view command = text.substr(dash + 1);
  if (const std::size_t second = command.find('-'); second != std::string_view::npos) {
    const std::string_view number = command.substr(second + 1);
    command = command.substr(0, second);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), id.number);
    // from_chars accepts a number with more text behind it, so the end check is what refuses "2x".
    // "02" and "1" are refused as well, or one id would have two spellings.
    if (number.empty() || number.size() > kLongestNumber || number.front() == '0' ||
        ec != std::errc() || end != number.data() + number.size() || id.number < 2) {
      return std::nullopt;
    }
  }
  if (!IsCommandName(command)) return std::nullopt;
  id.command = std::string(command);
  return id;
}

}  // namespace moddata
