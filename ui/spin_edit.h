#pragma once

#include <QSpinBox>

namespace ui {

// A spin edit of whole numbers from 0 to a maximum. A value given to it outside
// that range is clamped into it, and its digits never follow the user's locale.
class SpinEdit : public QSpinBox {
 public:
  SpinEdit(int maximum, QWidget* parent);
};

}  // namespace ui
