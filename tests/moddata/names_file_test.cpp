/*
 * Checks how lists of race names are parsed, read, written and looked up, and how their bytes are
 * converted between Windows-1252 and UTF-8. Names stay raw Windows-1252 bytes from file to list
 * and back; the conversion is a separate step with its own tests at the end. The file tests work
 * in a temporary game folder and compare the bytes on disk as well as the returned list. Failures
 * arrive as exceptions, and ExpectModError compares their full text, so a change of wording breaks
 * these tests.
 */
#include "moddata/races/names_file.h"

#include <gtest/gtest.h>

#include "expect_error.h"
#include "file_size_limit.h"
#include "game_folder.h"
#include "moddata/files/file_handle.h"
#include "moddata/files/windows1252.h"

namespace {

using moddata::NamesList;
using testing_support::ExpectModError;
using testing_support::GameFolder;

TEST(ParseNamesText, LineEndsAndTheNulByte) {
  struct Case {
    std::string text;
    NamesList names;
  };
  // CR LF counts as one line end, but LF CR counts as two: in "One\n\rTwo" the LF ends the first
  // line and the CR ends an empty one, which gives three names. A line end at the very end of the
  // text starts no further name, so "\r\n" is one empty name, while an empty text is no name at
  // all. A NUL byte at the front leaves the list empty. Blanks around a name are part of it.
  const Case cases[] = {
      {"", {}},
      {"One", {"One"}},
      {"One\r\nTwo\r\n", {"One", "Two"}},
      {"One\nTwo\n", {"One", "Two"}},
      {"One\rTwo\r", {"One", "Two"}},
      {"One\r\nTwo", {"One", "Two"}},
      {"One\n\rTwo", {"One", "", "Two"}},
      {"\r\n", {""}},
      {"One\r\n\r\n\r\nFour", {"One", "", "", "Four"}},
      {"One\r\nTw\0o\r\nThree", {"One", "Tw"}},
      {std::string("\0One\r\n", 6), {}},
      {"  padded  \r\n", {"  padded  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(moddata::ParseNamesText(c.text), c.names);
  }
}

TEST(ReadNamesFile, KeepsEveryLineWhateverTheCount) {
  GameFolder game;
  std::string text;
  for (int i = 1; i <= 49; ++i) text += "Race " + std::to_string(i) + "\r\n";
  // The last name has no line end and must still count: 49 ended lines and this one make 50.
  game.Write("VTRACE\\N_Names.ans", text + "R\xE9sum\xE9");
  const NamesList names = moddata::ReadNamesFile(game.folder, "VTRACE\\N_Names.ans");
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names[0], "Race 1");
  EXPECT_EQ(names[49], "R\xE9sum\xE9") << "bytes are kept as in the file";
}

TEST(ReadNamesFile, FailureNamesTheFullPathAndTheReason) {
  GameFolder game;
  const std::string path = game.PathOf("VTRACE/N_Names.ans").string();
  ExpectModError([&] { moddata::ReadNamesFile(game.folder, "VTRACE\\N_Names.ans"); },
                 "Cannot open file \"" + path + "\". No such file or directory");
  EXPECT_FALSE(game.Exists("VTRACE\\N_Names.ans")) << "reading never creates the file";

  // A directory now stands where the file was missing, so the same call has to give the other
  // reason with the same path in front.
  std::filesystem::create_directory(game.PathOf("VTRACE\\N_Names.ans"));
  ExpectModError([&] { moddata::ReadNamesFile(game.folder, "VTRACE\\N_Names.ans"); },
                 "Cannot open file \"" + path + "\". Is a directory");
}

TEST(WriteNamesFile, EveryEntryEndsWithCrLfAndTheFileIsReplaced) {
  GameFolder game;
  // Longer than the new text, so that bytes left over from the former file would show behind the
  // last name.
  game.Write("VTRACE\\S_Names.ans", std::string(500, 'x'));
  moddata::WriteNamesFile(game.folder, "VTRACE\\S_Names.ans", {"Grove", "", "Caf\xE9"});
  EXPECT_EQ(game.Read("VTRACE\\S_Names.ans"), "Grove\r\n\r\nCaf\xE9\r\n");
  // The empty entry in the middle has to survive the round trip, since a name belongs to a race by
  // its position in the list.
  EXPECT_EQ(moddata::ReadNamesFile(game.folder, "VTRACE\\S_Names.ans"),
            (NamesList{"Grove", "", "Caf\xE9"}));
}

TEST(WriteNamesFile, RefusedWhileAnotherProgramHasTheFileOpen) {
  GameFolder game;
  game.Write("VTRACE\\S_Names.ans", "Old\r\n");
  // The handle stays open until the test ends. Even a reader that shares the file is enough for
  // the write to be refused, and the former content must then be untouched.
  moddata::FileHandle reader(game.PathOf("VTRACE\\S_Names.ans"), moddata::OpenMode::ReadOnly,
                             moddata::Sharing::Shared);
  ASSERT_TRUE(reader.IsOpen());
  ExpectModError([&] { moddata::WriteNamesFile(game.folder, "VTRACE\\S_Names.ans", {"New"}); },
                 "Cannot create file \"" + game.PathOf("VTRACE/S_Names.ans").string() +
                     "\". The file is in use by another program");
  EXPECT_EQ(game.Read("VTRACE\\S_Names.ans"), "Old\r\n");
}

// Names that grow past what the disk can take are refused before a byte
// changes, so no new name lands in front of old ones.
TEST(WriteNamesFile, ADiskThatFillsLeavesEveryFormerName) {
  GameFolder game;
  const std::string former = "First\r\nSecond\r\nThird\r\n";  // 22 bytes
  game.Write("VTRACE\\N_Names.ans", former);
  // The limit ends with the call, before a failure is written out.
  ExpectModError(
      [&] {
        // The new list takes 8 + 8 + 7 + 7 = 30 bytes with its line ends. That is above the limit
        // of 25, while the former 22 bytes fit, so the write can begin within the limit but cannot
        // be completed.
        testing_support::FileSizeLimit limit(25);
        moddata::WriteNamesFile(game.folder, "VTRACE\\N_Names.ans",
                                {"Fourth", "Second", "Third", "First"});
      },
      "Could not write file \"" + game.PathOf("VTRACE/N_Names.ans").string() +
          "\". File too large");
  EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"), former);
}

// Only the race's own line goes in: the others are what the file holds now,
// not what a list read earlier held; a file that cannot be read takes the list.
TEST(WriteNameLine, PutsOneLineIntoTheFileAsItIsNow) {
  struct Case {
    const char* what;
    std::optional<std::string> onDisk;  // none: no file
    std::string written;
  };
  const Case cases[] = {
      {"another line renamed meanwhile", "A\r\nImported\r\nC\r\n", "New\r\nImported\r\nC\r\n"},
      {"a shorter file grows", "A\r\n", "New\r\n"},
      {"no file: the list", std::nullopt, "New\r\nb\r\nc\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    if (c.onDisk) game.Write("VTRACE\\N_Names.ans", *c.onDisk);
    // Index 0 is replaced. The list a, b, c must show up only where no file exists, and the
    // returned list has to match what the file now holds, so that a caller can go on with it.
    const NamesList written =
        moddata::WriteNameLine(game.folder, "VTRACE\\N_Names.ans", 0, "New", {"a", "b", "c"});
    EXPECT_EQ(game.Read("VTRACE\\N_Names.ans"), c.written);
    EXPECT_EQ(written, moddata::ParseNamesText(c.written));
  }
  GameFolder game;
  game.Write("VTRACE\\N_Names.ans", "A\r\n");
  // Index 2 lies two places past the single line in the file. The gap at index 1 is filled with
  // that place's default name, "Race Name 2", so the new name still lands on its own line.
  EXPECT_EQ(moddata::WriteNameLine(game.folder, "VTRACE\\N_Names.ans", 2, "Third", {}),
            (NamesList{"A", "Race Name 2", "Third"}));
}

TEST(NameAt, OutOfBoundsIsAListError) {
  const NamesList names = {"Only"};
  EXPECT_EQ(moddata::NameAt(names, 0), "Only");
  // The first index past the end, a negative one and one far outside must be refused alike, with
  // the index in the message.
  for (const int index : {1, -1, 50}) {
    SCOPED_TRACE(index);
    ExpectModError([&] { moddata::NameAt(names, index); },
                   "List index out of bounds (" + std::to_string(index) + ")");
  }
}

TEST(DefaultNamesList, IsRaceName1To50) {
  const NamesList names = moddata::DefaultNamesList();
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "Race Name 1");
  EXPECT_EQ(names.back(), "Race Name 50");
}

TEST(Windows1252ToUtf8, DecodesTheCodePage) {
  EXPECT_EQ(moddata::Windows1252ToUtf8("Plain"), "Plain");
  // Bytes from 0x80 to 0x9F are where the code page departs from Latin-1: 0x80 is the euro sign,
  // U+20AC. The byte 0x81 has no character assigned and becomes the control code U+0081, so it is
  // not lost.
  EXPECT_EQ(moddata::Windows1252ToUtf8("Caf\xE9 \x80 \x99 \x9F"), "Caf\u00E9 \u20AC \u2122 \u0178");
  EXPECT_EQ(moddata::Windows1252ToUtf8("\x81\xFF"), "\u0081\u00FF");
}

}  // namespace

namespace {

TEST(Utf8ToWindows1252, EncodesWhatTheCodePageHoldsAndMarksTheRest) {
  // One question mark stands for a whole character and not for one of its bytes: the emoji takes
  // four bytes in UTF-8 and gives a single mark. A sequence cut short, such as a lone 0xC3 at the
  // end, gives one as well.
  const std::pair<std::string, std::string> cases[] = {
      {"Plain", "Plain"},
      {"Caf\u00E9 \u20AC \u2122 \u0178 \u00FF", "Caf\xE9 \x80 \x99 \x9F \xFF"},
      {"\u0081", "\x81"},
      {"\u4E2D \u0100 \U0001F600", "? ? ?"},
      {"bad \xC3", "bad ?"},
  };
  for (const auto& [utf8, bytes] : cases) {
    EXPECT_EQ(moddata::Utf8ToWindows1252(utf8), bytes);
    // A question mark in the result means that something was lost, so only the other cases can be
    // turned back into the text they came from.
    if (bytes.find('?') == std::string::npos) {
      EXPECT_EQ(moddata::Windows1252ToUtf8(bytes), utf8);
    }
  }
}

}  // namespace
