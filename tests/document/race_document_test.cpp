/*
 * Checks how edits to a race become undo steps and how drafts survive a trip through a recovery
 * file. Type gets a whole new draft plus the field typed in, and that field decides whether the
 * keystroke joins the last step or starts another. Leaving the field or saving ends a step too.
 * The recovery test writes two drafts, damages the first in the file's text and expects the second
 * to be read still.
 */
#include "document/race_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "document/draft_recovery.h"

namespace {

using document::RaceDocument;
using document::RaceDraft;
using document::TypedField;

TypedField Cell(int row, int column) {
  return {TypedField::Kind::Text, {row, column}, 0};
}

const TypedField kName{TypedField::Kind::Name, {}, 0};

// The index counts from 0, so 4 is the race titled 5; the empty tables give start texts of
// "0.00000".
moddata::StoredRace Stored() {
  return moddata::StoredRaceOf(moddata::RaceSetTables{}, 4, "Hill");
}

// The draft with start X typed as `text`.
RaceDraft WithStartX(const RaceDocument& race, const char* text) {
  // Starts from the current draft, so edits made earlier in other fields stay in it.
  RaceDraft draft = race.Draft();
  draft.page.start[0] = text;
  return draft;
}

RaceDraft WithName(const RaceDocument& race, const char* name) {
  RaceDraft draft = race.Draft();
  draft.name = QString::fromLatin1(name);
  return draft;
}

TEST(RaceDocument, TypingInOneFieldIsOneStepUntilTheFieldIsLeft) {
  RaceDocument race(moddata::RaceSet::North, 4, Stored(), QString());
  EXPECT_EQ(race.Title(), "North race 5");
  EXPECT_EQ(race.Draft().name, "Hill");
  for (const char* text : {"4", "40", "40.5"}) race.Type(Cell(0, 1), WithStartX(race, text));
  EXPECT_EQ(race.History().count(), 1);
  race.Type(kName, WithName(race, "Hills"));
  EXPECT_EQ(race.History().count(), 2) << "another field";
  // Without this the next text would join the "Hills" step and, being "Hill" again, cancel it.
  race.EndTyping();
  race.Type(kName, WithName(race, "Hill"));
  EXPECT_EQ(race.History().count(), 3) << "the same field, left and typed in again";
  EXPECT_TRUE(race.IsModified());

  race.Undo();
  EXPECT_EQ(race.Draft().name, "Hills");
  // Only the name goes back; the three start keystrokes are a single step, which the third Undo
  // takes back whole.
  race.Undo();
  EXPECT_EQ(race.Draft().name, "Hill");
  EXPECT_EQ(race.Content().start[0], "40.5");
  race.Undo();
  EXPECT_EQ(race.Content().start[0], "0.00000");
  EXPECT_FALSE(race.IsModified());
  race.Redo();
  EXPECT_EQ(race.Content().start[0], "40.5");
}

TEST(RaceDocument, TypedBackAsItWasIsNoStepAndNoChange) {
  RaceDocument race(moddata::RaceSet::South, 0, Stored(), QString());
  const unsigned revision = race.Revision();
  race.Type(Cell(3, 2), WithStartX(race, "9"));
  // Joins the step of "9", which then ends where it began and is dropped.
  race.Type(Cell(3, 2), WithStartX(race, "0.00000"));
  EXPECT_EQ(race.History().count(), 0);
  EXPECT_FALSE(race.IsModified());
  EXPECT_GT(race.Revision(), revision) << "views still follow every keystroke";
}

// Saved: unmodified, and typing after a save is a step of its own; a reload
// is one step that Undo takes back.
TEST(RaceDocument, SaveAndReloadSetWhatCountsAsUnsaved) {
  RaceDocument race(moddata::RaceSet::North, 4, Stored(), QString());
  int changes = 0;
  QObject viewer;
  race.WhenChanged(&viewer, [&changes] { ++changes; });
  race.Type(Cell(0, 1), WithStartX(race, "1"));
  moddata::StoredRace saved = Stored();
  saved.values.start[0] = 1;
  // The stored page text still reads "0.00000" while the draft reads "1"; the draft given here is
  // what counts as saved.
  race.MarkSaved(saved, race.Draft());
  EXPECT_FALSE(race.IsModified());
  race.Type(Cell(0, 1), WithStartX(race, "12"));
  EXPECT_EQ(race.History().count(), 2) << "not merged across the save";

  moddata::StoredRace onDisk = Stored();
  onDisk.page.start[1] = "5.00000";
  onDisk.name = "Renamed";
  race.Reload(onDisk);
  EXPECT_FALSE(race.IsModified());
  EXPECT_EQ(race.Content().start[1], "5.00000");
  EXPECT_EQ(race.Draft().name, "Renamed");
  race.Undo();
  // The reload had replaced the unsaved "12"; back again, it differs from the disk.
  EXPECT_EQ(race.Content().start[0], "12");
  EXPECT_TRUE(race.IsModified());
  // Type, MarkSaved, Type, Reload and Undo make the five.
  EXPECT_EQ(changes, 5);
}

TEST(DraftRecovery, KeepsEveryTextAndLeavesOutWhatIsNoDraft) {
  QTemporaryDir folder;
  const std::filesystem::path file = folder.filePath(QStringLiteral("r.json")).toStdString();
  RaceDraft draft = document::DraftOf(Stored(), QString());
  draft.name = QStringLiteral("Łódź Drift");
  draft.page.thresholds[2] = {99, 59};
  draft.page.checkpoints[99] = {"a", "", " 1e3 ", "-7"};
  // Index 49 is written as "race": 50, the text the first damage looks for.
  const std::vector<document::RecoveredDraft> drafts = {{moddata::RaceSet::South, 49, draft},
                                                        {moddata::RaceSet::North, 0, {}}};
  ASSERT_TRUE(document::WriteRecovery(file, drafts));
  EXPECT_EQ(document::ReadRecovery(file), drafts);

  struct Damage {
    const char* what;
    const char* from;
    const char* to;
  };
  const Damage damages[] = {
      {"race 51", R"("race": 50)", R"("race": 51)"},
      {"no set of ours", R"("set": "south")", R"("set": "east")"},
      {"a name that is no text", R"("name": "Łódź Drift")", R"("name": 7)"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    QFile json(QString::fromStdString(file.string()));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    QByteArray text = json.readAll();
    json.close();
    // Fails here if the file spells the entry differently, since the replacement would then change
    // nothing.
    ASSERT_TRUE(text.contains(damage.from));
    text.replace(damage.from, damage.to);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    json.write(text);
    json.close();
    EXPECT_EQ(document::ReadRecovery(file).size(), 1u) << "the other draft stays";
    // Starts the next case undamaged; a leftover "race": 51 would drop the draft whatever that
    // case changed.
    ASSERT_TRUE(document::WriteRecovery(file, drafts));
  }
  EXPECT_TRUE(
      document::ReadRecovery(folder.filePath(QStringLiteral("none")).toStdString()).empty());
}

}  // namespace
