#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>

namespace ui {

// Leaves undo and redo to the shortcuts of the window's history: installed on
// an edit or a spin box, whose own undo would otherwise take the keys and
// change the text as a new edit of its own.
class HistoryKeys : public QObject {
 public:
  explicit HistoryKeys(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool keyEvent =
        event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (keyEvent && IsHistoryKey(*static_cast<QKeyEvent*>(event))) {
      // Not the field's: the history's shortcut runs, and with nothing to undo
      // the key does nothing.
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool IsHistoryKey(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           pressed == QKeySequence(Qt::CTRL | Qt::Key_Y) ||
           pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  }
};

}  // namespace ui
