/*
 * Starts the panel on folders that are whole, spoiled or without the mod, and checks which boxes
 * come up, whether a window follows, and what its pages first show. A test fills the game folder
 * of a Panel, changes or spoils files, and only then starts it, since start-up reads that folder.
 * Tests of faults use TryStart() and compare the whole list in dialogs.shown, so a missing, extra
 * or misordered box fails; tests of the window's content use Start(). The map picture is decoded
 * while other steps run, and holdMapDecode lets a test watch or hold that decode.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "fake_dialogs.h"
#include "game_folder.h"
#include "map_picture.h"
#include "panel_fixture.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::GameFolder;
using testing_support::Panel;
using testing_support::Words;

// A mod installation: the mission save, both names files and a map picture.
void Install(const GameFolder& game, std::int32_t status = 2, std::int32_t packages = 100) {
  // Nine words of four bytes, 36 in all: the status at byte 0 and the packages at byte 32. The
  // resize below fills the rest up to 124 bytes with zeros.
  std::string save = Words({status, 0, 0, 0, 0, 0, 0, 0, packages});
  save.resize(124, '\0');
  game.Write("VTOR\\VTRSAVE.SAV", save);
  game.Write("VTRACE\\N_Names.ans", "Doherty Dash\r\nCalton Climb\r\n");
  game.Write("VTRACE\\S_Names.ans", "Grove Getaway\r\nGanton Gallop\r\n");
  testing_support::WriteMapPicture(game);
}

// A fault in the installed folder that ends start-up with the standard error box.
struct StartUpFault {
  const char* what;
  // Runs after Install() and before the start, so it works on a whole mod and breaks just what the
  // case names.
  std::function<void(const GameFolder&)> spoil;
  // A function rather than a text, because a message may quote a path in the panel's own folder,
  // which is known only once the panel exists.
  std::function<QString(const GameFolder&)> message;
};

void ExpectStartUpEndsInTheErrorBox(const StartUpFault& fault) {
  SCOPED_TRACE(fault.what);
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  fault.spoil(panel.game);
  EXPECT_FALSE(panel.TryStart());
  EXPECT_EQ(panel.dialogs.shown,
            std::vector{FakeDialogs::StandardError(fault.message(panel.game))});
}

const QString kNotInstalled =
    QStringLiteral("Vantorra Mod not installed\r\nInstall Mod before running Application.");

TEST(Startup, WithoutTheMissionSaveShowsOneBoxCreatesNothingAndEnds) {
  Panel panel(Panel::Window::Hidden);
  // The mission save is left out by not calling Install(); the listing taken here shows afterwards
  // that start-up added no file.
  const auto before = panel.game.Listing();
  EXPECT_FALSE(panel.TryStart());
  EXPECT_EQ(panel.dialogs.shown, std::vector{FakeDialogs::ErrorNotice(kNotInstalled)});
  EXPECT_EQ(panel.game.Listing(), before);
}

TEST(Startup, ASaveThatCannotBeOpenedForWritingCountsAsNotInstalled) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  // The file stays present with its usual content, so only the lost write permission sets this
  // folder apart from an installed one.
  std::filesystem::permissions(panel.game.PathOf("VTOR\\VTRSAVE.SAV"),
                               std::filesystem::perms::owner_read);
  EXPECT_FALSE(panel.TryStart());
  EXPECT_EQ(panel.dialogs.shown, std::vector{FakeDialogs::ErrorNotice(kNotInstalled)});
}

TEST(Startup, ANotInstalledModNeverOpensTheMapPicture) {
  Panel panel(Panel::Window::Hidden);
  // The picture is there to be read: without it, a count of zero would prove nothing.
  testing_support::WriteMapPicture(panel.game);
  int decodesHeld = 0;
  panel.holdMapDecode = [&](std::stop_token) { ++decodesHeld; };
  EXPECT_FALSE(panel.TryStart());
  EXPECT_EQ(panel.dialogs.shown, std::vector{FakeDialogs::ErrorNotice(kNotInstalled)});
  EXPECT_EQ(decodesHeld, 0) << "the picture was read";
}

TEST(Startup, AStartUpThatEndsEarlyAbandonsTheDecodeInsteadOfWaitingForIt) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  std::filesystem::remove(panel.game.PathOf("VTRACE\\N_Names.ans"));
  // The decode waits here until start-up gives it up; were start-up to wait for
  // it instead, it would go on after ten seconds, not given up.
  std::atomic<bool> abandoned = false;
  panel.holdMapDecode = [&](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    // The predicate is constantly false, so wait_for returns false both on a stop and after ten
    // seconds; stop_requested() tells the two apart. A stop gives false || true, so true; the time
    // running out gives false || false. The condition variable has to be the _any kind, as
    // std::condition_variable has no wait that takes a stop token.
    abandoned = never.wait_for(lock, stop, std::chrono::seconds(10), [] { return false; }) ||
                stop.stop_requested();
  };
  EXPECT_FALSE(panel.TryStart());
  EXPECT_EQ(panel.dialogs.shown, std::vector{FakeDialogs::StandardError(
                                     "Cannot open file \"" + panel.PathOf("VTRACE/N_Names.ans") +
                                     "\". No such file or directory.")});
  // Read right after TryStart() returned, so start-up must have let the hook finish by then, not
  // merely asked it to stop.
  EXPECT_TRUE(abandoned);
}

TEST(Startup, ShowsTheMissionPageWithTheSavesValues) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game, 2, 400);
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  EXPECT_TRUE(panel.dialogs.shown.empty());
  // "[*]" shows only while a page has unsaved changes (the caption itself is
  // checked on screen by the unsaved-changes tests).
  EXPECT_EQ(panel.form->windowTitle(), "GTA San Andreas Vantorra[*]");
  EXPECT_FALSE(panel.form->isWindowModified());

  auto* pages = panel.Find<QTabWidget>("PageControl1");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->currentIndex(), 2);
  EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet3");

  auto* status = panel.Find<QLabel>("StaticText24");
  EXPECT_EQ(status->text(), "Active");
  EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(panel.Find<QLabel>("StaticText26")->text(), "400");
  EXPECT_EQ(panel.Find<QLabel>("StaticText27")->text(), "Total Cash Made from Packages:");
  // At 5000 a package, the rate the test of an inactive mission shows with -1 and -5000, 400
  // packages would make 2000000; the 12000000 expected here is 10000000 more, so a plain product
  // would not pass.
  EXPECT_EQ(panel.Find<QLabel>("StaticText28")->text(), "12000000");
}

TEST(Startup, AnInactiveMissionIsShownInTheWindowTextColour) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game, 1, -1);
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  auto* status = panel.Find<QLabel>("StaticText24");
  EXPECT_EQ(status->text(), "Not Active");
  // Compared with the form's own palette, not a fixed colour, so the check holds under whatever
  // palette the platform gives.
  EXPECT_EQ(status->palette().color(QPalette::WindowText),
            panel.form->palette().color(QPalette::WindowText));
  EXPECT_EQ(panel.Find<QLabel>("StaticText26")->text(), "-1");
  EXPECT_EQ(panel.Find<QLabel>("StaticText28")->text(), "-5000");
}

TEST(Startup, FivePagesInTheirFixedOrder) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  auto* pages = panel.Find<QTabWidget>("PageControl1");
  const std::pair<const char*, const char*> expected[] = {
      {"TabSheet1", "A Packages"},        {"TabSheet2", "B Packages"},
      {"TabSheet3", "Vantorra"},          {"TabSheet5", "Race Design North"},
      {"TabSheet6", "Race Design South"},
  };
  // An ASSERT, because widget(i) returns null for an index past the last page and the loop would
  // follow it.
  ASSERT_EQ(pages->count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), expected[i].first);
    EXPECT_EQ(pages->tabText(i), expected[i].second);
  }
}

TEST(Startup, PauseSwitchCaptionFollowsTheBackupsPresence) {
  for (const bool paused : {false, true}) {
    Panel panel(Panel::Window::Hidden);
    Install(panel.game);
    // The backup is empty: its being there decides the caption, not its content.
    if (paused) panel.game.Write("VTOR\\VTRSAVE.BAK", "");
    ASSERT_NO_FATAL_FAILURE(panel.Start());
    EXPECT_EQ(panel.Find<QPushButton>("Button7")->text(),
              paused ? "Un-Pause Vantorra / Disable Racing" : "Pause Vantorra / Enable Racing");
  }
}

TEST(Startup, BothDesignerPagesShowRace1WithTheFirstNamesLine) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  // One line, no line end, Windows-1252.
  panel.game.Write("VTRACE\\S_Names.ans", "Caf\xE9 Run");
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  EXPECT_EQ(panel.Find<QComboBox>("ComboBox1")->currentText(), "1");
  EXPECT_EQ(panel.Find<QComboBox>("ComboBox2")->currentText(), "1");
  EXPECT_EQ(panel.Find<QComboBox>("ComboBox1")->count(), 50);
  EXPECT_EQ(panel.Find<QLineEdit>("MaskEdit1")->text(), "Doherty Dash");
  // In Windows-1252 the byte 0xE9 is é, while in UTF-8 it would not be valid before a space, so
  // this fails if the file is read as UTF-8. The missing line end must not cost the file its first
  // line.
  EXPECT_EQ(panel.Find<QLineEdit>("MaskEdit2")->text(), QString::fromUtf8("Caf\u00E9 Run"));
}

TEST(Startup, ANamesFileThatCannotBeReadEndsTheProgramWithTheStandardErrorBox) {
  const StartUpFault cases[] = {
      {"North names missing",
       [](const GameFolder& g) { std::filesystem::remove(g.PathOf("VTRACE\\N_Names.ans")); },
       [](const GameFolder& g) {
         return "Cannot open file \"" +
                QString::fromStdString(g.PathOf("VTRACE/N_Names.ans").string()) +
                "\". No such file or directory.";
       }},
      {"South names a folder",
       [](const GameFolder& g) {
         // create_directory makes no folder where a file stands, so the file goes first.
         std::filesystem::remove(g.PathOf("VTRACE\\S_Names.ans"));
         std::filesystem::create_directory(g.PathOf("VTRACE\\S_Names.ans"));
       },
       [](const GameFolder& g) {
         return "Cannot open file \"" +
                QString::fromStdString(g.PathOf("VTRACE/S_Names.ans").string()) +
                "\". Is a directory.";
       }},
      {"South names empty", [](const GameFolder& g) { g.Write("VTRACE\\S_Names.ans", ""); },
       [](const GameFolder&) { return QStringLiteral("List index out of bounds (0)"); }},
      // The map is decoded meanwhile; its failure would come only after the names.
      {"South names empty and the map picture not a JPEG",
       [](const GameFolder& g) {
         g.Write("VTRACE\\S_Names.ans", "");
         g.Write("gtasa-blank-1.0.jpg", "GIF89a");
       },
       [](const GameFolder&) { return QStringLiteral("List index out of bounds (0)"); }},
  };
  for (const StartUpFault& c : cases) ExpectStartUpEndsInTheErrorBox(c);
}

TEST(Startup, AMapPictureThatCannotBeLoadedEndsTheProgramWithTheStandardErrorBox) {
  const auto path = [](const GameFolder& g, const char* file) {
    return QString::fromStdString(g.PathOf(file).string());
  };
  const auto removeBlank = [](const GameFolder& g) {
    std::filesystem::remove(g.PathOf("gtasa-blank-1.0.jpg"));
  };
  const StartUpFault cases[] = {
      // Without a usable blank picture the detailed one is loaded, present or not.
      {"no map picture", removeBlank,
       [&](const GameFolder& g) {
         return "No map picture can be used: \"" + path(g, "gtasa-blank-1.0.jpg") +
                "\" does not exist, and \"" + path(g, "gtasa_map.jpg") + "\" does not exist.";
       }},
      {"blank picture read-only, no detailed picture",
       [](const GameFolder& g) {
         // The picture can still be read, but without write permission it is passed over just as a
         // missing one is.
         std::filesystem::permissions(g.PathOf("gtasa-blank-1.0.jpg"),
                                      std::filesystem::perms::owner_read);
       },
       [&](const GameFolder& g) {
         return "No map picture can be used: \"" + path(g, "gtasa-blank-1.0.jpg") +
                "\" is read-only, and \"" + path(g, "gtasa_map.jpg") + "\" does not exist.";
       }},
      {"no blank picture, the detailed one cut short",
       [&](const GameFolder& g) {
         // The bytes are read before removeBlank deletes their file; the first half keeps a proper
         // JPEG beginning, so the fault is the missing rest, not the format.
         const std::string jpeg = g.Read("gtasa-blank-1.0.jpg");
         removeBlank(g);
         g.Write("gtasa_map.jpg", jpeg.substr(0, jpeg.size() / 2));
       },
       [&](const GameFolder& g) {
         return "No map picture can be used: \"" + path(g, "gtasa-blank-1.0.jpg") +
                "\" does not exist, and \"" + path(g, "gtasa_map.jpg") + "\" is cut short.";
       }},
      {"blank picture not a JPEG",
       [](const GameFolder& g) { g.Write("gtasa-blank-1.0.jpg", "GIF89a"); },
       [&](const GameFolder& g) {
         // The blank picture counts as usable here, being present and writable, so its bad content
         // is reported without a try at the detailed one. 0x47 0x49 are the letters GI of GIF89a;
         // a JPEG starts with 0xFF 0xD8.
         return "Cannot read picture \"" + path(g, "gtasa-blank-1.0.jpg") +
                "\": the file is not a JPEG picture (Not a JPEG file: starts with 0x47 0x49).";
       }},
  };
  for (const StartUpFault& c : cases) ExpectStartUpEndsInTheErrorBox(c);
}

// Each step of start-up shows its own box, so the boxes come in the order of
// the steps: the names files, race 1 of both sets, the package files, and the
// map picture, decoded meanwhile but reported last. A step that ends start-up
// leaves the faults of later steps unseen.
TEST(Startup, FaultsInSeveralStepsShowTheirBoxesInTheOrderOfTheSteps) {
  const auto aFolderAt = [](const GameFolder& g, const char* modPath) {
    // remove() does nothing where no file stands, so this works for files Install() wrote and for
    // those it did not.
    std::filesystem::remove(g.PathOf(modPath));
    std::filesystem::create_directory(g.PathOf(modPath));
  };
  const auto raceAndPackageFiles = [&](const GameFolder& g) {
    aFolderAt(g, "VTRACE\\START_N.DAT");  // read for both sets: two boxes
    aFolderAt(g, "VTOR\\DGF_NW.SAV");
  };
  const ui::BoxContent raceFileBox = FakeDialogs::ErrorNotice("Could not Open START_N.DAT File");
  const ui::BoxContent packageFileBox = FakeDialogs::ErrorNotice("Could not Open DGF_NW File");
  struct Case {
    const char* what;
    std::function<void(const GameFolder&)> spoil;
    std::function<std::vector<ui::BoxContent>(const Panel&)> boxes;
    // What TryStart() should return: true when just race or package files are at fault, false once
    // a names file or the map picture fails.
    bool windowComes;
  };
  const Case cases[] = {
      {"a race file and a package file", raceAndPackageFiles,
       [&](const Panel&) {
         return std::vector{raceFileBox, raceFileBox, packageFileBox};
       },
       true},
      {"a race file, a package file and a map picture that is no JPEG",
       [&](const GameFolder& g) {
         raceAndPackageFiles(g);
         g.Write("gtasa-blank-1.0.jpg", "GIF89a");
       },
       [&](const Panel& p) {
         return std::vector{
             raceFileBox, raceFileBox, packageFileBox,
             FakeDialogs::StandardError("Cannot read picture \"" + p.PathOf("gtasa-blank-1.0.jpg") +
                                        "\": the file is not a JPEG picture (Not a JPEG file: "
                                        "starts with 0x47 0x49).")};
       },
       false},
      {"a names file, a race file and a package file",
       [&](const GameFolder& g) {
         std::filesystem::remove(g.PathOf("VTRACE\\N_Names.ans"));
         raceAndPackageFiles(g);
       },
       [&](const Panel& p) {
         return std::vector{FakeDialogs::StandardError("Cannot open file \"" +
                                                       p.PathOf("VTRACE/N_Names.ans") +
                                                       "\". No such file or directory.")};
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel panel(Panel::Window::Hidden);
    Install(panel.game);
    c.spoil(panel.game);
    EXPECT_EQ(panel.TryStart(), c.windowComes);
    EXPECT_EQ(panel.dialogs.shown, c.boxes(panel));
  }
}

}  // namespace
