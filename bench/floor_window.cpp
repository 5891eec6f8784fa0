#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "first_paint.h"

// The floor of start-up: a bare Qt program with the main window's population of
// widgets (five pages, 400 check boxes, two 101 x 5 grids with their 400 cells
// and headings, twenty spin boxes), ended at its first paint.
namespace {

constexpr int kCheckBoxesPerPage = 200;
constexpr int kGridRows = 101;
constexpr int kGridColumns = 5;
constexpr int kSpinBoxesPerPage = 10;

QWidget* CheckBoxPage() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  for (int i = 0; i < kCheckBoxesPerPage; ++i) {
    layout->addWidget(new QCheckBox(QString::number(i % 10 + 1)), i / 20, i % 20);
  }
  return page;
}

QWidget* GridPage() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  for (int i = 0; i < kSpinBoxesPerPage; ++i) layout->addWidget(new QSpinBox, 0, i);
  auto* grid = new QTableWidget(kGridRows - 1, kGridColumns - 1);
  for (int column = 0; column < kGridColumns - 1; ++column) {
    grid->setHorizontalHeaderItem(column, new QTableWidgetItem(QStringLiteral("X")));
  }
  for (int row = 0; row < kGridRows - 1; ++row) {
    grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
    for (int column = 0; column < kGridColumns - 1; ++column) {
      grid->setItem(row, column, new QTableWidgetItem(QStringLiteral("-1234.56789")));
    }
  }
  layout->addWidget(grid, 1, 0, 1, kSpinBoxesPerPage);
  return page;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTabWidget window;
  window.resize(569, 554);
  window.addTab(CheckBoxPage(), QStringLiteral("A"));
  window.addTab(CheckBoxPage(), QStringLiteral("B"));
  window.addTab(new QWidget, QStringLiteral("C"));
  window.addTab(GridPage(), QStringLiteral("D"));
  window.addTab(GridPage(), QStringLiteral("E"));
  window.setCurrentIndex(2);
  bench::QuitAtFirstPaint(window);
  window.show();
  return QApplication::exec();
}
