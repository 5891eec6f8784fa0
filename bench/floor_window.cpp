#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <utility>

#include "first_paint.h"

// The floor of start-up: a bare Qt program with the main window's population of
// widgets, class by class, ended at its first paint. Two package pages (four
// group boxes of five groups of ten check boxes), the mission page (six labels,
// four buttons) and two designer pages (a grid of 100 x 4 cells, two lists, six
// spin boxes, four line edits, four buttons, a group box and 27 labels); no
// files, no picture.
namespace {

constexpr int kGroupBoxesPerPackagePage = 4;
constexpr int kGroupsPerBox = 5;
constexpr int kCheckBoxesPerGroup = 10;
constexpr int kGridRows = 100;
constexpr int kGridColumns = 4;
constexpr int kRaces = 50;
constexpr int kReferenceItems = 192;

// Placed at fixed positions, as the main window places its controls.
template <typename Widget, typename... Args>
Widget* At(QWidget* parent, QRect geometry, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setGeometry(geometry);
  return widget;
}

QWidget* PackagePage() {
  auto* page = new QWidget;
  for (int box = 0; box < kGroupBoxesPerPackagePage; ++box) {
    auto* groupBox = At<QGroupBox>(page, {8, 8 + box * 120, 545, 113},
                                   QStringLiteral("Quarter %1").arg(box + 1));
    for (int group = 0; group < kGroupsPerBox; ++group) {
      auto* checks = At<QWidget>(groupBox, {8 + group * 106, 16, 100, 92});
      for (int i = 0; i < kCheckBoxesPerGroup; ++i) {
        At<QCheckBox>(checks, {(i % 2) * 50, (i / 2) * 18, 48, 17},
                      QString::number(group * kCheckBoxesPerGroup + i + 1));
      }
    }
  }
  return page;
}

QWidget* MissionPage() {
  auto* page = new QWidget;
  for (int i = 0; i < 6; ++i) {
    At<QLabel>(page, {160 + (i % 2) * 140, 48 + (i / 2) * 40, 125, 17}, QStringLiteral("Status"));
  }
  for (int i = 0; i < 4; ++i) {
    At<QPushButton>(page, {20 + (i % 2) * 260, 228 + (i / 2) * 60, 185, 25},
                    QStringLiteral("Button"));
  }
  return page;
}

QWidget* DesignerPage() {
  auto* page = new QWidget;
  At<QLineEdit>(page, {28, 3, 241, 21}, QStringLiteral("Race name"));
  auto* races = At<QComboBox>(page, {28, 46, 96, 21});
  for (int race = 1; race <= kRaces; ++race) races->addItem(QString::number(race));
  auto* references = At<QComboBox>(page, {348, 229, 173, 21});
  for (int i = 0; i < kReferenceItems; ++i) references->addItem(QStringLiteral("400 Landstalker"));
  for (int i = 0; i < 6; ++i) At<QSpinBox>(page, {28 + (i % 2) * 40, 94 + (i / 2) * 43, 35, 21});
  for (int i = 0; i < 3; ++i) {
    At<QLineEdit>(page, {158, 94 + i * 43, 97, 21}, QStringLiteral("-1234.56789"));
  }
  for (int i = 0; i < 4; ++i) {
    At<QPushButton>(page, {20 + i * 70, 225, 62, 25}, QStringLiteral("Save"));
  }
  auto* stats = At<QGroupBox>(page, {292, 3, 229, 207}, QStringLiteral("Race Stats"));
  for (int i = 0; i < 17; ++i) {
    At<QLabel>(stats, {8 + (i % 6) * 36, 20 + (i / 6) * 40, 34, 17}, QStringLiteral("9999"));
  }
  for (int i = 0; i < 10; ++i) {
    At<QLabel>(page, {8 + (i % 5) * 50, 30 + (i / 5) * 200, 48, 17}, QStringLiteral("Caption"));
  }
  auto* grid = At<QTableWidget>(page, {16, 256, 505, 217}, kGridRows, kGridColumns);
  for (int column = 0; column < kGridColumns; ++column) {
    grid->setHorizontalHeaderItem(column, new QTableWidgetItem(QStringLiteral("X")));
  }
  for (int row = 0; row < kGridRows; ++row) {
    grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
    for (int column = 0; column < kGridColumns; ++column) {
      grid->setItem(row, column, new QTableWidgetItem(QStringLiteral("-1234.56789")));
    }
  }
  return page;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTabWidget window;
  window.resize(569, 554);
  window.addTab(PackagePage(), QStringLiteral("A"));
  window.addTab(PackagePage(), QStringLiteral("B"));
  window.addTab(MissionPage(), QStringLiteral("C"));
  window.addTab(DesignerPage(), QStringLiteral("D"));
  window.addTab(DesignerPage(), QStringLiteral("E"));
  window.setCurrentIndex(2);
  bench::QuitAtFirstPaint(window);
  window.show();
  return QApplication::exec();
}
