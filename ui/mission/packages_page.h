#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "check_group.h"
#include "moddata/mission/package_flags.h"
#include "ui/common/lazy_page.h"

namespace ui {

// Page "A Packages" or "B Packages": a box per quarter of the map, each with five
// check groups of ten packages. Both pages are instances of this class; what
// differs between them (control names, captions, caption colour) is data.
//
// Its 200 check boxes are built by Build, not with the page: a page not in
// front at start-up is built after the window's first paint, or at once when
// it is brought forward before.
class PackagesPage : public QWidget, public LazyPage {
 public:
  explicit PackagesPage(moddata::Phase phase, QWidget* parent = nullptr);

  // The boxes and check groups, with every tick shown so far; once.
  void Build() override;
  bool IsBuilt() const { return built_; }

  // Ticks the items of this page's phase that `ticks` holds; clears none. Kept
  // until the page is built.
  void ShowTicks(const moddata::PackageTicks& ticks);

  static constexpr int kColumns = 5;  // packages 1-10, 11-20, ..., 41-50

 private:
  void Tick(const moddata::PackageTicks& ticks);

  moddata::Phase phase_;
  bool built_ = false;
  std::vector<moddata::PackageTicks> ticksToShow_;  // until built
  std::array<std::array<CheckGroup*, kColumns>, moddata::kQuadrants.size()> checkGroups_{};
};

}  // namespace ui
