#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit codes, as command-line tools use them.
inline constexpr int kProblemFound = 1;
inline constexpr int kWrongUsage = 2;

// What ends a command early: the message goes to stderr after the program's
// name, the code becomes the exit code.
class CommandFailure : public std::runtime_error {
 public:
  explicit CommandFailure(const std::string& message, int exitCode = kProblemFound)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

class UsageError : public CommandFailure {
 public:
  explicit UsageError(const std::string& message) : CommandFailure(message, kWrongUsage) {}
};

// One run of a command: its parsed arguments and where it writes.
struct Invocation {
  const QCommandLineParser& parser;
  QStringList positional;
  std::filesystem::path gameFolder;
  bool json = false;
  std::ostream& out;
  std::ostream& err;
};

struct Command {
  std::string_view name;
  std::string_view arguments;  // after the name, as the usage shows them
  std::string_view summary;
  qsizetype fewestPositional;
  qsizetype mostPositional;
  bool printsData;  // takes --json
  std::vector<QCommandLineOption> (*options)();
  int (*run)(const Invocation&);
};

// The commands one by one, each in a file of its own.
int RunStatus(const Invocation& call);
int RunRaces(const Invocation& call);
int RunExport(const Invocation& call);
int RunImport(const Invocation& call);
int RunPlot(const Invocation& call);
int RunCheck(const Invocation& call);
int RunSnapshots(const Invocation& call);
int RunRestore(const Invocation& call);
int RunDiff(const Invocation& call);
std::vector<QCommandLineOption> ExportOptions();
std::vector<QCommandLineOption> ImportOptions();
std::vector<QCommandLineOption> PlotOptions();
std::vector<QCommandLineOption> RestoreOptions();

// The whole program: `arguments` as main() gets them, the program's name first.
// Returns the exit code.
int RunVantorra(const QStringList& arguments, std::ostream& out, std::ostream& err);

}  // namespace cli
