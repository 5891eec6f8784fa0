/*
 * Keeps undo steps as whole page contents, before and after, and reaches the page only through the
 * read and show functions it is given. `recorded_` is the content the history last knew: typing is
 * found by comparing the page with it, and each step starts from it. Showing content goes through
 * ShowQuietly, which updates that record and keeps the change from being recorded as typing.
 */
#include "page_history.h"

#include <utility>

namespace ui {
namespace {

// Many more steps than a session of race design takes, at a few KiB each.
constexpr int kStepsKept = 500;

}  // namespace

class PageHistory::Step : public QUndoCommand {
 public:
  Step(PageHistory& history, const QString& what, moddata::RacePageContent before,
       moddata::RacePageContent after)
      : QUndoCommand(what),
        history_(history),
        before_(std::move(before)),
        after_(std::move(after)) {}

  void undo() override { history_.ShowQuietly(before_); }
  // Pushed once the page already shows the change.
  void redo() override {
    // QUndoStack::push calls redo at once. The exchange returns false that first time, so the page
    // is left alone, and true for each real redo.
    if (std::exchange(pushed_, true)) history_.ShowQuietly(after_);
  }

 private:
  PageHistory& history_;
  moddata::RacePageContent before_;
  moddata::RacePageContent after_;
  bool pushed_ = false;
};

PageHistory::PageHistory(Read read, Show show, QObject* parent)
    : QObject(parent),
      read_(std::move(read)),
      show_(std::move(show)),
      undo_(new QAction(QStringLiteral("Undo"), this)),
      redo_(new QAction(QStringLiteral("Redo"), this)) {
  // Set while the stack is still empty, as Qt requires. Past the limit the oldest steps are
  // dropped.
  stack_.setUndoLimit(kStepsKept);
  undo_->setShortcuts(QKeySequence::Undo);
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  for (QAction* action : {undo_, redo_}) {
    // The shortcuts work only while the focus is in a widget the actions were added to, or in a
    // child of it.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The stack signals changes only, so the starting state is set by hand.
    action->setEnabled(false);
  }
  connect(undo_, &QAction::triggered, this, &PageHistory::Undo);
  connect(redo_, &QAction::triggered, this, &PageHistory::Redo);
  connect(&stack_, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
  connect(&stack_, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
}

void PageHistory::Start(const moddata::RacePageContent& content) {
  // The new content becomes the baseline, with no step leading back to the page before it.
  stack_.clear();
  ShowQuietly(content);
}

void PageHistory::RecordTyping() {
  // Showing content may change the fields and lead back here; those changes are not typing.
  if (showing_) return;
  moddata::RacePageContent now = read_();
  if (now != recorded_) Push(QStringLiteral("Typing"), now);
}

void PageHistory::Apply(const QString& what, const moddata::RacePageContent& content) {
  RecordTyping();  // a change typed and not yet finished is a step of its own
  if (content == recorded_) return;
  // Copied first, since ShowQuietly overwrites `recorded_`.
  moddata::RacePageContent before = recorded_;
  ShowQuietly(content);
  stack_.push(new Step(*this, what, std::move(before), content));
}

void PageHistory::Undo() {
  // Text typed since the last record becomes a step first, so it is what this undo takes back, and
  // redo can restore it.
  RecordTyping();
  stack_.undo();
}

void PageHistory::Redo() {
  stack_.redo();
}

void PageHistory::Push(const QString& what, const moddata::RacePageContent& after) {
  // The old record becomes the step's start and `after` the new record. The page is not shown
  // again, as it already holds the typed text.
  stack_.push(new Step(*this, what, std::exchange(recorded_, after), after));
}

void PageHistory::ShowQuietly(const moddata::RacePageContent& content) {
  showing_ = true;
  show_(content);
  showing_ = false;
  recorded_ = content;
}

}  // namespace ui
