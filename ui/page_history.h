#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

#include "moddata/race_page_content.h"

namespace ui {

// The undo history of one designer page's texts: its thresholds, start and
// grid. Each step holds the page's content before and after it. Edits the
// user types are recorded when they are finished; changes the panel makes
// (paste, insert, Load txt, a point placed on the map, ...) go through Apply,
// one step each. Picking another race starts a fresh history.
class PageHistory : public QObject {
 public:
  using Read = std::function<moddata::RacePageContent()>;
  using Show = std::function<void(const moddata::RacePageContent&)>;

  // `read` takes the page's content from its widgets, `show` puts a content
  // into them; what `show` changes is never recorded as typing.
  PageHistory(Read read, Show show, QObject* parent);

  // Shows `content` on the page as the start of a fresh history.
  void Start(const moddata::RacePageContent& content);
  // A change the user finished typing: one step, when the page differs from
  // what was last recorded.
  void RecordTyping();
  // The content the page's widgets show now, read from them, not from the
  // history.
  moddata::RacePageContent ShownContent() const { return read_(); }
  // Shows `content` on the page as one step named `what`.
  void Apply(const QString& what, const moddata::RacePageContent& content);

  void Undo();
  void Redo();
  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }

 private:
  class Step;
  void Push(const QString& what, const moddata::RacePageContent& after);
  void ShowQuietly(const moddata::RacePageContent& content);

  Read read_;
  Show show_;
  QUndoStack stack_;
  moddata::RacePageContent recorded_;  // what the page showed after the last step
  bool showing_ = false;               // the history itself writes the page: no typing to record
  QAction* undo_;
  QAction* redo_;
};

}  // namespace ui
