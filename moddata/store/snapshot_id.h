#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace moddata {

// A snapshot's id, also its folder's name in the store:
// "<UTC stamp>-<command>", or "<UTC stamp>-<command>-<n>" for the n-th of the
// same millisecond and command (n from 2). The stamp reads
// "20261216T114830.123Z", so ids sort as time does; a command is letters only.
// Nothing else in a store is ever taken for a snapshot, so no name read from a
// store can lead out of it.
struct SnapshotId {
  std::string stamp;
  std::string command;
  int number = 1;  // 1: no "-<n>"

  std::string Text() const;
};

// "20261216T114830.123Z" for that moment.
std::string UtcStamp(std::chrono::system_clock::time_point when);

// The moment a stamp of that form names, to the second, as the local time
// "2026-12-16 12:48:30" (the TZ variable's zone, else the system's).
std::string LocalTimeOfStamp(std::string_view stamp);

// Whether a command may name snapshots: one or more ASCII letters.
bool IsCommandName(std::string_view command);

// The parts of an id, when `text` has exactly the form above.
std::optional<SnapshotId> ParseSnapshotId(std::string_view text);

}  // namespace moddata
