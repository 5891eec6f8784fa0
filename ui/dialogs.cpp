/*
 * Message boxes and a text file picker. The free functions only fill in a BoxContent and pass it
 * to the Dialogs they are given; QtDialogs turns it into a modal Qt box and waits for the answer.
 * That answer comes back as a bool, which Confirm hands on and the other two drop.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "moddata/message_text.h"

namespace ui {

void Notice(Dialogs& dialogs, const QString& title, const QString& text) {
  dialogs.Show({title, text, BoxIcon::None, BoxButtons::Ok});
}

bool Confirm(Dialogs& dialogs, const QString& text) {
  return dialogs.Show({QStringLiteral("Confirm"), text, BoxIcon::None, BoxButtons::YesNo});
}

void ShowStandardError(Dialogs& dialogs, const std::string& message) {
  dialogs.Show({QStringLiteral("Vantorra"), QString::fromStdString(moddata::WithFullStop(message)),
                BoxIcon::Error, BoxButtons::Ok});
}

bool QtDialogs::Show(const BoxContent& box) {
  QMessageBox message(
      box.icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, box.title,
      QString(box.text).replace(QStringLiteral("\r\n"), "\n"),
      box.buttons == BoxButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No);
  // For plain YesNo no default is set here, so Qt picks the button Enter presses.
  if (box.buttons == BoxButtons::YesNoDefaultNo) message.setDefaultButton(QMessageBox::No);
  message.setWindowModality(Qt::ApplicationModal);
  const int answer = message.exec();
  // Escape counts as No in a Yes/No box, so it gives false; in a box with only Ok it counts as Ok
  // and gives true.
  return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::ChooseTextFile(const QString& folder) {
  QFileDialog chooser(nullptr, QString(), folder, QStringLiteral("Text (*.txt)"));
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile also accepts a typed name that does not exist, so the path returned may have no file
  // behind it.
  chooser.setFileMode(QFileDialog::AnyFile);
  chooser.setWindowModality(Qt::ApplicationModal);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::nullopt;
  return chooser.selectedFiles().front();
}

}  // namespace ui
