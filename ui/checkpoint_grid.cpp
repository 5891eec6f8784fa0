/*
 * Presents a QTableWidget as a grid whose headings count as row 0 and column 0, so one pair of
 * coordinates reaches headings and cells alike. Cell and SetCell do the translation, taking one
 * off an index for the table inside. The constructor creates the items and finds the corner button
 * before WriteHeadings runs, since SetCell writes to things that must already exist. The corner
 * heading is stored as the button's text and painted through the event filter.
 */
#include "checkpoint_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include "look.h"
#include "moddata/number_text.h"

namespace ui {
namespace {

constexpr int kColumnWidth = 96;
constexpr int kRowHeight = 24;

}  // namespace

// The table is one row and one column smaller than the grid, because its headers hold row 0 and
// column 0. QTableWidget, built first, brings the corner button found here.
CheckpointGrid::CheckpointGrid(QWidget* parent)
    : QTableWidget(kRows - 1, kColumns - 1, parent), corner_(findChild<QAbstractButton*>()) {
  setFont(DesignedFont(12));
  // Setting even empty labels creates the header items that Cell and SetCell rely on.
  setHorizontalHeaderLabels(QStringList(kColumns - 1, QString()));
  setVerticalHeaderLabels(QStringList(kRows - 1, QString()));
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
  }
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setFixedHeight(kRowHeight);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setFixedWidth(kColumnWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  // A new table has null items, so each cell gets one before anything reads it.
  for (int row = 0; row < rowCount(); ++row) {
    for (int column = 0; column < columnCount(); ++column)
      setItem(row, column, new QTableWidgetItem);
  }
  corner_->installEventFilter(this);
  WriteHeadings();
}

// Takes column first, then row, while Qt's item() takes row first: Cell(2, 1) reads item(0, 1),
// and Cell(0, 3) reads vertical header item 2. Both indexes must lie inside the grid.
QString CheckpointGrid::Cell(int column, int row) const {
  if (row == 0 && column == 0) return corner_->text();
  if (row == 0) return horizontalHeaderItem(column - 1)->text();
  if (column == 0) return verticalHeaderItem(row - 1)->text();
  return item(row - 1, column - 1)->text();
}

void CheckpointGrid::SetCell(int column, int row, const QString& text) {
  if (row == 0 && column == 0) {
    corner_->setText(text);
    corner_->update();
  } else if (row == 0) {
    horizontalHeaderItem(column - 1)->setText(text);
  } else if (column == 0) {
    verticalHeaderItem(row - 1)->setText(text);
  } else {
    item(row - 1, column - 1)->setText(text);
  }
}

void CheckpointGrid::WriteHeadings() {
  const char* const headings[kColumns] = {"Check Points", "   X", "   Y", "   Z", "  Car ID"};
  for (int column = 0; column < kColumns; ++column) {
    SetCell(column, 0, QString::fromLatin1(headings[column]));
  }
  for (int row = 1; row < kRows; ++row) {
    SetCell(0, row, QString::fromStdString("  " + moddata::FormatDecimal(row)));
  }
}

// Qt's corner button draws an empty header section; the grid's corner heading
// is drawn over it the way the other headings are drawn.
bool CheckpointGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint) {
    PaintCorner();
    // True ends the event here; otherwise the button would go on to paint its own empty section
    // over the heading.
    return true;
  }
  return QTableWidget::eventFilter(watched, event);
}

void CheckpointGrid::PaintCorner() {
  QStyleOptionHeader option;
  option.initFrom(corner_);
  option.rect = corner_->rect();
  option.text = corner_->text();
  option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.position = QStyleOptionHeader::OnlyOneSection;
  QStylePainter painter(corner_);
  painter.drawControl(QStyle::CE_Header, option);
}

}  // namespace ui
