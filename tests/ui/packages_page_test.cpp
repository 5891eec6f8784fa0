/*
 * Checks two pages of package check boxes against the save files that feed them, by starting a
 * real panel on a temporary game folder. A test builds a Panel, writes files into its game folder,
 * calls Start, brings both pages forward and then compares widgets with the tables kQuarters and
 * kPages. The files must be in place before Start, because the ticks are read then and not when a
 * page is built. Ticks are compared as text, such as "LMDCheckGroup6 15", which TickedItems reads
 * from the form and Ticked builds for the expected side.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fake_dialogs.h"
#include "folder_files.h"
#include "game_folder.h"
#include "map_picture.h"
#include "moddata/files/file_handle.h"
#include "panel_fixture.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FilesOf;
using testing_support::GameFolder;
using testing_support::PackageFile;
using testing_support::Panel;
using testing_support::Words;

// What the user sees of one quarter on one page: the box and its check groups
// for packages 1-10, 11-20, 21-30, 31-40 and 41-50, in that order.
struct QuarterBox {
  const char* box;
  const char* caption;
  // Indexed by column: entry n is the number of the group that shows packages 10n+1 to 10n+10. The
  // numbers do not simply ascend. In NW phase B the list starts 22, 21, so packages 1-10 are in
  // group 22 and packages 11-20 in group 21.
  std::array<int, 5> checkGroups;
};

struct Quarter {
  const char* file;
  QPoint position;
  std::array<QuarterBox, 2> pages;  // "A Packages", "B Packages"
};

// The order is also the order in which start-up reads the files, which the test of a file that
// cannot be opened depends on. Each box is 217 by 222, so the left boxes end at x 249, short of
// the right ones at 272, and the upper boxes end at y 241, short of the lower ones at 259.
const Quarter kQuarters[] = {
    {"VTOR\\DGF_NW.SAV",
     {32, 19},
     {{{"LMDGroupBox1", "NW Drug Packages Phase A", {1, 2, 3, 4, 5}},
       {"LMDGroupBox5", "NW Drug Packages Phase B", {22, 21, 23, 24, 25}}}}},
    {"VTOR\\DGF_NE.SAV",
     {272, 19},
     {{{"LMDGroupBox2", "NE Drug Packages Phase A", {7, 6, 8, 9, 10}},
       {"LMDGroupBox6", "NE Drug Packages Phase B", {27, 26, 28, 29, 30}}}}},
    {"VTOR\\DGF_SW.SAV",
     {32, 259},
     {{{"LMDGroupBox3", "SW Drug Packages Phase A", {12, 11, 13, 14, 15}},
       {"LMDGroupBox7", "SW Drug Packages Phase B", {32, 31, 33, 34, 35}}}}},
    {"VTOR\\DGF_SE.SAV",
     {272, 259},
     {{{"LMDGroupBox4", "SE Drug Packages Phase A", {17, 16, 18, 19, 20}},
       {"LMDGroupBox8", "SE Drug Packages Phase B", {37, 36, 38, 39, 40}}}}},
};

struct Page {
  const char* name;
  QColor captionColor;
};
// Shares its index with Quarter::pages, so page 0 is phase A and page 1 is phase B. The two
// colours differ by 255 in blue, far beyond the tolerance of IsNear, so one page's caption cannot
// pass for the other's.
const Page kPages[] = {{"TabSheet1", QColor(255, 0, 0)}, {"TabSheet2", QColor(255, 0, 255)}};

// Within the blend of a glyph's edge with the background, so the test does not
// depend on how the font is antialiased.
bool IsNear(QColor pixel, QColor color) {
  // Each channel may differ by at most 63. A blended pixel of (200, 40, 40) still counts as red
  // (255, 0, 0), with differences of 55, 40 and 40, while (180, 0, 0) does not, being 75 away in
  // red.
  return std::abs(pixel.red() - color.red()) < 64 && std::abs(pixel.green() - color.green()) < 64 &&
         std::abs(pixel.blue() - color.blue()) < 64;
}

QString CheckGroupName(int number) {
  return QStringLiteral("LMDCheckGroup%1").arg(number);
}

// The mod is installed; the package files are up to each test.
void Install(const GameFolder& game) {
  game.Write("VTOR\\VTRSAVE.SAV", Words({2, 0, 0, 0, 0, 0, 0, 0, 100}));
  game.Write("VTRACE\\N_Names.ans", "Doherty Dash\r\n");
  game.Write("VTRACE\\S_Names.ans", "Grove Getaway\r\n");
  testing_support::WriteMapPicture(game);
}

QWidget* CheckGroup(const QWidget& form, int number) {
  return testing_support::FindChild<QWidget>(form, CheckGroupName(number));
}

QList<QCheckBox*> Items(const QWidget& group) {
  // Direct children only, in child order. The tests rely on that order: item 0 is the group's
  // first package, item 9 its tenth.
  return group.findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
}

// Every ticked item of the 40 check groups, as "LMDCheckGroup6 15".
std::vector<std::string> TickedItems(const QWidget& form) {
  std::vector<std::string> ticked;
  for (int number = 1; number <= 40; ++number) {
    const QWidget* group = CheckGroup(form, number);
    // A group on a page that is not built yet adds nothing to the result. An empty result
    // therefore means "no ticks" only once both pages exist, which is why callers show the pages
    // or wait for them first.
    if (group == nullptr) continue;
    for (const QCheckBox* item : Items(*group)) {
      if (item->isChecked()) {
        ticked.push_back((CheckGroupName(number) + ' ' + item->text()).toStdString());
      }
    }
  }
  return ticked;
}

// Both package pages brought forward, as a user looks at them; each is built
// when it first comes forward, if the window has not painted yet.
void ShowPackagePages(const Panel& panel) {
  for (const Page& page : kPages) panel.ShowPageOf(panel.Find<QWidget>(page.name));
}

// Must give the same text as TickedItems, character for character, since the two are compared as
// strings.
std::string Ticked(int checkGroup, int packageNumber) {
  return (CheckGroupName(checkGroup) + ' ' + QString::number(packageNumber)).toStdString();
}

TEST(PackagesPages, EachCheckGroupSitsInItsQuartersBoxWithItsPackageNumbers) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  // A failed ASSERT inside Start returns from Start alone. The macro passes the failure on, so the
  // test ends here and does not go on to use panel.form.
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  ShowPackagePages(panel);
  const QWidget& form = *panel.form;
  for (const Quarter& quarter : kQuarters) {
    for (std::size_t page = 0; page < 2; ++page) {
      const QuarterBox& expected = quarter.pages[page];
      SCOPED_TRACE(expected.box);
      auto* box = panel.Find<QGroupBox>(expected.box);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->parentWidget()->objectName(), kPages[page].name);
      EXPECT_EQ(box->title(), expected.caption);
      EXPECT_EQ(box->geometry(), QRect(quarter.position, QSize(217, 222)));
      for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        QWidget* group = CheckGroup(form, expected.checkGroups[column]);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->parentWidget(), box);
        // Columns are 40 apart but 41 wide, so neighbours share one pixel column: the first covers
        // x 8 to 48 and the second begins at 48. The top edge at 20 is also the limit the caption
        // colour test uses.
        EXPECT_EQ(group->geometry(), QRect(8 + 40 * column, 20, 41, 193));
        QStringList captions;
        for (const QCheckBox* item : Items(*group)) captions << item->text();
        QStringList expectedCaptions;
        for (int item = 1; item <= 10; ++item) {
          expectedCaptions << QString::number(10 * column + item);
        }
        EXPECT_EQ(captions, expectedCaptions);
      }
    }
  }
  EXPECT_TRUE(TickedItems(form).empty()) << "no package file, no tick";
}

TEST(PackagesPages, ACounterTicksItsPackageInTheRightGroupOfEachPhase) {
  // The values lie around both limits: 0 and -3 tick nothing, 1 ticks phase A alone, and 2 and 7
  // tick both phases. The 7 shows that a larger counter behaves like 2.
  const std::int32_t counters[] = {0, -3, 1, 2, 7};
  int quarterIndex = 0;
  for (const Quarter& quarter : kQuarters) {
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(std::string(quarter.file) + " counter " + std::to_string(counters[c]));
      // One package per column, walking every item position over the cases; the
      // captions tell the columns apart, the other files the quarters.
      std::array<int, 5> packages{};
      for (int column = 0; column < 5; ++column) {
        // Stays inside the column's ten packages whatever the sum. For the last quarter (3),
        // column 4 and the last counter (4), the sum 11 leaves 1, so the package is 40 + 1 + 1 =
        // 42. The sums run from 0 to 11 over all cases and so reach each of the ten positions.
        packages[column] = 10 * column + (quarterIndex + column + c) % 10 + 1;
      }
      Panel panel(Panel::Window::Hidden);
      Install(panel.game);
      // Just this quarter's file is written. Any tick in another quarter's groups would therefore
      // mean that a file was matched to the wrong box.
      panel.game.Write(quarter.file, PackageFile({{packages[0], counters[c]},
                                                  {packages[1], counters[c]},
                                                  {packages[2], counters[c]},
                                                  {packages[3], counters[c]},
                                                  {packages[4], counters[c]}}));
      ASSERT_NO_FATAL_FAILURE(panel.Start());
      ShowPackagePages(panel);
      EXPECT_TRUE(panel.dialogs.shown.empty());

      std::vector<std::string> expected;
      for (int column = 0; column < 5; ++column) {
        if (counters[c] > 0)
          expected.push_back(Ticked(quarter.pages[0].checkGroups[column], packages[column]));
        if (counters[c] > 1)
          expected.push_back(Ticked(quarter.pages[1].checkGroups[column], packages[column]));
      }
      std::vector<std::string> ticked = TickedItems(*panel.form);
      // Expected ticks are built column by column with the phases mixed, while TickedItems goes by
      // group number. Sorting both as text removes that difference; a missing, extra or doubled
      // tick still makes the lists unequal.
      std::sort(expected.begin(), expected.end());
      std::sort(ticked.begin(), ticked.end());
      EXPECT_EQ(ticked, expected);
    }
    ++quarterIndex;
  }
}

TEST(PackagesPages, AFileThatCannotBeOpenedStopsTheReadingAndTicksNothing) {
  enum class Spoil { FolderInItsPlace, HeldByAnotherProgram };
  struct Case {
    Spoil spoil;
    const char* failing;
    // Files that come earlier in the reading order and are filled with valid packages, so the test
    // shows that ticks already read are dropped when a later file fails.
    std::vector<const char*> readBefore;
    std::vector<const char*> notOpened;
    QString text;
  };
  const Case cases[] = {
      {Spoil::FolderInItsPlace,
       "VTOR\\DGF_SW.SAV",
       {"VTOR\\DGF_NW.SAV", "VTOR\\DGF_NE.SAV"},
       {"VTOR\\DGF_SE.SAV"},
       QStringLiteral("Could not Open DGF_SW File")},
      {Spoil::HeldByAnotherProgram,
       "VTOR\\DGF_NE.SAV",
       {"VTOR\\DGF_NW.SAV"},
       {"VTOR\\DGF_SW.SAV", "VTOR\\DGF_SE.SAV"},
       QStringLiteral("Could not Open DGF_NE File")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    Panel panel(Panel::Window::Hidden);
    const GameFolder& game = panel.game;
    Install(game);
    // Package 1 with counter 7 and package 50 with counter 2 would each be ticked in both phases
    // if these files counted on their own.
    for (const char* file : c.readBefore) game.Write(file, PackageFile({{1, 7}, {50, 2}}));
    // Declared after panel and so destroyed before it: the exclusive handle goes first, then the
    // panel with its game folder. It also has to live through Start, or the file could be opened
    // again.
    std::unique_ptr<moddata::FileHandle> holder;
    if (c.spoil == Spoil::FolderInItsPlace) {
      std::filesystem::create_directory(game.PathOf(c.failing));
    } else {
      game.Write(c.failing, PackageFile({{1, 7}}));
      holder = std::make_unique<moddata::FileHandle>(
          game.PathOf(c.failing), moddata::OpenMode::OpenExisting, moddata::Sharing::Exclusive);
      ASSERT_TRUE(holder->IsOpen());
    }
    ASSERT_NO_FATAL_FAILURE(panel.Start()) << "start-up goes on";
    ShowPackagePages(panel);
    EXPECT_EQ(panel.dialogs.shown, std::vector{FakeDialogs::ErrorNotice(c.text)});
    EXPECT_EQ(TickedItems(*panel.form), std::vector<std::string>{});
    // Start-up creates a package file it finds missing, so a file that still does not exist was
    // not reached. Writing these files in the set-up would make this check meaningless.
    for (const char* file : c.notOpened) EXPECT_FALSE(game.Exists(file)) << file << " was opened";
    // The 100 matches the last word Install puts in VTRSAVE.SAV, so the rest of the panel still
    // shows its data after the failure.
    EXPECT_EQ(panel.Find<QLabel>("StaticText26")->text(), "100");
  }
}

TEST(PackagesPages, AMissingFileIsCreatedEmptyAndTheOthersStillTick) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  for (const char* file : {"VTOR\\DGF_NW.SAV", "VTOR\\DGF_SW.SAV", "VTOR\\DGF_SE.SAV"}) {
    panel.game.Write(file, PackageFile({{5, 2}}));
  }
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  ShowPackagePages(panel);
  EXPECT_TRUE(panel.dialogs.shown.empty());
  EXPECT_EQ(panel.game.Read("VTOR\\DGF_NE.SAV"), "");
  // No sorting is needed here, because this list already follows the ascending group numbers of
  // TickedItems. Groups 12, 17, 32 and 37 belong to files read after the missing one, so creating
  // it did not end the reading.
  EXPECT_EQ(TickedItems(*panel.form), (std::vector{Ticked(1, 5), Ticked(12, 5), Ticked(17, 5),
                                                   Ticked(22, 5), Ticked(32, 5), Ticked(37, 5)}));
}

// The pages behind the one in front are built just after the window's first
// paint, with the ticks read at start-up, so the window shows sooner.
TEST(PackagesPages, PagesBehindAreBuiltWithTheirTicksJustAfterTheFirstPaint) {
  Panel panel(Panel::Window::Shown, Panel::Pages::AsStarted);
  Install(panel.game);
  panel.game.Write("VTOR\\DGF_NW.SAV", PackageFile({{5, 2}}));
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  // Group 22 is on the phase B page, which is not in front at start-up, so its presence stands for
  // the pages behind having been built.
  const auto built = [&panel] {
    return panel.form->findChild<QWidget*>(CheckGroupName(22)) != nullptr;
  };
  EXPECT_FALSE(built()) << "built before the window was painted";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.form.get()));
  // Polls for up to 200 waits of 10 ms, about two seconds, letting events run in between. Running
  // out is not reported here; the missing ticks then fail the last check.
  for (int wait = 0; wait < 200 && !built(); ++wait) QTest::qWait(10);
  EXPECT_EQ(panel.form->PageControl1->currentWidget(), panel.form->TabSheet3);
  EXPECT_EQ(TickedItems(*panel.form), (std::vector{Ticked(1, 5), Ticked(22, 5)}));
}

TEST(PackagesPages, OnlyCheckGroup33TakesClicksAndNoClickChangesAFile) {
  Panel panel(Panel::Window::Shown);
  Install(panel.game);
  // Package 21 is collected in both phases in every quarter, so each column of
  // packages 21-30 has a ticked first item and an unticked second one.
  for (const Quarter& quarter : kQuarters) panel.game.Write(quarter.file, PackageFile({{21, 2}}));
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  // Taken after Start, so that anything start-up itself writes is not blamed on the clicks.
  const auto filesBefore = FilesOf(panel.game);

  for (std::size_t page = 0; page < 2; ++page) {
    panel.ShowPageOf(panel.Find<QWidget>(kPages[page].name));
    for (const Quarter& quarter : kQuarters) {
      for (const int number : quarter.pages[page].checkGroups) {
        SCOPED_TRACE(number);
        const QWidget* group = CheckGroup(*panel.form, number);
        ASSERT_NE(group, nullptr);
        const QList<QCheckBox*> items = Items(*group);
        ASSERT_EQ(items.size(), 10);
        // Group 33 holds packages 21-30 of SW phase B. Package 21 was chosen for the files so that
        // this group, too, has both a ticked and an unticked item to click.
        const bool userCanTick = number == 33;
        for (QCheckBox* item : {items[0], items[1]}) {
          const bool before = item->isChecked();
          panel.Click(item);
          EXPECT_EQ(item->isChecked(), userCanTick ? !before : before)
              << item->text().toStdString();
          // The second click puts group 33 back as it was, so each item is tried in both
          // directions and ends in its starting state.
          panel.Click(item);
          EXPECT_EQ(item->isChecked(), before) << item->text().toStdString();
        }
      }
    }
  }
  EXPECT_EQ(FilesOf(panel.game), filesBefore);
}

TEST(PackagesPages, CaptionsAreBoldTahoma12InTheirPagesColourAndItemsAreNot) {
  Panel panel(Panel::Window::Hidden);
  Install(panel.game);
  ASSERT_NO_FATAL_FAILURE(panel.Start());
  ShowPackagePages(panel);
  for (const Quarter& quarter : kQuarters) {
    for (std::size_t page = 0; page < 2; ++page) {
      SCOPED_TRACE(quarter.pages[page].box);
      auto* box = panel.Find<QGroupBox>(quarter.pages[page].box);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->font().family(), "Tahoma");
      EXPECT_EQ(box->font().pixelSize(), 12);
      EXPECT_TRUE(box->font().bold());
      const QCheckBox* item =
          Items(*CheckGroup(*panel.form, quarter.pages[page].checkGroups[0]))[0];
      EXPECT_EQ(item->font().pixelSize(), 11);
      EXPECT_FALSE(item->font().bold());

      // The caption's colour shows above the check groups and nowhere below.
      const QImage image = box->grab().toImage();
      int inCaption = 0;
      int below = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (IsNear(image.pixelColor(x, y), kPages[page].captionColor))
            ++(y < 20 ? inCaption : below);
        }
      }
      EXPECT_GT(inCaption, 0);
      EXPECT_EQ(below, 0);
    }
  }
}

}  // namespace
