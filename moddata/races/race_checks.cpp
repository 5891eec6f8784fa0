/*
 * Examines a race page and lists what looks wrong as findings, each tied to a row and a span of
 * columns. CheckRace passes over a blank page; otherwise it checks the thresholds, the start and
 * then the checkpoint rows, collecting findings in one vector that it finally sorts by row.
 * EndingRow sets where the race stops, which decides the checks a row gets. FindingsSummary
 * condenses the list into one line for display.
 */
#include "race_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "moddata/files/number_parse.h"
#include "race_stats.h"
#include "vehicle_references.h"

namespace moddata {
namespace {

constexpr std::array<const char*, 3> kMedalNames = {"gold", "silver", "bronze"};
constexpr std::array<const char*, 4> kColumnNames = {"X", "Y", "Z", "car id"};
// The summary names this many problems, then "…".
constexpr std::size_t kNamedInSummary = 4;

std::string TimeText(const ThresholdTime& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", time.minutes, time.seconds);
  return text;
}

// Total seconds let two times compare as one number: 1:30 is 90.
int SecondsOf(const ThresholdTime& time) {
  return time.minutes * 60 + time.seconds;
}

std::string RowName(int row) {
  return row == 0 ? "the start" : "row " + std::to_string(row);
}

bool IsVehicle(std::int32_t id) {
  return std::any_of(kVehicleReferences.begin(), kVehicleReferences.end(),
                     [id](const VehicleReference& vehicle) { return vehicle.id == id; });
}

// The texts of one point, as far as they are numbers; a text that is not is
// a finding of its own.
class PointReader {
 public:
  // Keeps a reference to the caller's vector, which must outlive the reader; this is also how the
  // const methods can add findings.
  explicit PointReader(std::vector<RaceFinding>& findings) : findings_(findings) {}

  // A text that does not parse gives a finding and an empty result, so the checks that need the
  // number are skipped for it.
  std::optional<float> Real(const std::string& text, int row, int column) const {
    try {
      return ParseRealNumber(text);
    } catch (const ModError& error) {
      findings_.push_back({RaceCheck::NoNumber, row, column, column, error.what()});
      return std::nullopt;
    }
  }

  std::optional<std::int32_t> CarId(const std::string& text, int row) const {
    try {
      return ParseCarId(text);
    } catch (const ModError& error) {
      findings_.push_back({RaceCheck::NoNumber, row, 4, 4, error.what()});
      return std::nullopt;
    }
  }

