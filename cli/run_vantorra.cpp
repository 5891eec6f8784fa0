#include <QCommandLineParser>
#include <array>
#include <filesystem>
#include <string>

#include "argument_bytes.h"
#include "command.h"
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
        "import", "north|south RACE|all FILE|DIR [--format text|json|csv] [--partial] [--dry-run]",
        "read races from text, JSON or CSV and save them", 3, 3, false, ImportOptions, RunImport},
    Command{"plot", "north|south RACE -o FILE.png [--size PIXELS]",
            "draw a race's route over the map picture", 2, 2, false, PlotOptions, RunPlot},
    Command{"check", "", "look for faults in every mod file", 0, 0, true, NoOptions, RunCheck},
    Command{"snapshots", "", "list the copies kept before each change", 0, 0, true, NoOptions,
            RunSnapshots},
    Command{"restore", "ID", "put back every file of a snapshot", 1, 1, false, NoOptions,
            RunRestore},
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
     << "  --json             print data as JSON (status, races, check, snapshots)\n"
     << "  -h, --help         this text, or a command's own\n"
     << "  --version          the version of vantorra, Qt and libjpeg-turbo\n\n"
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

int RunCommand(const Command& command, const QStringList& arguments, std::ostream& out,
               std::ostream& err) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  const QCommandLineOption gameFolder(QStringLiteral("game-folder"),
                                      QStringLiteral("The game folder (default: here)."),
                                      QStringLiteral("DIR"));
  const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print data as JSON."));
  parser.addOption(help);
  parser.addOption(gameFolder);
  if (command.printsData) parser.addOption(json);
  for (const QCommandLineOption& option : command.options()) parser.addOption(option);

  if (!parser.parse(arguments)) throw UsageError(parser.errorText().toStdString());
  if (parser.isSet(help)) {
    PrintCommandUsage(out, command, parser);
    return 0;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() < command.fewestPositional || positional.size() > command.mostPositional) {
    throw UsageError("usage: " + std::string(kProgram) + " " + std::string(command.name) +
                     (command.arguments.empty() ? "" : " " + std::string(command.arguments)));
  }
  const std::filesystem::path folder = parser.isSet(gameFolder)
                                           ? PathArgument(parser.value(gameFolder))
                                           : std::filesystem::current_path();
  const Invocation call{parser, positional, folder, command.printsData && parser.isSet(json),
                        out,    err};
  return command.run(call);
}

}  // namespace

int RunVantorra(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  const QString name = arguments.value(1);
  if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
      name == QLatin1String("help")) {
    PrintUsage(out);
    return 0;
  }
  if (name == QLatin1String("--version")) {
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
    QStringList rest = arguments.mid(2);
    rest.prepend(arguments.value(0));
    return RunCommand(*command, rest, out, err);
  } catch (const CommandFailure& failure) {
    err << kProgram << ": " << failure.what() << "\n";
    if (failure.exitCode() == kWrongUsage) {
      err << "Try '" << kProgram << " " << command->name << " --help'.\n";
    }
    return failure.exitCode();
  } catch (const std::exception& error) {
    // A file that cannot be read or written beyond what the mod's rules report.
    err << kProgram << ": " << error.what() << "\n";
    return kProblemFound;
  }
}

}  // namespace cli
