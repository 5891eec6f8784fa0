// A race file the user picked for import: any bytes, read as JSON and as CSV.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/races/race_exchange.h"
#include "scratch_folder.h"

namespace {

using moddata::ExchangeProblem;
using moddata::RaceValues;

// Every value as its bits, so -0 and NaN payloads compare too.
std::vector<std::uint32_t> Bits(const RaceValues& values) {
  std::vector<std::uint32_t> bits;
  for (const std::int32_t threshold : values.thresholds) {
    bits.push_back(std::bit_cast<std::uint32_t>(threshold));
  }
  for (const float axis : values.start) bits.push_back(std::bit_cast<std::uint32_t>(axis));
  for (const moddata::CheckpointValues& c : values.checkpoints) {
    for (const float axis : {c.x, c.y, c.z}) bits.push_back(std::bit_cast<std::uint32_t>(axis));
    bits.push_back(std::bit_cast<std::uint32_t>(c.car));
  }
  return bits;
}

// Distinct values everywhere, some of them no decimal can hold, so a value
// stored in the wrong place or changed on the way shows.
RaceValues PatternRace(std::uint32_t seed) {
  RaceValues race;
  std::uint32_t bits = seed;
  const auto next = [&bits] { return bits = bits * 1664525u + 1013904223u; };
  for (std::int32_t& threshold : race.thresholds) threshold = std::bit_cast<std::int32_t>(next());
  for (float& axis : race.start) axis = std::bit_cast<float>(next());
  for (moddata::CheckpointValues& c : race.checkpoints) {
    c = {std::bit_cast<float>(next()), std::bit_cast<float>(next()),
         std::bit_cast<float>(next() | 0x7F800000u), std::bit_cast<std::int32_t>(next())};
  }
  return race;
}

using moddata::RaceIdentity;
using Reader = std::vector<ExchangeProblem> (*)(std::string_view, RaceValues&,
                                                std::optional<RaceIdentity>*);
using Writer = std::string (*)(const RaceValues&, const RaceIdentity*);

void CheckFormat(std::string_view text, Reader read, Writer write) {
  static const RaceValues kStored = PatternRace(1);
  static const RaceValues kOther = PatternRace(2);

  RaceValues values = kStored;
  std::optional<RaceIdentity> identity;
  const std::vector<ExchangeProblem> problems = read(text, values, &identity);
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const ExchangeProblem& problem : problems) {
    if (problem.line < 0 || problem.line > lines) {
      fuzzing::Fail("a problem names a line the file does not have");
    }
    if (problem.what.empty()) fuzzing::Fail("a problem without words");
  }
  if (problems.size() == 1 && problems[0].what.starts_with("not valid JSON") &&
      Bits(values) != Bits(kStored)) {
    fuzzing::Fail("text that is not JSON changed a value");
  }

  // Whatever was read is written, and reads back whole, bit for bit, into a race
  // of other values, and is written again alike; the race it names too.
  const RaceIdentity* said = identity ? &*identity : nullptr;
  const std::string written = write(values, said);
  RaceValues again = kOther;
  std::optional<RaceIdentity> saidAgain;
  if (!read(written, again, &saidAgain).empty()) {
    fuzzing::Fail("a written race does not read back whole");
  }
  if (Bits(again) != Bits(values)) fuzzing::Fail("a written race reads back changed");
  if (saidAgain != identity) fuzzing::Fail("the race a file names reads back changed");
  if (write(again, saidAgain ? &*saidAgain : nullptr) != written) {
    fuzzing::Fail("a race read back is written differently");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFormat(text, moddata::ReadRaceJson, moddata::RaceJson);
  CheckFormat(text, moddata::ReadRaceCsv, moddata::RaceCsv);
  return 0;
}
