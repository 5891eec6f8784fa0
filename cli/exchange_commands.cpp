#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "argument_bytes.h"
#include "command.h"
#include "game_access.h"
#include "moddata/files/errors.h"
#include "moddata/files/windows1252.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_exchange.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_text.h"
#include "moddata/races/race_values.h"
#include "moddata/store/command_files.h"
#include "moddata/store/put_back.h"
#include "output.h"

namespace cli {
namespace {

using moddata::RaceSet;

enum class Format { Text, Json, Csv };

constexpr std::size_t kProblemsShownPerFile = 50;
// The most a race file brought in may hold. Save's text is under 9 KB (102
// lines of bounded length), JSON and CSV as export writes them about 10 KB. A
// hundred times that leaves room for any layout another tool gives them, keeps
// what the JSON reader builds of the largest file near 60 MB, and refuses a
// file picked by mistake before it is read. `import all` holds 50 at most.
constexpr std::size_t kLargestRaceFileMiB = 1;

const QCommandLineOption kOutput(
    {QStringLiteral("o"), QStringLiteral("output")},
    QStringLiteral("Write to FILE (- for standard output), or into DIR "
                   "for all races."),
    QStringLiteral("FILE|DIR"));
const QCommandLineOption kFormat(QStringLiteral("format"),
                                 QStringLiteral("text (what Save writes), json or csv; by default "
                                                "the file's extension, else text."),
                                 QStringLiteral("FORMAT"));
const QCommandLineOption kPartial(QStringLiteral("partial"),
                                  QStringLiteral("Save what parses, keeping the stored values "
                                                 "where a line does not."));
const QCommandLineOption kDryRun(QStringLiteral("dry-run"),
                                 QStringLiteral("Only report what does not parse."));
const QCommandLineOption kNames(QStringLiteral("names"),
                                QStringLiteral("Also take each race's name from its JSON or CSV "
                                               "file (kept as stored otherwise)."));

std::string_view Extension(Format format) {
  switch (format) {
    case Format::Json:
      return ".json";
    case Format::Csv:
      return ".csv";
    case Format::Text:
      break;
  }
  return ".txt";
}

// The format --format names, if it is given.
std::optional<Format> FormatAsked(const Invocation& call) {
  if (!call.parser.isSet(kFormat)) return std::nullopt;
  const QString name = call.parser.value(kFormat).toLower();
  if (name == QLatin1String("text")) return Format::Text;
  if (name == QLatin1String("json")) return Format::Json;
  if (name == QLatin1String("csv")) return Format::Csv;
  throw UsageError("'" + name.toStdString() + "' is no format: text, json or csv");
}

// What a file's name says: .json, .csv, else text.
Format FormatOfName(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".json") return Format::Json;
  if (extension == ".csv") return Format::Csv;
  return Format::Text;
}

// --format, else what the file's name says.
Format FormatOf(const Invocation& call, const std::filesystem::path& file) {
  return FormatAsked(call).value_or(FormatOfName(file));
}

// The name of a race in a folder of races: "north-07.json".
std::filesystem::path PackFileName(RaceSet set, int raceIndex, Format format) {
  const int number = raceIndex + 1;
  return std::string(SetWord(set)) + (number < 10 ? "-0" : "-") + std::to_string(number) +
         std::string(Extension(format));
}

std::vector<int> RaceIndexes(std::optional<int> one) {
  if (one) return {*one};
  std::vector<int> all(moddata::kRacesPerSet);
  for (int k = 0; k < moddata::kRacesPerSet; ++k) all[static_cast<std::size_t>(k)] = k;
  return all;
}

// The race's file; JSON and CSV say which race it is.
std::string RaceFileText(const moddata::RaceSetTables& race, int raceIndex, Format format,
                         const moddata::RaceIdentity& identity) {
  switch (format) {
    case Format::Json:
      return moddata::RaceJson(moddata::ValuesOfRace(race, raceIndex), &identity);
    case Format::Csv:
      return moddata::RaceCsv(moddata::ValuesOfRace(race, raceIndex), &identity);
    case Format::Text:
      break;
  }
  return moddata::RaceText(race, raceIndex);
}

// Reads a race file over the stored race. Every row with a problem keeps all of
// its stored values, as --partial promises, not the values its line holds
// before the fault (which Load txt takes).
std::vector<moddata::ExchangeProblem> ReadRaceFile(
    std::string_view text, Format format, moddata::RaceSetTables& race, int raceIndex,
    std::optional<moddata::RaceIdentity>* identity = nullptr) {
  const moddata::RaceValues stored = moddata::ValuesOfRace(race, raceIndex);
  moddata::RaceValues values = stored;
  std::vector<moddata::ExchangeProblem> problems;
  switch (format) {
    case Format::Text:
      problems = moddata::ReadRaceText(text, race, raceIndex);
      values = moddata::ValuesOfRace(race, raceIndex);
      break;
    case Format::Json:
      problems = moddata::ReadRaceJson(text, values, identity);
      break;
    case Format::Csv:
      problems = moddata::ReadRaceCsv(text, values, identity);
      break;
  }
  moddata::KeepStoredRows(problems, stored, values);
  moddata::PutRaceValues(values, race, raceIndex);
  return problems;
}

// What an import is asked to do, from its arguments.
struct ImportRequest {
  RaceSet set;
  std::optional<int> one;  // none for all races
  std::filesystem::path from;
  std::optional<Format> format;  // none: each file's own extension
  bool partial;
  bool dryRun;
  bool names;  // the race names too, from the files that carry them
};

ImportRequest ParseImport(const Invocation& call) {
  const RaceSet set = ParseSet(call.positional[0]);
  const std::optional<int> one = ParseRaceIndexOrAll(call.positional[1]);
  const std::filesystem::path from = PathArgument(call.positional[2]);
  return {.set = set,
          .one = one,
          .from = from,
          .format = FormatAsked(call),
          .partial = call.parser.isSet(kPartial),
          .dryRun = call.parser.isSet(kDryRun),
          .names = call.parser.isSet(kNames)};
}

// One race of an import: the race it goes to, where it comes from, its format,
// the bytes read and the race the file says it holds, if it says.
struct IncomingRace {
  int raceIndex;
  std::filesystem::path file;
  Format format;
  std::string text;
  std::optional<moddata::RaceIdentity> identity;
};

// The race a JSON or CSV file says it holds; none for text, for a file that
// does not say, or one whose saying does not read (a problem the check tells).
std::optional<moddata::RaceIdentity> IdentityOf(std::string_view text, Format format) {
  std::optional<moddata::RaceIdentity> identity;
  moddata::RaceValues scratch;
  if (format == Format::Json) (void)moddata::ReadRaceJson(text, scratch, &identity);
  if (format == Format::Csv) (void)moddata::ReadRaceCsv(text, scratch, &identity);
  return identity;
}

// In a folder of races, each file goes where it says it belongs, else where
// its name says; a file of the other set, or two for one race, end the import.
void PlaceInSet(const ImportRequest& request, std::vector<IncomingRace>& incoming) {
  std::vector<const IncomingRace*> byRace(moddata::kRacesPerSet, nullptr);
  for (IncomingRace& race : incoming) {
    if (race.identity) {
      if (race.identity->set != request.set) {
        throw CommandFailure(race.file.string() + " holds " +
                             std::string(SetWord(race.identity->set)) + " " +
                             std::to_string(race.identity->number) + ", not a " +
                             std::string(SetWord(request.set)) + " race");
      }
      race.raceIndex = race.identity->number - 1;
    }
    const IncomingRace*& other = byRace[static_cast<std::size_t>(race.raceIndex)];
    if (other != nullptr) {
      throw CommandFailure("both " + other->file.string() + " and " + race.file.string() +
                           " hold " + std::string(SetWord(request.set)) + " " +
                           std::to_string(race.raceIndex + 1));
    }
    other = &race;
  }
}

// The file of race k in a folder of races: "north-07" with the extension of
// the format asked for, else whichever of .txt, .json and .csv is there.
std::filesystem::path PackFileIn(const ImportRequest& request, int raceIndex) {
  if (request.format) return request.from / PackFileName(request.set, raceIndex, *request.format);
  std::vector<std::filesystem::path> found;
  for (const Format format : {Format::Text, Format::Json, Format::Csv}) {
    const std::filesystem::path file = request.from / PackFileName(request.set, raceIndex, format);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) found.push_back(file);
  }
  if (found.size() > 1) {
    throw CommandFailure("both " + found[0].string() + " and " + found[1].string() + " hold " +
                         RaceLabel(request.set, raceIndex) +
                         ": keep one, or name the format with --format");
  }
  return found.empty() ? request.from / PackFileName(request.set, raceIndex, Format::Text)
                       : found.front();
}

