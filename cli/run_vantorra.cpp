#include <QCommandLineParser>
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "argument_bytes.h"
#include "command.h"
#include "moddata/files/system_reason.h"
#include "version/program_version.h"

namespace cli {
namespace {

std::vector<QCommandLineOption> NoOptions() {
  return {};
}

constexpr std::array kCommands{
    Command{"status", "", "mission status, packages, cash and pause", 0, 0, true, NoOptions,
            RunStatus},
    Command{"races", "[north|south]",
            "each race: checkpoints used, thresholds, races run, best time, name", 0, 1, true,
            NoOptions, RunRaces},
    Command{"export", "north|south RACE|all [-o FILE|DIR] [--format text|json|csv]",
            "write races as text, JSON or CSV", 2, 2, false, ExportOptions, RunExport},
    Command{
        "import",
        "north|south RACE|all FILE|DIR [--format text|json|csv] [--partial] [--dry-run] [--names]",
        "read races from text, JSON or CSV and save them", 3, 3, false, ImportOptions, RunImport},
    Command{"plot", "north|south RACE -o FILE.png|.jpg|... [--size PIXELS]",
            "draw a race's route over the map picture", 2, 2, false, PlotOptions, RunPlot},
    Command{"check", "", "look for faults in every mod file", 0, 0, true, NoOptions, RunCheck},
    Command{"snapshots", "", "list the copies kept before each change", 0, 0, true, NoOptions,
            RunSnapshots},
    Command{"diff", "ID", "what changed since a snapshot", 1, 1, true, NoOptions, RunDiff},
    Command{"restore", "ID [--dry-run]", "put back every file of a snapshot", 1, 1, false,
            RestoreOptions, RunRestore},
};

constexpr std::string_view kProgram = "vantorra";

void PrintUsage(std::ostream& to) {
  to << "Usage: " << kProgram << " COMMAND [--game-folder DIR] [ARGUMENTS]\n"
     << "The Vantorra mod's files from the command line. Races are numbered 1 to 50.\n\n"
     << "Commands:\n";
  for (const Command& command : kCommands) {
    std::string line = "  " + std::string(command.name);
    line.resize(14, ' ');
    to << line << command.summary << "\n";
  }
  to << "\nOptions of every command:\n"
     << "  --game-folder DIR  the game folder (default: the current directory)\n"
     << "  --json             print data as JSON (status, races, check, snapshots, diff)\n"
     << "  -h, --help         this text, or a command's own (also: help COMMAND)\n"
     << "  -v, --version      the version of vantorra, Qt and libjpeg-turbo\n\n"
     << "Exit codes: 0 done, 1 a problem was found, 2 wrong usage.\n";
}

void PrintCommandUsage(std::ostream& to, const Command& command, const QCommandLineParser& parser) {
  to << "Usage: " << kProgram << " " << command.name;
  if (!command.arguments.empty()) to << " " << command.arguments;
  to << " [--game-folder DIR]" << (command.printsData ? " [--json]" : "") << "\n"
     << command.summary << "\n\n";
  // Qt's own option list, less its first line, which names the program.
  const QString help = parser.helpText();
  to << help.mid(help.indexOf(QLatin1Char('\n')) + 1).trimmed().toStdString() << "\n";
}

const Command* FindCommand(const QString& name) {
  for (const Command& command : kCommands) {
    if (name == QLatin1String(command.name.data(), static_cast<qsizetype>(command.name.size())))
      return &command;
  }
  return nullptr;
}

// The options whose value is the next argument, of every command: an
// argument after one is its value, not the command's name.
QStringList OptionsTakingValues(const QCommandLineOption& gameFolder) {
  QStringList names;
  std::vector<QCommandLineOption> options = {gameFolder};
  for (const Command& command : kCommands) {
    for (const QCommandLineOption& option : command.options()) options.push_back(option);
  }
  for (const QCommandLineOption& option : options) {
    if (option.valueName().isEmpty()) continue;
    for (const QString& name : option.names()) {
      names << QStringLiteral("-") + name << QStringLiteral("--") + name;
    }
  }
  return names;
}

bool IsNegativeNumber(const QString& argument) {
  bool isNumber = false;
  return argument.startsWith(QLatin1Char('-')) && argument.size() > 1 &&
         (argument.toLongLong(&isNumber), isNumber);
}

// A negative number is an argument, not an option ("export north -1" names a
// race, which is then refused for what it is); the parser would take "-1" for
// an option "1", so such an argument is marked until the parse is done.
const QChar kMarkedArgument(0xE000);

QStringList MarkNegativeNumbers(QStringList arguments, const QStringList& takingValues) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const bool isValue = takingValues.contains(arguments[i - 1]);
    if (IsNegativeNumber(arguments[i]) && !isValue) arguments[i].prepend(kMarkedArgument);
  }
  return arguments;
}

