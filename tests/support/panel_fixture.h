#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "fake_dialogs.h"
#include "game_folder.h"
#include "ui/Unit1.h"

class QWidget;

namespace testing_support {

// The child of `parent` with this object name; a missing one fails the test.
template <class Widget>
Widget* FindChild(const QObject& parent, const QString& name) {
  auto* widget = parent.findChild<Widget*>(name);
  if (widget == nullptr) ADD_FAILURE() << "no control " << name.toStdString();
  return widget;
}

// The panel started on a temporary game folder, its boxes answered by the
// scripted fake, and a user's hands on its controls, found by object name.
// Every input first brings the page holding its control to the front, as a
// user must.
class Panel {
 public:
  // How Start leaves the main window.
  enum class Window {
    Hidden,  // built and started, never shown
    Shown,
    Active,  // shown, and waited for until active, so focus moves as for a user
  };

  // Which of the window's pages Start leaves built.
  enum class Pages {
    All,        // every page, as soon after the first paint
    AsStarted,  // only those start-up builds: the rest wait for the first paint
  };

  // A user who has chosen nothing yet: no choice remembered from an earlier test.
  explicit Panel(Window window = Window::Active, Pages pages = Pages::All);
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // Starts the panel anew on the folder as it is now, closing a window started
  // before; fails the test when start-up ends the program.
  void Start();
  // For a start-up that may end the program: false, and no window, when it
  // did. Does not wait for the window to become active.
  bool TryStart();

  template <class Widget>
  Widget* Find(const QString& name) const {
    return FindChild<Widget>(*form, name);
  }
  // What a line edit or, where there is none of that name, a label shows.
  QString Text(const QString& name) const;
  // A checkpoint grid's cell, the fixed column and row being 0.
  QString Cell(const QString& grid, int column, int row) const;
  // A file of the game folder by its full path, as the panel names it.
  QString PathOf(const char* modPath) const;

  // Clicks the page's tab where the window is on screen; a hidden window takes
  // no clicks, and gets the page set instead.
  void ShowPageOf(QWidget* control) const;
  void Click(const QString& button) const;
  void Click(QWidget* control) const;
  // Replaces the edit's text: select all, delete, type.
  void Type(const QString& edit, const QString& text) const;
  // Opens the cell's editor as a click does, types over the cell's text and
  // presses Enter.
  void TypeCell(const QString& grid, int column, int row, const QString& text) const;
  // Race numbers count from 1.
  void PickRace(const QString& selector, int raceNumber) const;

  GameFolder game;
  FakeDialogs dialogs;
  // The mission page's hooks: the wait for the save's backup to settle, and
  // the end of the process, which is only recorded.
  std::function<void()> waitOneSecond = [] {};
  std::vector<int> exitCodes;
  // A hold on the map picture's decode, between its header and its pixels.
  std::function<void(std::stop_token)> holdMapDecode;
  std::unique_ptr<ui::TForm1> form;  // last: closed before what it works on

 private:
  Window window_;
  Pages pages_;
};

// A test fixture of one panel.
class PanelTest : public testing::Test, public Panel {
 protected:
  explicit PanelTest(Window window = Window::Active, Pages pages = Pages::All)
      : Panel(window, pages) {}
};

}  // namespace testing_support