// Every file whole before anything is checked, created or changed.
std::vector<IncomingRace> ReadIncoming(const ImportRequest& request) {
  std::vector<IncomingRace> incoming;
  for (const int k : RaceIndexes(request.one)) {
    const std::filesystem::path file = request.one ? request.from : PackFileIn(request, k);
    const Format format = request.format.value_or(FormatOfName(file));
    std::string text = ReadUserFile(file, kLargestRaceFileMiB);
    std::optional<moddata::RaceIdentity> identity = IdentityOf(text, format);
    incoming.push_back({k, file, format, std::move(text), std::move(identity)});
  }
  // A single race goes where the command line says.
  if (!request.one) PlaceInSet(request, incoming);
  return incoming;
}

// What does not parse in a race file, read over its stored race.
std::vector<moddata::ExchangeProblem> ProblemsOf(GameAccess& game, const ImportRequest& request,
                                                 const IncomingRace& race) {
  moddata::RaceTables tables = game.LoadRace(request.set, race.raceIndex);
  return ReadRaceFile(race.text, race.format, tables.Of(request.set), race.raceIndex);
}

// "FILE:LINE: what" for each problem, line 0 being the file as a whole (such as
// a part it lacks). A file that is no race file at all would bury the terminal.
void PrintProblems(std::ostream& err, const std::filesystem::path& file,
                   const std::vector<moddata::ExchangeProblem>& problems) {
  const std::size_t shown = std::min(problems.size(), kProblemsShownPerFile);
  for (std::size_t i = 0; i < shown; ++i) {
    err << file.string();
    if (problems[i].line > 0) err << ":" << problems[i].line;
    err << ": " << problems[i].what << "\n";
  }
  if (problems.size() > shown) {
    err << file.string() << ": " << problems.size() - shown << " more problems\n";
  }
}

