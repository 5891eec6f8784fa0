/*
 * Places the page's labels and buttons at fixed rectangles, then fills the value labels from a
 * mission record on request. The labels come in pairs, a caption on the left and its value on the
 * right. The buttons are only created here; what a click does is not decided in this code.
 */
#include "mission_page.h"

#include <QPalette>

#include "ui/common/placement.h"

namespace ui {

// The initialisers stand in the order the header declares the members, which is the order C++ runs
// them in. The three value labels hold their own control names as text until ShowStatus first
// replaces them.
MissionPage::MissionPage(QWidget* parent)
    : QWidget(parent),
      StaticText23(Place<QLabel>(this, "StaticText23", {160, 48, 125, 17},
                                 QStringLiteral("Vantorra Mission Status:"))),
      StaticText24(
          Place<QLabel>(this, "StaticText24", {300, 48, 65, 17}, QStringLiteral("StaticText24"))),
      StaticText25(Place<QLabel>(this, "StaticText25", {160, 88, 153, 17},
                                 QStringLiteral("Total Drug Packages Collected:"))),
      StaticText26(
          Place<QLabel>(this, "StaticText26", {324, 88, 65, 17}, QStringLiteral("StaticText26"))),
      StaticText27(Place<QLabel>(this, "StaticText27", {160, 128, 161, 17},
                                 QStringLiteral("Total Cash Made from Packages:"))),
      StaticText28(
          Place<QLabel>(this, "StaticText28", {332, 128, 65, 17}, QStringLiteral("StaticText28"))),
      Button7(Place<QPushButton>(this, "Button7", {152, 228, 245, 25},
                                 QStringLiteral("Un-Pause Vantorra / Disable Racing"))),
      Button8(Place<QPushButton>(this, "Button8", {204, 288, 141, 25},
                                 QStringLiteral("Reset Vantorra"))),
      Button9(Place<QPushButton>(this, "Button9", {20, 444, 185, 25},
                                 QStringLiteral("TEST ONLY - Set 100 Packages"))),
      Button10(Place<QPushButton>(this, "Button10", {280, 444, 185, 25},
                                  QStringLiteral("TEST ONLY - Set 200 Packages"))) {}

// Can be called again at any time: each call sets the colour and the texts afresh, so nothing of
// an earlier record stays.
void MissionPage::ShowStatus(const moddata::MissionStatusTexts& texts) {
  QPalette palette = StaticText24->palette();
  // Red while the mission is active. Otherwise the colour comes from the page's palette, not the
  // label's, which may still be red from the call before.
  palette.setColor(QPalette::WindowText, texts.active
                                             ? QColor(255, 0, 0)
                                             : QWidget::palette().color(QPalette::WindowText));
  StaticText24->setPalette(palette);
  StaticText24->setText(QString::fromStdString(texts.status));
  StaticText26->setText(QString::fromStdString(texts.packages));
  StaticText27->setText(QStringLiteral("Total Cash Made from Packages:"));
  StaticText28->setText(QString::fromStdString(texts.cash));
}

}  // namespace ui
