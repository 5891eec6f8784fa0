#include "check_group.h"

#include <QEvent>
#include <QVBoxLayout>

#include "ui/common/look.h"

namespace ui {
namespace {

bool IsUserInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

CheckGroup::CheckGroup(const QStringList& captions, QWidget* parent) : QWidget(parent) {
  // Set here, so a bold caption font of the surrounding box does not reach the items.
  setFont(DesignedFont(11));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const QString& caption : captions) {
    auto* item = new QCheckBox(caption, this);
    item->installEventFilter(this);
    column->addWidget(item);
    items_.push_back(item);
  }
  SetUserCanTick(false);
}

void CheckGroup::TickItem(int index) {
  items_.at(static_cast<std::size_t>(index))->setChecked(true);
}

void CheckGroup::SetUserCanTick(bool canTick) {
  userCanTick_ = canTick;
  for (QCheckBox* item : items_) item->setFocusPolicy(canTick ? Qt::StrongFocus : Qt::NoFocus);
}

bool CheckGroup::eventFilter(QObject* watched, QEvent* event) {
  // Filtered rather than disabled, so read-only items keep their normal look.
  if (!userCanTick_ && IsUserInput(*event)) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui
