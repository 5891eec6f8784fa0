#include "spin_edit.h"

#include <QLocale>

namespace ui {

SpinEdit::SpinEdit(int maximum, QWidget* parent) : QSpinBox(parent) {
  setLocale(QLocale::c());
  setRange(0, maximum);  // QSpinBox::setValue clamps into this range
}

}  // namespace ui
