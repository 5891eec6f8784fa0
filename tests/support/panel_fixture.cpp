/*
 * Starts the panel on a temporary game folder and drives its controls with simulated mouse and
 * keyboard input. Start or TryStart has to come first, because the lookups and inputs go through
 * form, which is null until then. An input finds its control by name, brings its page to the front
 * through ShowPageOf, then clicks, types or selects. A control that is not found has already
 * failed the test in Find, so the input methods just return.
 */
#include "panel_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "ui/common/panel_settings.h"
#include "ui/common/process_hooks.h"
#include "ui/designer/checkpoint_grid.h"
#include "ui/startup.h"

namespace testing_support {
namespace {

// Select all, delete, type. QTest types only ASCII keys; other characters
// arrive as an input method would.
void ReplaceText(QLineEdit& edit, const QString& text) {
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  // An empty text counts as ASCII: no key is typed and the edit stays empty after the Backspace.
  const bool ascii =
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
  if (ascii) {
    QTest::keyClicks(&edit, text);
  } else {
    edit.insert(text);
  }
}

// The editor open on the grid's current cell, if any.
QLineEdit* OpenEditor(const QTableWidget& table) {
  for (auto* editor : table.viewport()->findChildren<QLineEdit*>()) {
    // Qt deletes a closed editor later, so a hidden one can still be among the viewport's
    // children; only a visible one over the current cell counts.
    if (editor->isVisible() &&
        editor->geometry().intersects(table.visualItemRect(table.currentItem()))) {
      return editor;
    }
  }
  return nullptr;
}

}  // namespace

Panel::Panel(Window window, Pages pages) : window_(window), pages_(pages) {
  ui::SetMapOpensOnRace(false);
}

void Panel::Start() {
  // A failed assertion returns from Start alone, so a caller that must stop too wraps the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(TryStart()) << "start-up ended the program";
  if (window_ == Window::Active) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
}

bool Panel::TryStart() {
  // The old window goes before the new one is built on the same folder and dialogs.
  form.reset();
  // The first two hooks go through this at each call, so a test can still replace waitOneSecond
  // after the start; holdMapDecode is handed over as it stands now.
  const ui::ProcessHooks hooks{
      .waitOneSecond = [this] { waitOneSecond(); },
      .endProcess = [this](int exitCode) { exitCodes.push_back(exitCode); },
      .holdMapDecode = holdMapDecode};
  form = ui::StartPanel(game.root(), dialogs, hooks);
  if (form == nullptr) return false;
  // As a first paint leads to, at once: a hidden window is never painted.
  if (pages_ == Pages::All) form->BuildPagesNotInFront();
  if (window_ != Window::Hidden) form->show();
  return true;
}

QString Panel::Text(const QString& name) const {
  // Not Find, which would fail the test when the name belongs to a label.
  if (const auto* edit = form->findChild<QLineEdit*>(name)) return edit->text();
  const auto* label = Find<QLabel>(name);
  return label != nullptr ? label->text() : QString();
}

QString Panel::Cell(const QString& grid, int column, int row) const {
  const auto* table = dynamic_cast<const ui::CheckpointGrid*>(Find<QTableWidget>(grid));
  return table != nullptr ? table->Cell(column, row) : QString();
}

QString Panel::PathOf(const char* modPath) const {
  return QString::fromStdString(game.PathOf(modPath).string());
}

void Panel::ShowPageOf(QWidget* control) const {
  auto* pages = Find<QTabWidget>(QStringLiteral("PageControl1"));
  if (pages == nullptr) return;
  // Climbs from the control through its parents to the first that is a page; a control outside the
  // pages changes nothing.
  for (QWidget* page = control; page != nullptr; page = page->parentWidget()) {
    const int index = pages->indexOf(page);
    if (index < 0) continue;
    if (pages->currentIndex() == index) return;
    QTabBar* tabs = pages->tabBar();
    if (tabs->isVisible()) {
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    } else {
      pages->setCurrentIndex(index);
    }
    EXPECT_EQ(pages->currentIndex(), index) << "the page did not come to the front";
    return;
  }
}

void Panel::Click(const QString& button) const {
  Click(Find<QPushButton>(button));
}

void Panel::Click(QWidget* control) const {
  if (control == nullptr) return;  // not found: the test has failed already
  ShowPageOf(control);
  QTest::mouseClick(control, Qt::LeftButton);
}

void Panel::Type(const QString& edit, const QString& text) const {
  auto* line = Find<QLineEdit>(edit);
  if (line == nullptr) return;
  ShowPageOf(line);
  ReplaceText(*line, text);
}

void Panel::TypeCell(const QString& grid, int column, int row, const QString& text) const {
  auto* table = Find<QTableWidget>(grid);
  ASSERT_NE(table, nullptr);
  ShowPageOf(table);
  // Callers count cells from 1, item() from 0: column 2, row 5 is item(4, 1).
  QTableWidgetItem* item = table->item(row - 1, column - 1);
  ASSERT_NE(item, nullptr) << "no cell " << column << ", " << row;
  table->scrollToItem(item);
  table->setCurrentItem(item);  // opens the cell's editor, as a click does
  if (OpenEditor(*table) == nullptr) table->editItem(item);  // it was current already
  QLineEdit* editor = OpenEditor(*table);
  ASSERT_NE(editor, nullptr) << "no cell editor";
  ReplaceText(*editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the grid may take the text in a queued call
  ASSERT_EQ(item->text(), text);
}

void Panel::PickRace(const QString& selector, int raceNumber) const {
  auto* races = Find<QComboBox>(selector);
  if (races == nullptr) return;
  ShowPageOf(races);
  // Race 7 is index 6.
  races->setCurrentIndex(raceNumber - 1);
}

}  // namespace testing_support
