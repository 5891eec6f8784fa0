#include "spin_edit.h"

#include <QLocale>
#include <algorithm>

namespace ui {
namespace {

bool AllDigits(QStringView text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

SpinEdit::SpinEdit(int maximum, QWidget* parent) : QSpinBox(parent) {
  setLocale(QLocale::c());
  setRange(0, maximum);  // QSpinBox::setValue clamps into this range
}

void SpinEdit::TakeTypedValue() {
  interpretText();
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
  const QStringView digits = QStringView(input).trimmed();
  if (!AllDigits(digits)) return QValidator::Invalid;
  // Empty is not a value yet: typing goes on, and leaving the box gives 0.
  return digits.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const {
  if (QStringView(input).trimmed().isEmpty()) input = QStringLiteral("0");
}

int SpinEdit::valueFromText(const QString& text) const {
  const QStringView digits = QStringView(text).trimmed();
  if (digits.isEmpty()) return minimum();
  // Past the int range, QString::toInt fails; any such run of digits is above the maximum.
  bool ok = false;
  const int value = digits.toInt(&ok);
  return ok ? std::clamp(value, minimum(), maximum()) : maximum();
}

}  // namespace ui
