#pragma once

#include <QCheckBox>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace ui {

// A column of labelled tick boxes, one per caption. Read-only unless the user is
// let in: clicks and keys then leave the ticks alone, while the program can still
// tick items.
class CheckGroup : public QWidget {
 public:
  explicit CheckGroup(const QStringList& captions, QWidget* parent = nullptr);

  // Ticks item `index` (0 = the top one); never clears a tick.
  void TickItem(int index);
  void SetUserCanTick(bool canTick);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QCheckBox*> items_;
  bool userCanTick_ = false;
};

}  // namespace ui
