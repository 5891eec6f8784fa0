/*
 * Puts the program's questions, notices and waits on screen through Qt. The free functions only
 * fill in a BoxContent and pass it to the Dialogs interface, so they work with another
 * implementation too. QtDialogs::Show turns the button set into Qt's buttons with ButtonsOf and
 * the result back with AnswerOf, so a new standard button needs a place in both. Boxes with
 * buttons added by name are answered before AnswerOf is reached.
 */
#include "dialogs.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include "moddata/files/message_text.h"

namespace ui {

void Notice(Dialogs& dialogs, const QString& title, const QString& text) {
  dialogs.Show({title, text, BoxIcon::None, BoxButtons::Ok});
}

bool Confirm(Dialogs& dialogs, const QString& text) {
  return dialogs.Show({QStringLiteral("Confirm"), text, BoxIcon::None, BoxButtons::YesNo}) ==
         BoxAnswer::Yes;
}

void ShowStandardError(Dialogs& dialogs, const std::string& message) {
  dialogs.Show({QStringLiteral("Vantorra"), QString::fromStdString(moddata::WithFullStop(message)),
                BoxIcon::Error, BoxButtons::Ok});
}

namespace {

QMessageBox::StandardButtons ButtonsOf(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
      return QMessageBox::Ok;
    case BoxButtons::YesNo:
    case BoxButtons::YesNoDefaultNo:
      return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::SaveDiscardCancel:
      return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case BoxButtons::OverwriteReloadCancel:
      return QMessageBox::Cancel;  // the other two are added by name
    case BoxButtons::Cancel:
      return QMessageBox::Cancel;
  }
  // Reached only by a value outside the enum; with no default case above, a compiler can warn when
  // a new button set is not handled.
  return QMessageBox::Ok;
}

BoxAnswer AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return BoxAnswer::Ok;
    case QMessageBox::Yes:
      return BoxAnswer::Yes;
    case QMessageBox::Save:
      return BoxAnswer::Save;
    case QMessageBox::Discard:
      return BoxAnswer::Discard;
    case QMessageBox::Cancel:
      return BoxAnswer::Cancel;
    // QMessageBox::No ends up here together with every value not listed, so an unexpected result
    // never counts as consent.
    default:
      return BoxAnswer::No;
  }
}

}  // namespace

BoxAnswer QtDialogs::Show(const BoxContent& box) {
  QMessageBox message(box.icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                      box.title, QString(box.text).replace(QStringLiteral("\r\n"), "\n"),
                      ButtonsOf(box.buttons));
  if (box.buttons == BoxButtons::YesNoDefaultNo) message.setDefaultButton(QMessageBox::No);
  if (box.buttons == BoxButtons::SaveDiscardCancel) {
    message.setDefaultButton(QMessageBox::Save);
    message.setEscapeButton(QMessageBox::Cancel);
  }
  if (box.buttons == BoxButtons::OverwriteReloadCancel) {
    QAbstractButton* overwrite =
        message.addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole);
    QAbstractButton* reload = message.addButton(QStringLiteral("Reload"), QMessageBox::ResetRole);
    message.setDefaultButton(QMessageBox::Cancel);
    message.setEscapeButton(QMessageBox::Cancel);
    message.setWindowModality(Qt::ApplicationModal);
    message.exec();
    // Buttons added by name have no StandardButton value for exec to return, so the clicked button
    // itself is compared. Escape counts as a click on Cancel and falls through to the last return.
    if (message.clickedButton() == overwrite) return BoxAnswer::Overwrite;
    if (message.clickedButton() == reload) return BoxAnswer::Reload;
    return BoxAnswer::Cancel;
  }
  message.setWindowModality(Qt::ApplicationModal);
  return AnswerOf(message.exec());
}

// Works in two stages: a polling loop for the first second, then a box whose own event loop drives
// a timer. `ready` runs on the calling thread about every 50 ms, some 20 times before the box
// appears, so it must return quickly. If it is true at the first call, there is no delay at all.
bool QtDialogs::WaitUntil(const BoxContent& box, const std::function<bool()>& ready) {
  constexpr int kAskedMs = 50;
  constexpr qint64 kBoxAfterMs = 1000;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on each way out, including an exception from `ready`; override cursors
  // stack, so each set needs its restore.
  const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
  // The first second without a box: most waits end well within it.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kBoxAfterMs) {
    if (ready()) return true;
    // Windows still repaint and timers and queued calls still run here, so other code can run
    // during the wait. Clicks and keys stay queued until events are next processed without this
    // flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(kAskedMs);
  }
  QMessageBox message(QMessageBox::NoIcon, box.title,
                      QString(box.text).replace(QStringLiteral("\r\n"), "\n"), QMessageBox::Cancel);
  message.setWindowModality(Qt::ApplicationModal);
  bool done = false;
  QTimer asking;
  QObject::connect(&asking, &QTimer::timeout, &message, [&] {
    if (!ready()) return;
    // Both this accept and the Cancel button end exec; `done` tells them apart. Cancel answers
    // false even if the work finished since the last tick.
    done = true;
    message.accept();
  });
  asking.start(kAskedMs);
  message.exec();
  return done;
}

std::optional<QString> QtDialogs::ChooseTextFile(const QString& folder) {
  QFileDialog chooser(nullptr, QString(), folder, QStringLiteral("Text (*.txt)"));
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile also accepts a typed name with no file behind it, so the path returned may not exist.
  chooser.setFileMode(QFileDialog::AnyFile);
  chooser.setWindowModality(Qt::ApplicationModal);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::nullopt;
  return chooser.selectedFiles().front();
}

}  // namespace ui
