#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace ui {

enum class BoxIcon { None, Error };
// YesNoDefaultNo: Enter answers No, for a question whose Yes risks the user's data.
// SaveDiscardCancel: before unsaved changes would go; Enter saves, Escape cancels.
// OverwriteReloadCancel: before a Save would write over what another program
// wrote; Enter and Escape cancel.
// Cancel: a wait the user may give up (Dialogs::WaitUntil).
enum class BoxButtons {
  Ok,
  YesNo,
  YesNoDefaultNo,
  SaveDiscardCancel,
  OverwriteReloadCancel,
  Cancel
};
// The button that closed a box; a box closed without one (Escape, the title
// bar's close) answers Cancel where it has that button, else No.
enum class BoxAnswer { Ok, Yes, No, Save, Discard, Cancel, Overwrite, Reload };

// Everything a message box shows: the window layer builds these, the Dialogs
// implementation only puts them on screen (or, in tests, records them).
struct BoxContent {
  QString title;
  QString text;  // "\r\n" marks a line break
  BoxIcon icon = BoxIcon::None;
  BoxButtons buttons = BoxButtons::Ok;

  bool operator==(const BoxContent&) const = default;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal box with no owner window and waits for its answer.
  virtual BoxAnswer Show(const BoxContent& box) = 0;
  // Lets the user pick a race text file (typed names of missing files too),
  // starting in `folder`; nothing when cancelled.
  virtual std::optional<QString> ChooseTextFile(const QString& folder) = 0;
  // Waits until `ready` answers true, asking it every few hundredths of a
  // second, with a busy cursor; once the wait has lasted a second, `box` (with
  // a Cancel button) says what it waits for. False when the user cancelled.
  virtual bool WaitUntil(const BoxContent& box, const std::function<bool()>& ready) = 0;
};

// A box with an OK button and no icon: failures and notices under "Error".
void Notice(Dialogs& dialogs, const QString& title, const QString& text);

// A question titled "Confirm" with Yes and No and no icon; true only for Yes.
bool Confirm(Dialogs& dialogs, const QString& text);

// The standard error box for an error that ends a command: title "Vantorra",
// error icon, the message with the full-stop rule applied.
void ShowStandardError(Dialogs& dialogs, const std::string& message);

// The real boxes: QMessageBox, application-modal.
class QtDialogs : public Dialogs {
 public:
  BoxAnswer Show(const BoxContent& box) override;
  std::optional<QString> ChooseTextFile(const QString& folder) override;
  bool WaitUntil(const BoxContent& box, const std::function<bool()>& ready) override;
};

}  // namespace ui