// Reports what does not parse, file by file as each is checked, so what was
// found before a race that cannot be loaded is still told; returns how many
// problems.
std::size_t CheckIncoming(GameAccess& looking, const ImportRequest& request,
                          const std::vector<IncomingRace>& incoming, std::ostream& err) {
  std::size_t problemCount = 0;
  for (const IncomingRace& race : incoming) {
    const std::vector<moddata::ExchangeProblem> problems = ProblemsOf(looking, request, race);
    PrintProblems(err, race.file, problems);
    problemCount += problems.size();
  }
  return problemCount;
}

// The files a snapshot keeps before the import: what Save changes for each race.
std::vector<std::string> FilesImportChanges(RaceSet set,
                                            const std::vector<IncomingRace>& incoming) {
  std::vector<std::string> changed;
  for (const IncomingRace& race : incoming) {
    for (std::string& path : moddata::FilesSaveChanges(set, race.raceIndex))
      changed.push_back(std::move(path));
  }
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  return changed;
}

// An import that failed part-way (a full disk, a file the game holds): what it
// wrote goes back from its own snapshot, so it changes all of its races or
// none. When a file cannot go back, the message names it and what the fault
// needs before a restore can put it back.
CommandFailure PutBack(const moddata::KeptSnapshot& kept, const moddata::ModFolder& folder,
                       const std::string& failure) {
  try {
    const moddata::PutBackReport report = kept.store.PutBack(kept.lock, folder, kept.id);
    if (report.whole()) {
      return CommandFailure(failure + "; nothing was changed: the files written were put back " +
                            "from snapshot " + kept.id);
    }
    return CommandFailure(
        failure + "; " + moddata::FilesLeftNewText(folder, report.leftNew) +
        (report.leftNew.size() == 1 ? " was" : " were") +
        " left as the import wrote them: " + moddata::RecoveryText(report.leftNew, kept.id));
  } catch (const moddata::SnapshotError& error) {
    return CommandFailure(failure + "; the files written could not be put back (" + error.what() +
                          "): 'vantorra restore " + kept.id + "' puts them back");
  }
}

