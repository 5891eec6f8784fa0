#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QStringList>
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
  QStringList list{QStringLiteral("vantorra-panel")};
  for (const char* argument : arguments) list.append(QString::fromUtf8(argument));
  std::ostringstream out, err;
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
  const std::string qt = qVersion();
  EXPECT_TRUE(version.out.starts_with("vantorra-panel 1.")) << version.out;
  EXPECT_NE(version.out.find(" (Qt " + qt + ", libjpeg-turbo 2."), std::string::npos)
      << version.out;
  EXPECT_TRUE(version.out.ends_with(")\n")) << version.out;
}

TEST(PanelCommandLine, WrongUsageShowsTheUsageAndEndsWithTwo) {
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
    EXPECT_EQ(parsed.out, "") << arguments.front();
    EXPECT_TRUE(parsed.err.starts_with("vantorra-panel: ")) << parsed.err;
    EXPECT_NE(parsed.err.find("Usage: vantorra-panel [options]"), std::string::npos) << parsed.err;
  }
  EXPECT_TRUE(Parse({"--bogus"}).err.starts_with("vantorra-panel: Unknown option 'bogus'."));
}

}  // namespace
