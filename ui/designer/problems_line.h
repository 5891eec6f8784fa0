#pragma once

#include <QLabel>
#include <functional>

namespace ui {

// The line under a designer page's grid that names the race's problems; a
// click on it brings the first of them into view.
class ProblemsLine : public QLabel {
 public:
  explicit ProblemsLine(QWidget* parent);

  void WhenClicked(std::function<void()> clicked) { clicked_ = std::move(clicked); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> clicked_;
};

}  // namespace ui
