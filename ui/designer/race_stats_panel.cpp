/*
 * Builds the group box with a race's statistics and fills it with texts. The constructor places
 * all labels at fixed positions relative to the box, with names and a few measures from the
 * design, and gives the values built-in texts. Show then replaces those texts and touches neither
 * captions nor layout. Numbers, money and times arrive as finished strings, so no formatting is
 * done here.
 */
#include "race_stats_panel.h"

#include "medal_pictures.h"
#include "ui/common/look.h"
#include "ui/common/placement.h"

namespace ui {
namespace {

// Bold unless the caller says otherwise, which the total earned caption does through its design.
QLabel* Caption(QWidget* parent, const char* name, QRect geometry, const char* text,
                bool bold = true) {
  auto* caption = Place<QLabel>(parent, name, geometry, QString::fromLatin1(text));
  caption->setFont(DesignedFont(11, bold));
  return caption;
}

// A value label of fixed size showing its built-in text until the first Show.
QLabel* Value(QWidget* parent, const char* name, QRect geometry, const char* builtIn,
              Qt::Alignment alignment) {
  // Callers choose the horizontal alignment only; vertical centring is added for every value.
  auto* label = Place<QLabel>(parent, name, geometry, QString::fromLatin1(builtIn));
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

}  // namespace

// The QGroupBox base is complete before the members are initialised, so `this` can already serve
// as parent in the initialiser list. The labels kept in arrays are made in the body, in loops.
RaceStatsPanel::RaceStatsPanel(const StatsPanelDesign& design, QWidget* parent)
    : QGroupBox(QStringLiteral("Racing Stats"), parent),
      totalRaced(Value(this, design.totalRaced, {design.totalRacedLeft, 108, 42, 13}, "9999999",
                       Qt::AlignHCenter)),
      totalEarned(
          Value(this, design.totalEarned, {32, 173, 60, 13}, "$999999999", Qt::AlignHCenter)),
      resetButton(Place<QPushButton>(this, design.resetButton, {138, 17, 75, 25},
                                     QStringLiteral("Reset Stats"))) {
  // The caption sits on the frame line, so the frame encloses the button at
  // the top as well, whatever style the application has.
  setStyleSheet(
      QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                     "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
  Caption(this, design.medalsCaption, {32, 27, 72, 17}, "Medals Won");
  // The index doubles as the Medal value for the picture, so names and counts must follow that
  // enum's order. Columns are 27 pixels apart: for medal 1 the picture starts at 24 + 27 = 51 and
  // its count at 49, a little wider than the picture and centred under it.
  for (std::size_t medal = 0; medal < medalCounts.size(); ++medal) {
    const int left = 27 * static_cast<int>(medal);
    auto* picture = Place<QLabel>(this, design.medalPictures[medal], {24 + left, 45, 21, 21});
    picture->setPixmap(MedalPicture(static_cast<moddata::Medal>(medal)));
    medalCounts[medal] =
        Value(this, design.medalCounts[medal], {22 + left, 68, 24, 13}, "9999", Qt::AlignHCenter);
  }
  Caption(this, design.totalRacedCaption, {30, 92, 71, 17}, "Total Raced");
  Caption(this, design.totalEarnedCaption, {30, 154, design.totalEarnedCaptionWidth, 17},
          "Total Earned", design.totalEarnedCaptionBold);
  Caption(this, design.bestTimesCaption, {design.bestTimesCaptionLeft, 69, 66, 17}, "Best Times");
  // Wider than the built-in texts, so that a time of 99 minutes shows whole.
  const char* const builtIn[] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
  // Rows are 19 pixels apart, from 92 for the first to 92 + 19 * 4 = 168 for the fifth. Right
  // alignment keeps the ends of the times in line when their lengths differ.
  for (std::size_t row = 0; row < bestTimes.size(); ++row) {
    bestTimes[row] =
        Value(this, design.bestTimes[row], {176, 92 + 19 * static_cast<int>(row), 47, 13},
              builtIn[row], Qt::AlignRight);
  }
}

// Every value is overwritten on each call, so nothing of the race shown before remains. The loops
// run over the panel's labels, and `texts` must hold an entry for each.
void RaceStatsPanel::Show(const moddata::RaceStatsTexts& texts) {
  for (std::size_t row = 0; row < bestTimes.size(); ++row) {
    bestTimes[row]->setText(QString::fromStdString(texts.bestTimes[row]));
  }
  // Counts are taken by the same medal index that chose the pictures in the constructor.
  for (std::size_t medal = 0; medal < medalCounts.size(); ++medal) {
    medalCounts[medal]->setText(QString::fromStdString(texts.medalsWon[medal]));
  }
  totalRaced->setText(QString::fromStdString(texts.totalRaced));
  totalEarned->setText(QString::fromStdString(texts.totalEarned));
}

}  // namespace ui
