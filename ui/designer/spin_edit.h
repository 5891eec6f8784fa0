#pragma once

#include <QSpinBox>

namespace ui {

// A spin edit of whole numbers from 0 to a maximum. A value given to it, or
// typed into it, outside that range is clamped into it (150 in a box of 0..99
// gives 99), and a box left empty counts as 0. Its digits never follow the
// user's locale.
class SpinEdit : public QSpinBox {
 public:
  SpinEdit(int maximum, QWidget* parent);

  // Takes what the box shows now, typed and not yet taken included, as its
  // value, and shows that value.
  void TakeTypedValue();

 protected:
  // Any run of digits is taken while typing, so no keystroke is dropped for
  // leaving the range; the value is clamped when the box takes it.
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  int valueFromText(const QString& text) const override;
};

}  // namespace ui
