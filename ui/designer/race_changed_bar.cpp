/*
 * A notice strip that starts hidden, takes its text and comes to the front when a race changed,
 * and hands a press of its button to a callback.
 */
#include "race_changed_bar.h"

#include <QHBoxLayout>

namespace ui {

RaceChangedBar::RaceChangedBar(QWidget* parent)
    : QFrame(parent),
      message(new QLabel(this)),
      reloadButton(new QPushButton(QStringLiteral("Reload"), this)) {
  setObjectName(QStringLiteral("RaceChangedBar"));
  reloadButton->setObjectName(QStringLiteral("RaceChangedReload"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(255, 244, 204));  // a notice, not an error
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 1, 2, 1);
  layout->addWidget(message, 1);
  layout->addWidget(reloadButton);
  // An explicit hide keeps Qt from showing the bar together with its parent.
  hide();
}

void RaceChangedBar::ShowFor(const QString& race) {
  message->setText(race + QStringLiteral(" was changed on disk."));
  show();
  raise();
}

void RaceChangedBar::WhenReload(std::function<void()> reload) {
  // Each call adds a connection, so earlier callbacks stay.
  connect(reloadButton, &QPushButton::clicked, this, std::move(reload));
}

}  // namespace ui
