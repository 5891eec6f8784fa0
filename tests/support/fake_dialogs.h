#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "ui/dialogs.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace ui {
inline void PrintTo(const BoxContent& box, std::ostream* os) {
  *os << "{title \"" << box.title.toStdString() << "\", text \"" << box.text.toStdString() << "\", "
      << (box.icon == BoxIcon::Error ? "error icon" : "no icon") << ", "
      << (box.buttons == BoxButtons::YesNo ? "Yes/No" : "OK") << "}";
}
}  // namespace ui

namespace testing_support {

// Records every box the panel shows and answers questions from a script.
// A question with no scripted answer is answered No.
class FakeDialogs : public ui::Dialogs {
 public:
  bool Show(const ui::BoxContent& box) override {
    if (onShow) onShow(box);
    shown.push_back(box);
    if (box.buttons == ui::BoxButtons::Ok) return true;
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // The boxes of the panel's kinds, as the user sees them.
  static ui::BoxContent ErrorNotice(const QString& text) {
    return {QStringLiteral("Error"), text, ui::BoxIcon::None, ui::BoxButtons::Ok};
  }
  static ui::BoxContent StandardError(const QString& text) {
    return {QStringLiteral("Vantorra"), text, ui::BoxIcon::Error, ui::BoxButtons::Ok};
  }

  std::optional<QString> ChooseTextFile(const QString& folder) override {
    chooserFolders.push_back(folder);
    if (chosenFiles.empty()) return std::nullopt;
    const QString chosen = chosenFiles.front();
    chosenFiles.pop_front();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  }

  std::vector<ui::BoxContent> shown;
  std::deque<bool> answers;
  // Called as each box shows, before it is answered, for a test to note what
  // the window looks like at that moment.
  std::function<void(const ui::BoxContent&)> onShow;
  // What the file chooser answers, in turn; an empty name, or none left, cancels.
  std::deque<QString> chosenFiles;
  std::vector<QString> chooserFolders;
};

}  // namespace testing_support