// The set's names with those the files carry, the others as they are; read
// before any race is written, so a names file that cannot be read changes
// nothing.
moddata::NamesList NamesWithIncoming(const GameAccess& game, RaceSet set,
                                     const std::vector<IncomingRace>& incoming) {
  moddata::NamesList names;
  try {
    names = moddata::ReadNamesFile(game.folder(), moddata::NamesFilePath(set));
  } catch (const moddata::ModError& error) {
    throw CommandFailure(std::string(error.what()) + "; nothing was imported");
  }
  for (const IncomingRace& race : incoming) {
    if (race.identity) {
      moddata::SetNameAt(names, race.raceIndex, moddata::Utf8ToWindows1252(race.identity->name));
    }
  }
  return names;
}

// Race by race, each read afresh without creating a file, so a race the import
// does not reach keeps its files as they are; the start and statistics files
// take only the race's own entries. A race that fails puts back what was
// written.
// Returns the id of the snapshot that keeps the files as they were.
std::string SaveIncoming(const std::filesystem::path& gameFolder, moddata::StoreLock held,
                         GameAccess& looking, const ImportRequest& request,
                         const std::vector<IncomingRace>& incoming) {
  GameAccess game(gameFolder, moddata::FolderUse::Edit);
  moddata::KeptSnapshot kept = game.KeepSnapshot(
      std::move(held), "Import", FilesImportChanges(request.set, incoming),
      request.one ? std::optional<moddata::KeptRace>({request.set, *request.one}) : std::nullopt);
  // Read under the snapshot's lock, so no other writer's names are lost.
  const std::optional<moddata::NamesList> names =
      request.names ? std::optional(NamesWithIncoming(game, request.set, incoming)) : std::nullopt;
  try {
    for (const IncomingRace& race : incoming) {
      moddata::RaceTables tables = looking.LoadRace(request.set, race.raceIndex);
      (void)ReadRaceFile(race.text, race.format, tables.Of(request.set), race.raceIndex);
      moddata::SaveRaceFiles(game.folder(), tables, request.set, race.raceIndex);
      moddata::ExportRaceText(game.folder(), tables, request.set, race.raceIndex);
      game.ThrowIfFailed(RaceLabel(request.set, race.raceIndex));
    }
    if (names) {
      moddata::WriteNamesFile(game.folder(), moddata::NamesFilePath(request.set), *names);
      game.ThrowIfFailed(std::string(SetWord(request.set)) + " race names");
    }
  } catch (const CommandFailure& failure) {
    throw PutBack(kept, game.folder(), failure.what());
  } catch (const moddata::ModError& error) {
    // The names file, which throws where the race files report.
    throw PutBack(kept, game.folder(), error.what());
  }
  return kept.id;
}

