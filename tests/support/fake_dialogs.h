#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "ui/common/dialogs.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace ui {
inline void PrintTo(const BoxContent& box, std::ostream* os) {
  *os << "{title \"" << box.title.toStdString() << "\", text \"" << box.text.toStdString() << "\", "
      << (box.icon == BoxIcon::Error ? "error icon" : "no icon") << ", "
      << (box.buttons == BoxButtons::Ok                      ? "OK"
          : box.buttons == BoxButtons::SaveDiscardCancel     ? "Save/Discard/Cancel"
          : box.buttons == BoxButtons::OverwriteReloadCancel ? "Overwrite/Reload/Cancel"
          : box.buttons == BoxButtons::Cancel                ? "Cancel"
                                                             : "Yes/No")
      << "}";
}
}  // namespace ui

namespace testing_support {

// Records every box the panel shows and answers questions from a script.
// A Yes/No question with no scripted answer is answered No; a question about
// unsaved changes or a race changed on disk, Cancel.
class FakeDialogs : public ui::Dialogs {
 public:
  ui::BoxAnswer Show(const ui::BoxContent& box) override {
    using enum ui::BoxAnswer;
    if (onShow) onShow(box);
    shown.push_back(box);
    switch (box.buttons) {
      case ui::BoxButtons::Ok:
        return Ok;
      case ui::BoxButtons::SaveDiscardCancel:
        return Next(unsavedAnswers, Cancel);
      case ui::BoxButtons::OverwriteReloadCancel:
        return Next(changedOnDiskAnswers, Cancel);
      case ui::BoxButtons::Cancel:
        return Cancel;
      case ui::BoxButtons::YesNo:
      case ui::BoxButtons::YesNoDefaultNo:
        break;
    }
    if (IsCopyQuestion(box)) return goOnWithoutCopy ? Yes : No;
    return Next(answers, false) ? Yes : No;
  }

  // The boxes of the panel's kinds, as the user sees them.
  static ui::BoxContent ErrorNotice(const QString& text) {
    return {QStringLiteral("Error"), text, ui::BoxIcon::None, ui::BoxButtons::Ok};
  }
  static ui::BoxContent StandardError(const QString& text) {
    return {QStringLiteral("Vantorra"), text, ui::BoxIcon::Error, ui::BoxButtons::Ok};
  }
  // The question a command asks when it cannot keep a copy of its files first.
  static bool IsCopyQuestion(const ui::BoxContent& box) {
    return box.buttons == ui::BoxButtons::YesNoDefaultNo &&
           box.text.startsWith(
               QStringLiteral("Could not keep a copy of the files this command changes: "));
  }

  // Records the box as shown at once, then asks `ready` until it answers, for
  // up to half a minute; or gives up at once when the test cancels waits.
  bool WaitUntil(const ui::BoxContent& box, const std::function<bool()>& ready) override {
    if (onShow) onShow(box);
    shown.push_back(box);
    if (cancelWaits) return false;
    for (int asked = 0; asked < 3000; ++asked) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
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
  std::deque<bool> answers;  // Yes (true) or No, in turn
  // Save, Discard or Cancel for each question about unsaved changes, in turn.
  std::deque<ui::BoxAnswer> unsavedAnswers;
  // Overwrite, Reload or Cancel for each question about a race changed on disk.
  std::deque<ui::BoxAnswer> changedOnDiskAnswers;
  // The answer to every "Go on without a copy?", apart from the other questions.
  bool goOnWithoutCopy = false;
  // Whether the user cancels every wait (WaitUntil) rather than waits it out.
  bool cancelWaits = false;
  // Called as each box shows, before it is answered, for a test to note what
  // the window looks like at that moment.
  std::function<void(const ui::BoxContent&)> onShow;
  // What the file chooser answers, in turn; an empty name, or none left, cancels.
  std::deque<QString> chosenFiles;
  std::vector<QString> chooserFolders;

 private:
  template <class Answer>
  static Answer Next(std::deque<Answer>& script, Answer unscripted) {
    if (script.empty()) return unscripted;
    const Answer answer = script.front();
    script.pop_front();
    return answer;
  }
};

}  // namespace testing_support
