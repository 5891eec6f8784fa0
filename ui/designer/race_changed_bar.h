#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace ui {

// The bar over the top of a designer page's grid that tells the race was
// changed on disk by another program, with a button that loads the new version.
// The page itself changes only when the user asks.
class RaceChangedBar : public QFrame {
 public:
  explicit RaceChangedBar(QWidget* parent);

  // Shows "North race 5 was changed on disk." for the race titled `race`.
  void ShowFor(const QString& race);
  void WhenReload(std::function<void()> reload);

  QLabel* message;
  QPushButton* reloadButton;  // "Reload"
};

}  // namespace ui