// "north 6: imported from bad.txt" for each race, or "would import" for a
// dry run, then how many.
void PrintImported(std::ostream& out, const ImportRequest& request,
                   const std::vector<IncomingRace>& incoming, const std::string& snapshot) {
  const char* done = request.dryRun ? ": would import from " : ": imported from ";
  for (const IncomingRace& race : incoming) {
    out << SetWord(request.set) << " " << race.raceIndex + 1 << done << race.file.string();
    if (race.identity) {
      out << " (" << SetWord(race.identity->set) << " " << race.identity->number << ", \""
          << race.identity->name << "\")";
    }
    out << "\n";
  }
  const std::string races =
      std::to_string(incoming.size()) + (incoming.size() == 1 ? " race" : " races");
  if (request.dryRun) {
    out << races << " would be imported; nothing was changed\n";
  } else {
    out << races << " imported; snapshot " << snapshot << " keeps the files as they were\n";
  }
}

}  // namespace

std::vector<QCommandLineOption> ExportOptions() {
  return {kOutput, kFormat};
}

std::vector<QCommandLineOption> ImportOptions() {
  return {kFormat, kPartial, kDryRun, kNames};
}

int RunExport(const Invocation& call) {
  const RaceSet set = ParseSet(call.positional[0]);
  const std::optional<int> one = ParseRaceIndexOrAll(call.positional[1]);
  const std::filesystem::path output = PathArgument(call.parser.value(kOutput));
  // "-" is standard output, as for most tools; a file of that name is "./-".
  const bool toStandardOutput = output.empty() || output == "-";
  if (!one && output.empty()) throw UsageError("export all needs -o DIR");
  if (!one && toStandardOutput) {
    throw UsageError("export all needs -o DIR, not standard output");
  }
  const Format format = FormatOf(call, one ? output : std::filesystem::path());

  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const std::vector<std::string> names = game.Names(set);
  std::vector<std::string> texts;
  for (const int k : RaceIndexes(one)) {
    const moddata::RaceTables tables = game.LoadRace(set, k);
    const moddata::RaceIdentity identity{set, k + 1, names.at(static_cast<std::size_t>(k))};
    texts.push_back(RaceFileText(tables.Of(set), k, format, identity));
  }
  if (toStandardOutput) {
    call.out << texts.front();
    return 0;
  }
  // Every file is looked at (a pipe or device opened) before the first is
  // written, so one that cannot be written ends the export with none written.
  if (!one) MakeUserFolder(output);
  std::vector<UserFile> files;
  files.reserve(texts.size());
  for (const int k : RaceIndexes(one)) {
    files.emplace_back(one ? output : output / PackFileName(set, k, format));
  }
  for (std::size_t i = 0; i < files.size(); ++i) files[i].Write(texts[i]);
  return 0;
}

int RunImport(const Invocation& call) {
  const ImportRequest request = ParseImport(call);
  // Until the files have been read whole, nothing is created or changed.
  GameAccess looking(call.gameFolder, moddata::FolderUse::LookOnly);
  const std::vector<IncomingRace> incoming = ReadIncoming(request);
  // The folder's turn to write is taken before the races are read over their
  // stored ones, so what the check finds is what the import writes over.
  std::optional<moddata::StoreLock> held;
  if (!request.dryRun) held.emplace(looking.LockStore());
  // Every file is read over its stored race before anything is written, so a
  // refused import changes nothing.
  const std::size_t problemCount = CheckIncoming(looking, request, incoming, call.err);
  if (problemCount > 0 && !request.partial) {
    throw CommandFailure(std::to_string(problemCount) +
                         (problemCount == 1 ? " problem" : " problems") +
                         ", nothing imported (--partial saves what parses)");
  }
  if (request.dryRun) {
    PrintImported(call.out, request, incoming, {});
    return problemCount == 0 ? 0 : kProblemFound;
  }
  PrintImported(call.out, request, incoming,
                SaveIncoming(call.gameFolder, std::move(*held), looking, request, incoming));
  return 0;
}

}  // namespace cli
