/*
 * Drives the race designer through its widgets and compares the bytes, texts and dialog boxes that
 * result from saving a race or loading one from a text file. The fixture installs a mod folder,
 * starts the panel on it and empties the list of shown boxes. Tests then edit cells, names and
 * thresholds, queue the answers and file choices in the dialogs object, and press a button.
 * Queuing comes before the press because the boxes are answered while the click is handled. File
 * contents are read back raw, so offsets and byte order count.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <bit>
#include <string>

#include "fake_dialogs.h"
#include "folder_files.h"
#include "installed_mod.h"
#include "panel_fixture.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FilesOf;
using testing_support::Words;

// The four bytes a float takes in a race file: its bit pattern is reinterpreted as an integer, not
// converted, so a stored coordinate is compared exactly.
std::string FloatWord(float value) {
  return Words({std::bit_cast<std::int32_t>(value)});
}

class RaceSave : public testing_support::PanelTest {
 protected:
  // Hides the base class's Start. A test that needs other file contents writes them after this
  // call and then calls Restart or picks the race again, since this installs the mod anew.
  void Start(int northNames = 50) {
    testing_support::InstallMod(game, northNames);
    ASSERT_NO_FATAL_FAILURE(Restart());
  }
  // Starts the panel anew on the folder as it is now, shown and active: a
  // hidden view opens no cell editor, and focus moves as it does for a user.
  void Restart() {
    // The qualified name matters: a plain Start() would call the one above, which calls Restart
    // again without end.
    ASSERT_NO_FATAL_FAILURE(PanelTest::Start());
    // Boxes shown while starting are dropped, so tests compare just those their own steps cause.
    dialogs.shown.clear();
  }
};

const ui::BoxContent kSaveQuestion{"Confirm", "Save this Race?", ui::BoxIcon::None,
                                   ui::BoxButtons::YesNo};

TEST_F(RaceSave, AnsweredNoChangesNoFile) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TypeCell("StringGrid1", 1, 1, "12");
  // Taken after start and typing, so the comparison covers the Save click alone.
  const auto before = FilesOf(game);
  dialogs.answers = {false};
  Click("Button1");
  EXPECT_EQ(dialogs.shown, std::vector{kSaveQuestion});
  EXPECT_EQ(FilesOf(game), before);
}

TEST_F(RaceSave, WritesTheRaceFilesTheTextFileAndTheNames) {
  ASSERT_NO_FATAL_FAILURE(Start());
  PickRace("ComboBox1", 7);  // race index 6: statistics file 1, record 6
  Type("MaskEdit1", QString::fromUtf8("Caf\u00E9 Run"));
  Find<QSpinBox>("LMDSpinEdit1")->setValue(1);
  Find<QSpinBox>("LMDSpinEdit2")->setValue(30);
  Type("MaskEdit4", "1e3");
  Type("MaskEdit5", " -1567.3 ");
  TypeCell("StringGrid1", 1, 1, "12");
  TypeCell("StringGrid1", 4, 1, "411");
  TypeCell("StringGrid1", 4, 100, "-7");
  dialogs.answers = {true};
  Click("Button1");
  EXPECT_EQ(dialogs.shown, std::vector{kSaveQuestion});

  const std::string start = game.Read("VTRACE\\START_N.DAT");
  ASSERT_EQ(start.size(), 600u);
  // START files hold 50 X floats, then 50 Y, then 50 Z, 600 bytes in all. Race index 6 has its X
  // at byte 24 and its Y at 200 + 24 = 224.
  EXPECT_EQ(start.substr(4 * 6, 4), FloatWord(1000.0f));
  EXPECT_EQ(start.substr(200 + 4 * 6, 4), FloatWord(-1567.3f));
  EXPECT_EQ(game.Read("VTRACE\\START_S.DAT"), std::string(600, '\0'));
  EXPECT_EQ(game.Read("VTRACE\\N_6_A.CHK").substr(0, 4), FloatWord(12.0f));
  EXPECT_EQ(game.Read("VTRACE\\N_6_A.CAR").substr(0, 4), Words({411}));
  // The B file holds rows 51 to 100, so row 100 is its entry 49, at byte 49 * 4 = 196.
  EXPECT_EQ(game.Read("VTRACE\\N_6_B.CAR").substr(196, 4), Words({-7}));
  // A record takes 60 bytes and starts with gold, silver and bronze in milliseconds: 1:30 is
  // 90000.
  EXPECT_EQ(game.Read("VTRACE\\N_1.STA").substr(60 * 6, 12), Words({90000, 0, 0}));
  const std::string text = game.Read("VTRACE\\N_6.txt");
  // The text file prints the stored floats, and the float nearest to -1567.3 shows as -1567.300049
  // with six decimals.
  EXPECT_TRUE(
      text.starts_with("GSB: 90000 0 0\r\nStartXYZ: 1000.000000 -1567.300049 0.000000\r\n"
                       "XYZC: 12.000000 0.000000 0.000000 411\r\n"));
  EXPECT_TRUE(text.ends_with("XYZC: 0.000000 0.000000 0.000000 -7\r\n"));

  std::string names;
  // The name is stored with one byte per character, so the accented letter becomes E9 rather than
  // its two UTF-8 bytes.
  for (int k = 0; k < 50; ++k)
    names += (k == 6 ? std::string("Caf\xE9 Run") : "North " + std::to_string(k)) + "\r\n";
  EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"), names);
  EXPECT_EQ(Find<QLineEdit>("MaskEdit5")->text(), " -1567.3 ")
      << "the page keeps the texts as typed";
}

TEST_F(RaceSave, ATextThatIsNoNumberStopsTheSaveBeforeAnyFileChanges) {
  struct Case {
    int column;
    const char* text;
    QString message;
  };
  // Columns 1 to 3 are read as floats and column 4 as an integer, which accepts neither a decimal
  // point nor an empty text.
  const Case cases[] = {
      {2, "abc", "'abc' is not a valid floating point value."},
      {4, "400.0", "'400.0' is not a valid integer value."},
      {4, "", "'' is not a valid integer value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Closes the previous case's panel before Start installs the mod into the same folder again.
    form.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    TypeCell("StringGrid2", c.column, 3, c.text);
    const auto before = FilesOf(game);
    dialogs.answers = {true};
    Click("Button2");
    // The error follows the answered question: texts are converted after the Yes but before the
    // first write.
    EXPECT_EQ(dialogs.shown, (std::vector{kSaveQuestion, FakeDialogs::StandardError(c.message)}));
    EXPECT_EQ(FilesOf(game), before);
    EXPECT_EQ(Cell("StringGrid2", c.column, 3), c.text);
  }
}

TEST_F(RaceSave, ANamesListWithoutTheRacesLineGetsDefaultNamesUpToIt) {
  ASSERT_NO_FATAL_FAILURE(Start(3));
  PickRace("ComboBox1", 6);
  // Race 6 is line index 5 of a list with three names. Saving later fills indexes 3 and 4 with
  // defaults numbered from 1, hence 4 and 5.
  EXPECT_EQ(dialogs.shown, std::vector{FakeDialogs::StandardError("List index out of bounds (5)")});
  Type("MaskEdit1", "Sixth");
  dialogs.shown.clear();
  dialogs.answers = {true};
  Click("Button1");
  EXPECT_EQ(dialogs.shown, std::vector{kSaveQuestion});
  EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"),
            "North 0\r\nNorth 1\r\nNorth 2\r\nRace Name 4\r\nRace Name 5\r\nSixth\r\n");
}

TEST_F(RaceSave, ANameLongerThanTheEditsLimitIsShownAndSavedWhole) {
  const std::string longName(45, 'L');
  ASSERT_NO_FATAL_FAILURE(Start());
  game.Write("VTRACE\\N_Names.ans", longName + "\r\nNorth 1\r\n");
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(Find<QLineEdit>("MaskEdit1")->text().toStdString(), longName);
  dialogs.answers = {true};
  Click("Button1");
  EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"), longName + "\r\nNorth 1\r\n");
}

// Clicks into a threshold box, selects its text and types over it.
void TypeIntoSpinEdit(QSpinBox* box, const QString& text) {
  // Near the left edge, to hit the text and not the arrow buttons at the right.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    // Typing an empty string sends no key, so the selected text has to be deleted explicitly.
    QTest::keyClick(box, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(box, text);
  }
}

TEST_F(RaceSave, TypedThresholdsAreClampedAndAnEmptyBoxCountsAsZero) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Race 1's record holds 2:05 and 3:59, which an emptied box must not bring back.
  game.Write("VTRACE\\N_0.STA", Words({0, 125000, 239999}) + std::string(588, '\0'));
  // Switching away and back makes the page read the file just written.
  PickRace("ComboBox1", 2);
  PickRace("ComboBox1", 1);
  ASSERT_EQ(Find<QSpinBox>("LMDSpinEdit3")->value(), 2);
  ShowPageOf(Find<QSpinBox>("LMDSpinEdit1"));
  struct Case {
    const char* box;
    const char* typed;
    int shown;  // once the box is left
  };
  const Case left[] = {
      {"LMDSpinEdit1", "150", 99},
      {"LMDSpinEdit2", "75", 59},
      {"LMDSpinEdit3", "", 0},
      {"LMDSpinEdit4", "", 0},
  };
  for (const Case& c : left) {
    SCOPED_TRACE(c.box);
    auto* box = Find<QSpinBox>(c.box);
    TypeIntoSpinEdit(box, c.typed);
    EXPECT_EQ(box->text(), c.typed) << "every keystroke is kept while typing";
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->value(), c.shown);
    EXPECT_EQ(box->text(), QString::number(c.shown));
  }
  // Still being typed in when Save reads them, as when Save is pressed by a shortcut.
  TypeIntoSpinEdit(Find<QSpinBox>("LMDSpinEdit5"), "");
  // Too large for a 32-bit int, yet it must clamp to 59 like other large input.
  TypeIntoSpinEdit(Find<QSpinBox>("LMDSpinEdit6"), "4000000000");
  dialogs.answers = {true};
  // click() leaves the focus where it is, whereas a mouse click could move it and commit the box
  // first.
  Find<QPushButton>("Button1")->click();
  EXPECT_EQ(dialogs.shown, std::vector{kSaveQuestion});
  // Gold is 99 * 60000 + 59 * 1000 = 5999000, silver 0:00 and bronze 0:59.
  EXPECT_EQ(game.Read("VTRACE\\N_0.STA").substr(0, 12), Words({5'999'000, 0, 59'000}));
  EXPECT_EQ(Find<QSpinBox>("LMDSpinEdit6")->text(), "59");
}

TEST_F(RaceSave, TypingNeverMakesTheRaceNameLongerThan39Characters) {
  const QString stored(45, 'L');
  ASSERT_NO_FATAL_FAILURE(Start());
  game.Write("VTRACE\\N_Names.ans", stored.toStdString() + "\r\nNorth 1\r\n");
  ASSERT_NO_FATAL_FAILURE(Restart());
  auto* edit = Find<QLineEdit>("MaskEdit1");
  ASSERT_EQ(edit->text(), stored) << "a longer stored name is shown whole";
  ShowPageOf(edit);
  QTest::mouseClick(edit, Qt::LeftButton);

  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, 'x');
  EXPECT_EQ(edit->text(), stored) << "no room to insert";
  // Selects the last three of 45 characters. Removing them leaves 42, still over 39, so the
  // selection goes and nothing typed enters.
  for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClicks(edit, "abc");
  EXPECT_EQ(edit->text(), QString(42, 'L')) << "a typed replacement is cut to fit: nothing";
  // 42 - 10 leaves 32 characters, so seven of the ten typed letters fit.
  for (int i = 0; i < 10; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, "abcdefghij");
  EXPECT_EQ(edit->text(), QString(32, 'L') + "abcdefg");
  // Back to 35 characters, which leaves room for four of the pasted digits.
  for (int i = 0; i < 4; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  QApplication::clipboard()->setText("0123456789");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QString(32, 'L') + "abc0123") << "a paste is cut to fit";
  QTest::keyClick(edit, Qt::Key_Home);
  // Deleting one of 39 characters makes room for exactly one at the front.
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClick(edit, 'Z');
  EXPECT_EQ(edit->text(), "Z" + QString(31, 'L') + "abc0123") << "an insertion anywhere";

  dialogs.answers = {true};
  Click("Button1");
  EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"),
            "Z" + std::string(31, 'L') + "abc0123\r\nNorth 1\r\n");

  PickRace("ComboBox1", 2);  // a name of 7 characters
  Type("MaskEdit1", QString(45, 'n'));
  EXPECT_EQ(Find<QLineEdit>("MaskEdit1")->text(), QString(39, 'n'));
}

const ui::BoxContent kRemember{"Remember", "The file must not have any empty lines.\r\nSee Readme.",
                               ui::BoxIcon::None, ui::BoxButtons::Ok};

TEST_F(RaceSave, LoadTxtReadsThePickedFileIntoTheRaceShown) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Bare line feeds are accepted here, although Save writes CR LF. Gold 61000 ms must show as 1
  // minute and 1 second.
  game.Write("VTRACE\\picked.txt", "GSB: 61000 75000 90000\nStartXYZ: 1 2 3\nXYZC: 4.5 5 6 411\n");
  dialogs.chosenFiles = {PathOf("VTRACE/picked.txt")};
  Click("Button6");
  EXPECT_EQ(dialogs.shown, std::vector{kRemember});
  EXPECT_EQ(dialogs.chooserFolders, std::vector{PathOf("VTRACE")});
  EXPECT_EQ(Find<QSpinBox>("LMDSpinEdit7")->value(), 1);
  EXPECT_EQ(Find<QSpinBox>("LMDSpinEdit8")->value(), 1);
  EXPECT_EQ(Find<QLineEdit>("MaskEdit10")->text(), "1.00000");
  EXPECT_EQ(Cell("StringGrid2", 1, 1), "4.50000");
  EXPECT_EQ(Cell("StringGrid2", 4, 1), "411");
  EXPECT_EQ(Cell("StringGrid1", 1, 1), "0.00000") << "the North page is not touched";
}

// A file that is not there shows the stored race again, one step Undo takes
// back; a choice cancelled changes nothing, and the edits stay unsaved.
TEST_F(RaceSave, LoadTxtOfAMissingFileRedrawsThePageAndACancelChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* what;
    QString chosen;
    std::vector<ui::BoxContent> boxes;
    const char* cellAfter;
    bool unsavedAfter;
  };
  const Case cases[] = {
      {"cancelled", "", {kRemember}, "99", true},
      {"missing file",
       PathOf("VTRACE/none.txt"),
       {kRemember, FakeDialogs::ErrorNotice("File not found.\n")},
       "0.00000",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases run on one panel without a restart, so the second starts from the page the first
    // left.
    TypeCell("StringGrid1", 1, 5, "99");
    dialogs.shown.clear();
    dialogs.chosenFiles = {c.chosen};
    Click("Button5");
    EXPECT_EQ(dialogs.shown, c.boxes);
    EXPECT_EQ(Cell("StringGrid1", 1, 5), c.cellAfter);
    EXPECT_EQ(form->TabSheet5->ShowsUnsavedChanges(), c.unsavedAfter);
    form->TabSheet5->Undo();
    EXPECT_EQ(Cell("StringGrid1", 1, 5), c.unsavedAfter ? "0.00000" : "99")
        << "Undo takes back the typing, or the stored race put over it";
    // Puts back what Undo took, so the cancelled case hands its typed 99 on to the next.
    form->TabSheet5->Redo();
  }
  EXPECT_FALSE(game.Exists("VTRACE\\none.txt"));
}

}  // namespace