 private:
  std::vector<RaceFinding>& findings_;
};

struct Spot {
  float x;
  float y;
};

void CheckThresholds(const RacePageContent& page, std::vector<RaceFinding>& findings) {
  // Compares neighbours only, gold with silver and then silver with bronze; equal times pass.
  for (std::size_t medal = kGold; medal < kBronze; ++medal) {
    const ThresholdTime& faster = page.thresholds[medal];
    const ThresholdTime& slower = page.thresholds[medal + 1];
    if (SecondsOf(faster) > SecondsOf(slower)) {
      // Finding columns count from 1, so gold against silver marks columns 1 and 2.
      const int column = static_cast<int>(medal) + 1;
      findings.push_back({RaceCheck::ThresholdOrder, kThresholdsFindingRow, column, column + 1,
                          std::string(kMedalNames[medal]) + " " + TimeText(faster) +
                              " is slower than " + kMedalNames[medal + 1] + " " +
                              TimeText(slower)});
    }
  }
}

// A driven point: on the map, and not on the spot of the one before it.
void CheckSpot(int row, std::optional<Spot> spot, std::optional<Spot>& before, int beforeRow,
               const std::optional<WorldArea>& map, std::vector<RaceFinding>& findings) {
  if (spot && map && !map->Holds(spot->x, spot->y)) {
    findings.push_back({RaceCheck::OffMap, row, 1, 2, "off the map picture"});
  }
  // Compares the floats exactly, so points merely close together pass, and Z plays no part.
  if (spot && before && spot->x == before->x && spot->y == before->y) {
    findings.push_back(
        {RaceCheck::SameSpot, row, 1, 2, "on the same spot as " + RowName(beforeRow)});
  }
  // Stored even when empty: after a point without a readable place, the next one is compared with
  // nothing rather than with an older point that beforeRow does not name.
  before = spot;
}

}  // namespace

// The search begins at row 3, so an X of 0 in row 1 or 2 does not count as the ending and the
// finish is never before row 2. An X that is not a number is passed over.
std::optional<int> EndingRow(const RacePageContent& page) {
  for (int row = 3; row <= kCheckpointsPerRace; ++row) {
    const std::optional<float> x =
        RealNumberOf(page.checkpoints[static_cast<std::size_t>(row - 1)].x);
    if (x && *x == 0) return row;
  }
  return std::nullopt;
}

// One text that is not a number makes the page not blank, so CheckRace still gets to report it.
bool IsBlankRace(const RacePageContent& page) {
  const auto zero = [](const std::string& text) {
    const std::optional<float> number = RealNumberOf(text);
    return number && *number == 0;
  };
  return std::all_of(page.start.begin(), page.start.end(), zero) &&
         std::all_of(page.checkpoints.begin(), page.checkpoints.end(),
                     [&](const CheckpointCells& cells) {
                       return zero(cells.x) && zero(cells.y) && zero(cells.z) && zero(cells.carId);
                     });
}

std::vector<RaceFinding> CheckRace(const RacePageContent& page,
                                   const std::optional<WorldArea>& map) {
  std::vector<RaceFinding> findings;
  // Without this return, an all-zero page would be reported for points on the same spot and for Z
  // 0 in its first two rows.
  if (IsBlankRace(page)) return findings;
  CheckThresholds(page, findings);
  const PointReader read(findings);
  const auto spotOf = [](std::optional<float> x, std::optional<float> y) {
    return x && y ? std::optional<Spot>({*x, *y}) : std::nullopt;
  };

  std::optional<Spot> before;
  const std::optional<Spot> start =
      spotOf(read.Real(page.start[0], 0, 1), read.Real(page.start[1], 0, 2));
  // Read only for the finding that a bad text leaves; a start height of 0 is not reported.
  read.Real(page.start[2], 0, 3);
  CheckSpot(0, start, before, 0, map, findings);

  const std::optional<int> ending = EndingRow(page);
  // With X = 0 in row 8 the finish is row 7; with no ending row, all rows are driven.
  const int finish = ending ? *ending - 1 : kCheckpointsPerRace;
  int firstAfter = 0;  // the rows holding points after the finish
  int lastAfter = 0;
  for (int row = 1; row <= kCheckpointsPerRace; ++row) {
    const CheckpointCells& cells = page.checkpoints[static_cast<std::size_t>(row - 1)];
    // The texts are read in rows after the finish too, so one that is not a number is reported
    // wherever it stands.
    const std::optional<float> x = read.Real(cells.x, row, 1);
    const std::optional<float> y = read.Real(cells.y, row, 2);
    const std::optional<float> z = read.Real(cells.z, row, 3);
    const std::optional<std::int32_t> car = read.CarId(cells.carId, row);
    // A row can lie past the finish only when there is an ending row, which is why the other
    // branch may dereference ending.
    if (row <= finish) {
      if (car && !IsVehicle(*car)) {
        findings.push_back(
            {RaceCheck::NoVehicle, row, 4, 4, std::to_string(*car) + " is no vehicle id"});
      }
      CheckSpot(row, spotOf(x, y), before, row - 1, map, findings);
      if (z && *z == 0) {
        findings.push_back({RaceCheck::ZeroZ, row, 3, 3, "Z is 0: the point has no height yet"});
      }
    } else if (row > *ending && ((x && *x != 0) || (y && *y != 0))) {
      findings.push_back(
          {RaceCheck::AfterFinish, row, 1, 4,
           "after the finish: row " + std::to_string(*ending) + " has X = 0 and ends the race"});
      lastAfter = row;
      // Zero rows in between do not split the range: points in rows 10 and 12 are reported as
      // "rows 10 to 12".
      firstAfter = firstAfter ? firstAfter : row;
    }
  }
  if (firstAfter) {
    // Known only after the loop, so it is added behind the rows it explains; the sort then moves
    // it ahead of them, as its row is lower.
    findings.push_back({RaceCheck::EndsRace, *ending, 1, 1,
                        "X = 0 ends the race here: " +
                            (firstAfter == lastAfter ? "row " + std::to_string(firstAfter)
                                                     : "rows " + std::to_string(firstAfter) +
                                                           " to " + std::to_string(lastAfter)) +
                            " after it are never driven"});
  }
  // In page order: the thresholds, the start, then row by row.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const RaceFinding& a, const RaceFinding& b) { return a.row < b.row; });
  return findings;
}

// Rows after the finish follow from the one EndsRace finding, so counting them as well would
// report the same problem again.
bool IsProblem(const RaceFinding& finding) {
  return finding.check != RaceCheck::AfterFinish;
}

std::string FindingsSummary(const std::vector<RaceFinding>& findings) {
  std::vector<std::string> named;
  for (const RaceFinding& finding : findings) {
    const std::string where = finding.row == kThresholdsFindingRow ? "thresholds"
                              : finding.row == 0                   ? "start"
                                                 : "row " + std::to_string(finding.row);
    switch (finding.check) {
      case RaceCheck::NoNumber:
      case RaceCheck::NoVehicle:
      case RaceCheck::ZeroZ:
        // For these three checks first is the column at fault, counted from 1: a Z of 0 in row 5
        // gives "row 5 Z".
        named.push_back(where + " " + kColumnNames[static_cast<std::size_t>(finding.first - 1)]);
        break;
      case RaceCheck::EndsRace:
        named.push_back(where + " ends the race");
        break;
      // Adds no name, which keeps the count below in step with IsProblem.
      case RaceCheck::AfterFinish:
        break;
      case RaceCheck::OffMap:
        named.push_back(where + " off the map");
        break;
      case RaceCheck::SameSpot:
        named.push_back(where + " on the point before");
        break;
      case RaceCheck::ThresholdOrder:
        named.push_back(where);
        break;
    }
  }
  if (named.empty()) return {};
  // The count covers all named problems though only the first four are written out: six read "6
  // problems: ", four names and ", …".
  std::string line =
      std::to_string(named.size()) + (named.size() == 1 ? " problem: " : " problems: ");
  for (std::size_t i = 0; i < std::min(named.size(), kNamedInSummary); ++i) {
    line += (i == 0 ? "" : ", ") + named[i];
  }
  if (named.size() > kNamedInSummary) line += ", …";
  return line;
}

}  // namespace moddata
