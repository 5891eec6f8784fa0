/*
 * Tests the panel's command line in two stages: ParsePanelArguments, which turns arguments into
 * options or an exit code, and RefuseMissingGameFolder, which checks the chosen folder on the
 * disk. Parse runs the first stage with string streams in place of the standard ones, so the tests
 * can compare what is printed as well as what is decided. The second stage is called directly,
 * with options filled in by hand.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
  app::PanelOptions options;
  std::string out;
  std::string err;
};

Parsed Parse(const std::vector<const char*>& arguments) {
  // The list begins with the program's name, as argv does; the arguments under test follow it.
  QStringList list{QStringLiteral("vantorra-panel")};
  for (const char* argument : arguments) list.append(QString::fromUtf8(argument));
  std::ostringstream out, err;
  // The texts start empty and are copied from the streams only once parsing has written to them.
  Parsed parsed{app::ParsePanelArguments(list, out, err), {}, {}};
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(PanelCommandLine, WithoutOptionsThePanelRunsInTheCurrentDirectory) {
  const Parsed parsed = Parse({});
  EXPECT_FALSE(parsed.options.exitCode);
  EXPECT_FALSE(parsed.options.gameFolder);
  EXPECT_FALSE(parsed.options.chooseGameFolder);
  EXPECT_EQ(parsed.out + parsed.err, "");
}

TEST(PanelCommandLine, TakesAGameFolderOrAChoice) {
  const Parsed given = Parse({"--game-folder", "some/where"});
  EXPECT_FALSE(given.options.exitCode);
  // The path is kept as given, still relative; parsing accepts it without such a folder having to
  // exist.
  EXPECT_EQ(given.options.gameFolder, std::filesystem::path("some/where"));
  const Parsed chosen = Parse({"--choose-game-folder"});
  EXPECT_FALSE(chosen.options.exitCode);
  EXPECT_TRUE(chosen.options.chooseGameFolder);
  // A folder alone, as a file manager passes it, is --game-folder FOLDER; with
  // --choose-game-folder (the desktop entry's %f) it opens without the picker.
  for (const auto& arguments : std::vector<std::vector<const char*>>{
           {"some/where"}, {"--choose-game-folder", "some/where"}}) {
    const Parsed folder = Parse(arguments);
    EXPECT_FALSE(folder.options.exitCode);
    EXPECT_EQ(folder.options.gameFolder, given.options.gameFolder);
    EXPECT_FALSE(folder.options.chooseGameFolder);
  }
}

TEST(PanelCommandLine, HelpAndVersionPrintAndEnd) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.options.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: vantorra-panel [options] [FOLDER]\n")) << help.out;
  EXPECT_NE(help.out.find("--choose-game-folder"), std::string::npos);

  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.options.exitCode, 0);
  // The version of Qt running, asked for at run time, so the test holds with whichever Qt is
  // installed.
  const std::string qt = qVersion();
  EXPECT_TRUE(version.out.starts_with("vantorra-panel 1.")) << version.out;
  EXPECT_NE(version.out.find(" (Qt " + qt + ", libjpeg-turbo 2."), std::string::npos)
      << version.out;
  EXPECT_TRUE(version.out.ends_with(")\n")) << version.out;
}

// A folder given that is not there ends the program with a line, before any
// window; the current directory, or a folder to choose, is never refused here.
TEST(PanelCommandLine, AGameFolderGivenThatDoesNotExistEndsWithOne) {
  const std::filesystem::path here = std::filesystem::temp_directory_path();
  const std::filesystem::path missing = here / "vantorra-no-such-folder";
  const std::filesystem::path file = here / "vantorra-a-file-not-a-folder";
  // Something left under this name would make the first case fail, so it is cleared away before
  // the check.
  std::filesystem::remove_all(missing);
  { std::ofstream(file) << "x"; }
  // An exit code of nullopt means the panel may go on. The second case is a path that exists but
  // is a plain file, which gets its own message; the last has no folder to check at all.
  const struct {
    std::optional<std::filesystem::path> folder;
    std::optional<int> exitCode;
    std::string err;
  } cases[] = {
      {missing, 1, "vantorra-panel: the game folder '" + missing.string() + "' does not exist\n"},
      {file, 1, "vantorra-panel: the game folder '" + file.string() + "' is not a folder\n"},
      {here, std::nullopt, ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    app::PanelOptions options;
    options.gameFolder = c.folder;
    std::ostringstream err;
    EXPECT_EQ(app::RefuseMissingGameFolder(options, err), c.exitCode);
    EXPECT_EQ(err.str(), c.err);
  }
  std::filesystem::remove(file);
}

TEST(PanelCommandLine, WrongUsageShowsTheUsageAndEndsWithTwo) {
  // In order: an unknown option, an option without its value, two folders, a folder given both by
  // option and alone, and a folder option together with the picker. The last differs from a bare
  // folder beside --choose-game-folder, which is accepted.
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"--game-folder"},
      {"a-folder", "another"},
      {"--game-folder", "x", "a-folder"},
      {"--game-folder", "x", "--choose-game-folder"},
  };
  for (const auto& arguments : cases) {
    const Parsed parsed = Parse(arguments);
    EXPECT_EQ(parsed.options.exitCode, 2) << arguments.front();
    // The usage shown for a mistake goes to the error stream, unlike the one --help prints, so
    // output piped elsewhere stays empty.
    EXPECT_EQ(parsed.out, "") << arguments.front();
    EXPECT_TRUE(parsed.err.starts_with("vantorra-panel: ")) << parsed.err;
    EXPECT_NE(parsed.err.find("Usage: vantorra-panel [options]"), std::string::npos) << parsed.err;
  }
  // The complaint comes first, before the usage, and names the option without its dashes.
  EXPECT_TRUE(Parse({"--bogus"}).err.starts_with("vantorra-panel: Unknown option 'bogus'."));
}

}  // namespace
