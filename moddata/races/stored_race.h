#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "race_page_content.h"
#include "race_set.h"
#include "race_values.h"

namespace moddata {

// A race as the panel last read or wrote it: its values as stored, the texts
// the page showed them as, and its names file line (the file's bytes; none
// when the file has no line for it).
struct StoredRace {
  RaceValues values;
  RacePageContent page;
  std::optional<std::string> name;
};

// Race k of a set's tables with its name line, shown as the page shows a race.
StoredRace StoredRaceOf(const RaceSetTables& tables, int raceIndex,
                        std::optional<std::string> name);

// What a Save writes for the page's content. A text the page still shows as it
// showed the stored value keeps that value's exact bytes, so a Save never moves
// what nobody changed (a float rounded through "%.5f", a threshold's part below
// one second); any other text is converted as CollectRace does, and the first
// that is no number throws PageTextError, in Save's order.
RaceValues ValuesToSave(const RacePageContent& content, const StoredRace& stored);

// Whether two stored races hold the same bytes: values bit for bit (a NaN is
// the NaN it was), and the same name line. The page's texts do not count.
bool SameStoredBytes(const StoredRace& a, const StoredRace& b);

// Race k as its files and names file hold it now, read without creating or
// changing anything and without a word to the user; none when one of them is
// not there or cannot be read (held by the game, say): then nobody can tell,
// and a Save writes them as it always has.
std::optional<StoredRace> ReadStoredRace(const std::filesystem::path& gameFolder, RaceSet set,
                                         int raceIndex);

}  // namespace moddata
