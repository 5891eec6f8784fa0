#pragma once

#include <QWidget>
#include <array>

#include "check_group.h"
#include "moddata/mission/package_flags.h"

namespace ui {

// Page "A Packages" or "B Packages": a box per quarter of the map, each with five
// check groups of ten packages. Both pages are instances of this class; what
// differs between them (control names, captions, caption colour) is data.
class PackagesPage : public QWidget {
 public:
  explicit PackagesPage(moddata::Phase phase, QWidget* parent = nullptr);

  // Ticks the items of this page's phase that `ticks` holds; clears none.
  void ShowTicks(const moddata::PackageTicks& ticks);

  static constexpr int kColumns = 5;  // packages 1-10, 11-20, ..., 41-50

 private:
  moddata::Phase phase_;
  std::array<std::array<CheckGroup*, kColumns>, moddata::kQuadrants.size()> checkGroups_{};
};

}  // namespace ui
