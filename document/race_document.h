#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "moddata/races/race_page_content.h"
#include "moddata/races/race_set.h"
#include "moddata/races/stored_race.h"

namespace document {

// What a designer page edits of one race: its texts and its name as shown.
struct RaceDraft {
  moddata::RacePageContent page;
  QString name;

  bool operator==(const RaceDraft&) const = default;
};

// Where typing goes on: a start edit or grid cell (moddata::PageField), a
// threshold box, or the name. Typing in one field is one step until the field
// is left.
struct TypedField {
  enum class Kind { Text, ThresholdMinutes, ThresholdSeconds, Name };
  Kind kind = Kind::Text;
  moddata::PageField text;  // for Text
  int medal = 0;            // for the threshold boxes

  bool operator==(const TypedField&) const = default;
};

// One race as the panel edits it: what it holds now, what it held when last
// loaded or saved (and what its files held then), and the one history of its
// edits. Every view (the designer page, the map, the marks) draws the document
// and changes it only through it, so there is one copy of the race to save,
// undo, check and plot.
class RaceDocument : public QObject {
 public:
  // A race whose names file has no line for it shows `nameWithoutLine`.
  RaceDocument(moddata::RaceSet set, int raceIndex, moddata::StoredRace stored,
               const QString& nameWithoutLine, QObject* parent = nullptr);

  moddata::RaceSet Set() const { return set_; }
  int RaceIndex() const { return raceIndex_; }
  // "North race 7", as messages name the race.
  QString Title() const;

  const RaceDraft& Draft() const { return draft_; }
  const moddata::RacePageContent& Content() const { return draft_.page; }
  // What the race's files held when it was last loaded or saved.
  const moddata::StoredRace& Stored() const { return stored_; }
  // The draft differs from what was last loaded or saved; typing a text back as
  // it was is no change.
  bool IsModified() const { return draft_ != savedDraft_; }
  // Counts every change of the draft, so a view can tell whether it shows the
  // draft as it is.
  unsigned Revision() const { return revision_; }

  // A change made at once (paste, insert, a point placed, Load txt): one step.
  void Apply(const QString& what, const moddata::RacePageContent& page);
  void Apply(const QString& what, const RaceDraft& draft);
  // What a field shows while it is typed in: one step per field, merged until
  // EndTyping.
  void Type(const TypedField& field, const RaceDraft& draft);
  // The field typed in was left: the next typing is a step of its own.
  void EndTyping();
  void Undo();
  void Redo();
  QUndoStack& History() { return history_; }

  // The name line the race's names file holds, read after the race: the
  // stored name and the one shown. Not a step.
  void TakeStoredName(std::string name);
  // The race was written: `stored` is what its files hold now.
  void MarkSaved(const moddata::StoredRace& stored, const RaceDraft& saved);
  // The race as its files hold it now replaces the draft as one step, which
  // Undo takes back; nothing is unsaved then.
  void Reload(const moddata::StoredRace& stored);

  // Calls `changed` after every change of the draft and of its saved state,
  // while `context` lives.
  void WhenChanged(QObject* context, std::function<void()> changed);

 private:
  class Step;
  void Push(const QString& what, const RaceDraft& after, std::optional<TypedField> typing);
  void Show(const RaceDraft& draft);
  void Changed();

  moddata::RaceSet set_;
  int raceIndex_;
  moddata::StoredRace stored_;
  RaceDraft draft_;
  RaceDraft savedDraft_;
  unsigned revision_ = 0;
  std::optional<TypedField> typing_;  // the field whose typing the top step holds
  QUndoStack history_;
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> observers_;
};

// "North race 7": race k of a set as messages name it.
QString RaceTitle(moddata::RaceSet set, int raceIndex);

// The draft a stored race is shown as; with no name line, `nameWithoutLine`.
RaceDraft DraftOf(const moddata::StoredRace& stored, const QString& nameWithoutLine);

}  // namespace document
