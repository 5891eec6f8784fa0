/*
 * Runs the race checks on a page's content and marks what they find. Show is the way in: it stores
 * the findings, asks the grid to repaint, and sets the colours, tooltips and summary text of the
 * controls outside it. The grid gets nothing set on it: its delegate asks TintAt and WhyAt each
 * time a cell is painted or hovered, so the stored findings are the one source for both routes.
 * Findings address texts by row and column counted from 1, with row 0 for the start edits and
 * kThresholdsFindingRow for the threshold boxes.
 */
#include "race_marks.h"

#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

namespace ui {

// Paints each cell's tint and answers a tooltip with why it is marked,
// without touching the cells' data: a mark is no edit.
class RaceMarks::MarkedCells : public QStyledItemDelegate {
 public:
  MarkedCells(const RaceMarks& marks, QObject* parent)
      : QStyledItemDelegate(parent), marks_(marks) {}

 protected:
  // Model indexes count from 0 and findings from 1, hence the + 1 here and in helpEvent: the top
  // left cell (0, 0) asks for row 1, column 1. Without it the first grid row would show the marks
  // of the start edits, which are row 0.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const Tint tint = marks_.TintAt(index.row() + 1, index.column() + 1);
    if (tint == Tint::None) return;
    option->backgroundBrush = ColourOf(tint);
    if (tint == Tint::AfterFinish) {
      // The option belongs to this one paint, so changing its palette leaves the other cells
      // alone.
      option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
    }
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
      const QString why = marks_.WhyAt(index.row() + 1, index.column() + 1);
      if (!why.isEmpty()) {
        QToolTip::showText(event->globalPos(), why, view);
        return true;
      }
    }
    // A cell without a finding keeps the tooltip the base delegate would give it.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }

 private:
  const RaceMarks& marks_;
};

RaceMarks::RaceMarks(const Controls& controls, QObject* parent)
    : QObject(parent), controls_(controls) {
  // A view does not own its delegate, so the grid is made its parent. The delegate holds a
  // reference to this object and needs it for as long as the grid paints.
  controls_.grid.setItemDelegate(new MarkedCells(*this, &controls_.grid));
}

void RaceMarks::Show(const moddata::RacePageContent& content) {
  std::vector<moddata::RaceFinding> findings = moddata::CheckRace(content, mapArea_);
  // Equal findings mean the marks already stand, so nothing is repainted. A new map area likewise
  // shows only at the next Show, when the checks run with it.
  if (findings == findings_) return;
  findings_ = std::move(findings);
  controls_.grid.viewport()->update();
  for (std::size_t axis = 0; axis < controls_.startEdits.size(); ++axis) {
    MarkEdit(*controls_.startEdits[axis], 0, static_cast<int>(axis) + 1);
  }
  for (std::size_t medal = 0; medal < controls_.thresholds.size(); ++medal) {
    // Both boxes of a medal share one column: a finding on Silver, medal 1, tints minutes and
    // seconds alike at column 2.
    for (QAbstractSpinBox* box : controls_.thresholds[medal]) {
      MarkEdit(*box, moddata::kThresholdsFindingRow, static_cast<int>(medal) + 1);
    }
  }
  controls_.summary.setText(QString::fromStdString(moddata::FindingsSummary(findings_)));
}

QString RaceMarks::WhyAt(int row, int column) const {
  QStringList whys;
  for (const moddata::RaceFinding& finding : findings_) {
    if (finding.Covers(row, column)) whys << QString::fromStdString(finding.why);
  }
  return whys.join(QLatin1Char('\n'));
}

// Where findings overlap the strongest tint wins, by the order in which Tint declares its values.
// A cell with both an AfterFinish and a pale finding becomes Pale, and so keeps its normal text
// colour too. Reordering the enum would change the result.
RaceMarks::Tint RaceMarks::TintAt(int row, int column) const {
  Tint tint = Tint::None;
  for (const moddata::RaceFinding& finding : findings_) {
    if (!finding.Covers(row, column)) continue;
    switch (finding.check) {
      case moddata::RaceCheck::NoNumber:
      case moddata::RaceCheck::NoVehicle:
        tint = std::max(tint, Tint::Strong);
        break;
      case moddata::RaceCheck::AfterFinish:
        tint = std::max(tint, Tint::AfterFinish);
        break;
      default:
        tint = std::max(tint, Tint::Pale);
    }
  }
  return tint;
}

QColor RaceMarks::ColourOf(Tint tint) {
  switch (tint) {
    case Tint::Strong:
      return {255, 168, 168};
    case Tint::Pale:
      return {255, 236, 196};
    case Tint::AfterFinish:
      return {226, 226, 226};
    case Tint::None:
      break;
  }
  return {};
}

void RaceMarks::MarkEdit(QWidget& edit, int row, int column) const {
  const Tint tint = TintAt(row, column);
  QPalette palette;  // the application's, unmarked
  if (tint != Tint::None) palette.setColor(QPalette::Base, ColourOf(tint));
  // Set even when there is no tint: the fresh palette and the empty tooltip text are what clear an
  // earlier mark.
  edit.setPalette(palette);
  edit.setToolTip(WhyAt(row, column));
}

}  // namespace ui
