/*
 * Drives the folder picker through three visits and checks both what ui::ChooseGameFolder returns
 * and where each visit opens. The visits build on one remembered folder, so their order matters:
 * home first, then the first folder, then the second.
 */
#include "ui/game_folder_choice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "game_folder.h"

namespace {

// Runs `answer` on the folder picker once it is shown, as the user's hands.
std::optional<std::filesystem::path> ChooseAnswering(
    const std::function<void(QFileDialog&)>& answer) {
  // Queued ahead of the call below, which does not return until the picker is closed; the zero
  // timer fires inside the picker's own event loop, when it is the active modal widget.
  QTimer::singleShot(0, qApp, [answer] {
    auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(picker, nullptr);
    answer(*picker);
  });
  return ui::ChooseGameFolder();
}

// Goes to the folder, as a double click in the list would, and presses Choose.
void PickFolder(QFileDialog& picker, const std::filesystem::path& folder) {
  picker.setDirectory(QString::fromStdString(folder.string()));
  auto* buttons = picker.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
}

TEST(GameFolderChoice, TheChosenFolderIsTakenAndRememberedAndCancelEndsQuietly) {
  testing_support::GameFolder first, second;
  QString openedAt;
  EXPECT_EQ(ChooseAnswering([&](QFileDialog& picker) {
              openedAt = picker.directory().absolutePath();
              PickFolder(picker, first.root());
            }),
            first.root());
  EXPECT_EQ(openedAt, QDir::homePath());

  EXPECT_EQ(ChooseAnswering([&](QFileDialog& picker) {
              openedAt = picker.directory().absolutePath();
              PickFolder(picker, second.root());
            }),
            second.root());
  EXPECT_EQ(openedAt.toStdString(), first.root().string());

  // Cancelling gives nullopt rather than an empty path. The picker opens at the second folder
  // here, so a later choice replaces the earlier one.
  EXPECT_EQ(ChooseAnswering([&](QFileDialog& picker) {
              openedAt = picker.directory().absolutePath();
              QTest::keyClick(&picker, Qt::Key_Escape);
            }),
            std::nullopt);
  EXPECT_EQ(openedAt.toStdString(), second.root().string());
}

}  // namespace