QString Unmarked(QString argument) {
  if (argument.startsWith(kMarkedArgument)) argument.remove(0, 1);
  return argument;
}

// The game folder given, which must be a folder that exists.
std::filesystem::path GameFolderOf(const QString& argument) {
  const std::filesystem::path folder = PathArgument(argument);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (!std::filesystem::exists(status)) {
    throw CommandFailure("the game folder '" + folder.string() + "' does not exist");
  }
  if (!std::filesystem::is_directory(status)) {
    throw CommandFailure("the game folder '" + folder.string() + "' is not a folder");
  }
  return folder;
}

int RunCommand(const Command& command, const QStringList& arguments,
               const QCommandLineOption& gameFolder, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print data as JSON."));
  // Every command takes it, as the general help says.
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version of vantorra."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(gameFolder);
  if (command.printsData) parser.addOption(json);
  for (const QCommandLineOption& option : command.options()) parser.addOption(option);

  if (!parser.parse(MarkNegativeNumbers(arguments, OptionsTakingValues(gameFolder)))) {
    throw UsageError(parser.errorText().toStdString());
  }
  if (parser.isSet(help)) {
    PrintCommandUsage(out, command, parser);
    return 0;
  }
  if (parser.isSet(version)) {
    out << version::VersionLine(kProgram) << "\n";
    return 0;
  }
  QStringList positional;
  for (const QString& argument : parser.positionalArguments()) positional << Unmarked(argument);
  if (positional.size() < command.fewestPositional || positional.size() > command.mostPositional) {
    throw UsageError("usage: " + std::string(kProgram) + " " + std::string(command.name) +
                     (command.arguments.empty() ? "" : " " + std::string(command.arguments)));
  }
  const std::filesystem::path folder = parser.isSet(gameFolder)
                                           ? GameFolderOf(parser.value(gameFolder))
                                           : std::filesystem::current_path();
  const Invocation call{parser, positional, folder, command.printsData && parser.isSet(json),
                        out,    err};
  return command.run(call);
}

// Where the command's name is: the first argument that is neither an option
// nor an option's value, so options may come before it as well as after.
qsizetype CommandPosition(const QStringList& arguments, const QStringList& takingValues) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) return i;
    if (takingValues.contains(argument)) ++i;  // its value follows
  }
  return -1;
}

bool Asks(const QStringList& arguments, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const char* name) { return arguments.contains(QLatin1String(name)); });
}

}  // namespace

int RunVantorra(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  const QCommandLineOption gameFolder(QStringLiteral("game-folder"),
                                      QStringLiteral("The game folder (default: here)."),
                                      QStringLiteral("DIR"));
  const qsizetype at = CommandPosition(arguments, OptionsTakingValues(gameFolder));
  const QString name = at < 0 ? QString() : arguments[at];
  if (name == QLatin1String("help") && at + 1 < arguments.size()) {
    // help COMMAND: the command's own help, as COMMAND --help.
    return RunVantorra({arguments[0], arguments[at + 1], QStringLiteral("--help")}, out, err);
  }
  if (name == QLatin1String("help") || (at < 0 && Asks(arguments, {"--help", "-h"}))) {
    PrintUsage(out);
    return 0;
  }
  if (at < 0 && Asks(arguments, {"--version", "-v"})) {
    out << version::VersionLine(kProgram) << "\n";
    return 0;
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    if (!name.isEmpty()) err << kProgram << ": unknown command '" << ArgumentBytes(name) << "'\n";
    PrintUsage(err);
    return kWrongUsage;
  }
  try {
    QStringList rest = arguments;
    rest.removeAt(at);
    return RunCommand(*command, rest, gameFolder, out, err);
  } catch (const CommandFailure& failure) {
    err << kProgram << ": " << failure.what() << "\n";
    if (failure.exitCode() == kWrongUsage) {
      err << "Try '" << kProgram << " " << command->name << " --help'.\n";
    }
    return failure.exitCode();
  } catch (const std::filesystem::filesystem_error& error) {
    // Worded as the tool's own messages: the file and the system's reason.
    err << kProgram << ": cannot use '" << error.path1().string()
        << "': " << moddata::SystemReason(error.code().value()) << "\n";
    return kProblemFound;
  } catch (const std::exception& error) {
    // A file that cannot be read or written beyond what the mod's rules report.
    err << kProgram << ": " << error.what() << "\n";
    return kProblemFound;
  }
}

}  // namespace cli
