#pragma once

namespace ui {

// A page of the main window whose controls are built when they are first
// needed: just after the window's first paint, or at once when the page comes
// to the front before. Until then it keeps what it is to show.
class LazyPage {
 public:
  // Builds the controls and shows in them what the page holds; once.
  virtual void Build() = 0;

 protected:
  ~LazyPage() = default;
};

}  // namespace ui
