#pragma once

#include <QLineEdit>

namespace ui {

// The race name edit. Typing never makes the name longer than the typing limit,
// as in a length-limited edit box: an insertion, a paste or a typed replacement
// of a selection is cut to fit, and deleting is always possible. A longer name
// read from the names file is shown, and kept, whole.
class RaceNameEdit : public QLineEdit {
 public:
  static constexpr int kTypingLimit = 39;

  RaceNameEdit(const QString& text, QWidget* parent);

  // Shows a stored name, however long.
  void ShowName(const QString& name);

 private:
  class TypingLimit;

  QString before_;  // the text as it was before the edit being checked
  bool showingStored_ = false;
};

}  // namespace ui
