#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

namespace ui {

// Turns SIGTERM (a logout, `kill`) into a call on the window thread, so the
// program can keep what is unsaved before it ends instead of dying with it.
// One at a time; the signal's former handling comes back when it goes.
class TerminationGuard : public QObject {
 public:
  TerminationGuard(std::function<void()> terminated, QObject* parent = nullptr);
  ~TerminationGuard() override;
  TerminationGuard(const TerminationGuard&) = delete;
  TerminationGuard& operator=(const TerminationGuard&) = delete;

 private:
  std::function<void()> terminated_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ui
