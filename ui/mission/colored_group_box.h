#pragma once

#include <QColor>
#include <QGroupBox>
#include <QString>

class QStyleOptionGroupBox;

namespace ui {

// A group box whose caption alone is drawn in its own colour: the controls inside
// keep the normal text colour.
class ColoredGroupBox : public QGroupBox {
 public:
  ColoredGroupBox(const QString& caption, QColor captionColor, QWidget* parent = nullptr);

 protected:
  void initStyleOption(QStyleOptionGroupBox* option) const override;

 private:
  QColor captionColor_;
};

}  // namespace ui
