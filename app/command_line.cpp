/*
 * Turns the program's arguments into PanelOptions using a parser that needs no application object,
 * so it can run before any window system. ParsePanelArguments writes help, version or usage errors
 * itself and leaves an exit code for the caller to act on; otherwise it records which folder to
 * use. RefuseMissingGameFolder is the second step, taken once no exit code is set: it looks at the
 * disk, which parsing never does.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <string>

#include "version/program_version.h"

namespace app {
namespace {

constexpr std::string_view kProgram = "vantorra-panel";

}  // namespace

PanelOptions ParsePanelArguments(const QStringList& arguments, std::ostream& out,
                                 std::ostream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "The control panel of the Vantorra mission mod. It works on the game folder it is "
      "started in, unless told otherwise."));
  // Qt's own help option would also offer --help-all, for the Qt options only
  // an application object knows.
  const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help."));
  const QCommandLineOption versionOption(
      {QStringLiteral("v"), QStringLiteral("version")},
      QStringLiteral("Show the version of the panel, Qt and libjpeg-turbo."));
  parser.addOption(helpOption);
  parser.addOption(versionOption);
  const QCommandLineOption gameFolder(
      QStringLiteral("game-folder"),
      QStringLiteral("Work in DIR instead of the current directory."), QStringLiteral("DIR"));
  const QCommandLineOption choose(QStringLiteral("choose-game-folder"),
                                  QStringLiteral("Choose the game folder in a folder picker."));
  parser.addOption(gameFolder);
  parser.addOption(choose);
  // As file managers and desktop entries pass it; with --choose-game-folder
  // (the desktop entry's "%f"), a folder given opens without the picker.
  parser.addPositionalArgument(QStringLiteral("FOLDER"),
                               QStringLiteral("The game folder, as --game-folder FOLDER."),
                               QStringLiteral("[FOLDER]"));

  PanelOptions options;
  // QCommandLineParser's own help and version would need an application object
  // and end the process; these print the same and return.
  const auto usage = [&] {
    // With no application object, helpText() prints this placeholder where the program's name
    // belongs.
    return parser.helpText().replace(QStringLiteral("<executable_name>"),
                                     QString::fromLatin1(kProgram.data(), kProgram.size()));
  };
  // The order of the branches decides which answer wins: an unknown option beside --help is still
  // a usage error with 2, and --help beats --version.
  if (!parser.parse(arguments)) {
    err << kProgram << ": " << parser.errorText().toStdString() << "\n\n" << usage().toStdString();
    options.exitCode = 2;
  } else if (parser.isSet(helpOption)) {
    out << usage().toStdString();
    options.exitCode = 0;
  } else if (parser.isSet(versionOption)) {
    out << version::VersionLine(kProgram) << "\n";
    options.exitCode = 0;
  } else if (const QStringList folders = parser.positionalArguments();
             folders.size() > 1 || (parser.isSet(gameFolder) && !folders.isEmpty()) ||
             (parser.isSet(gameFolder) && parser.isSet(choose))) {
    // Reached by two folders ("A B"), by "--game-folder A B", and by --game-folder together with
    // --choose-game-folder.
    err << kProgram
        << ": give the game folder once: FOLDER, --game-folder FOLDER or --choose-game-folder\n\n"
        << usage().toStdString();
    options.exitCode = 2;
  } else if (!folders.isEmpty()) {
    // chooseGameFolder stays false here even when --choose-game-folder was given.
    options.gameFolder = folders.front().toStdString();
  } else {
    // value() gives the last DIR when the option is repeated, so "--game-folder A --game-folder B"
    // works in B.
    if (parser.isSet(gameFolder)) options.gameFolder = parser.value(gameFolder).toStdString();
    options.chooseGameFolder = parser.isSet(choose);
  }
  return options;
}

std::optional<int> RefuseMissingGameFolder(const PanelOptions& options, std::ostream& err) {
  if (!options.gameFolder) return std::nullopt;
  std::error_code ec;
  // The overload with an error code reports a missing path through the status instead of throwing.
  // Links are followed, so a link to a folder passes and a dangling one does not exist.
  const std::filesystem::file_status status = std::filesystem::status(*options.gameFolder, ec);
  const char* refusal = !std::filesystem::exists(status)         ? "does not exist"
                        : !std::filesystem::is_directory(status) ? "is not a folder"
                                                                 : nullptr;
  if (refusal == nullptr) return std::nullopt;
  err << kProgram << ": the game folder '" << options.gameFolder->string() << "' " << refusal
      << "\n";
  return 1;
}

}  // namespace app
