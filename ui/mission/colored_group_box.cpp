#include "colored_group_box.h"

#include <QStyleOptionGroupBox>

namespace ui {

ColoredGroupBox::ColoredGroupBox(const QString& caption, QColor captionColor, QWidget* parent)
    : QGroupBox(caption, parent), captionColor_(captionColor) {}

void ColoredGroupBox::initStyleOption(QStyleOptionGroupBox* option) const {
  QGroupBox::initStyleOption(option);
  // Styles differ in which of the two they draw the caption with.
  option->textColor = captionColor_;
  option->palette.setColor(QPalette::WindowText, captionColor_);
}

}  // namespace ui
