/*
 * Builds one phase's page of tick boxes from tables: a coloured box per quadrant, five check
 * groups in each, ten packages in a group. Building is put off until Build is called. Ticks that
 * arrive earlier wait in a list and are replayed at the end of Build; later ones go straight to
 * the check groups. Names, captions and positions all follow from the phase, quadrant and column
 * indexes.
 */
#include "packages_page.h"

#include <QColor>
#include <QStringList>
#include <string>

#include "colored_group_box.h"
#include "moddata/files/number_text.h"
#include "ui/common/look.h"
#include "ui/common/placement.h"

namespace ui {
namespace {

using moddata::Phase;
using moddata::Quadrant;

constexpr int kItemsPerGroup = 10;
constexpr int kQuadrantCount = static_cast<int>(moddata::kQuadrants.size());

// The numbers of the check groups of packages 1-10, 11-20, ... per phase and
// quarter. They are not in column order, so the table is the one place they live.
using ColumnNumbers = std::array<int, PackagesPage::kColumns>;
using QuarterNumbers = std::array<ColumnNumbers, kQuadrantCount>;
// Indexed by phase, quadrant, then column, so the outer two orders have to match the values of the
// enums: [0][1][0] is 7, the group for packages 1-10 of the first phase's second quadrant.
constexpr std::array<QuarterNumbers, moddata::kPhases.size()> kCheckGroupNumbers = {{
    {{{1, 2, 3, 4, 5}, {7, 6, 8, 9, 10}, {12, 11, 13, 14, 15}, {17, 16, 18, 19, 20}}},
    {{{22, 21, 23, 24, 25}, {27, 26, 28, 29, 30}, {32, 31, 33, 34, 35}, {37, 36, 38, 39, 40}}},
}};

// The one check group whose items the user may tick; nothing reads them back.
constexpr int kUserTickableGroup = 33;

// In quadrant order, two by two. Boxes are 217 wide, so the left one ends at 249 and the right one
// starts at 272.
constexpr std::array<QPoint, kQuadrantCount> kBoxPositions = {QPoint(32, 19), QPoint(272, 19),
                                                              QPoint(32, 259), QPoint(272, 259)};
constexpr QSize kBoxSize(217, 222);
constexpr QRect CheckGroupRect(int column) {
  // Columns start 40 apart and are 41 wide, so neighbours share a pixel. The last one runs from
  // 168 to 209, inside the box's 217.
  return {8 + 40 * column, 20, 41, 193};
}

QColor CaptionColor(Phase phase) {
  return phase == Phase::A ? QColor(255, 0, 0) : QColor(255, 0, 255);
}

std::string ControlName(const char* kind, int number) {
  return kind + moddata::FormatDecimal(number);
}

QString BoxCaption(Quadrant quadrant, Phase phase) {
  const std::string caption = std::string(moddata::QuadrantName(quadrant)) +
                              " Drug Packages Phase " + std::string(moddata::PhaseName(phase));
  return QString::fromStdString(caption);
}

int FirstPackageOf(int column) {
  // Package numbers count from 1: column 0 starts at 1, column 4 at 41.
  return kItemsPerGroup * column + 1;
}

QStringList PackageNumbers(int column) {
  QStringList numbers;
  for (int item = 0; item < kItemsPerGroup; ++item) {
    numbers << QString::fromStdString(moddata::FormatDecimal(FirstPackageOf(column) + item));
  }
  return numbers;
}

}  // namespace

// Only names the page; its boxes do not exist until Build.
PackagesPage::PackagesPage(Phase phase, QWidget* parent) : QWidget(parent), phase_(phase) {
  setObjectName(phase == Phase::A ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2"));
}

void PackagesPage::Build() {
  // A second call does nothing, so boxes are not made twice.
  if (built_) return;
  built_ = true;
  const auto phaseIndex = static_cast<std::size_t>(phase_);
  for (const Quadrant quadrant : moddata::kQuadrants) {
    const auto quadrantIndex = static_cast<std::size_t>(quadrant);
    // Numbers run on across the phases, from 1: phase index 1 with quadrant index 2 gives 1 * 4 +
    // 2 + 1 = 7.
    const int boxNumber = static_cast<int>(phaseIndex * kQuadrantCount + quadrantIndex) + 1;
    auto* box = Place<ColoredGroupBox>(this, ControlName("LMDGroupBox", boxNumber).c_str(),
                                       {kBoxPositions[quadrantIndex], kBoxSize},
                                       BoxCaption(quadrant, phase_), CaptionColor(phase_));
    box->setFont(DesignedFont(12, true));
    for (int column = 0; column < kColumns; ++column) {
      const int groupNumber = kCheckGroupNumbers[phaseIndex][quadrantIndex][column];
      auto* group = Place<CheckGroup>(box, ControlName("LMDCheckGroup", groupNumber).c_str(),
                                      CheckGroupRect(column), PackageNumbers(column));
      // Group 33 sits at [1][2][2] in the table, so just packages 21-30 of that quadrant in the
      // second phase can be ticked by hand.
      group->SetUserCanTick(groupNumber == kUserTickableGroup);
      checkGroups_[quadrantIndex][column] = group;
    }
    // Built while the page may be shown already: a new child shows only when told.
    box->show();
  }
  // Has to wait until the loop above has filled checkGroups_, as Tick uses those pointers
  // unchecked.
  for (const moddata::PackageTicks& ticks : ticksToShow_) Tick(ticks);
  ticksToShow_.clear();
}

void PackagesPage::ShowTicks(const moddata::PackageTicks& ticks) {
  if (built_) {
    Tick(ticks);
  } else {
    // Kept as a copy, so the caller's object need not outlive the call.
    ticksToShow_.push_back(ticks);
  }
}

void PackagesPage::Tick(const moddata::PackageTicks& ticks) {
  for (const Quadrant quadrant : moddata::kQuadrants) {
    for (int column = 0; column < kColumns; ++column) {
      for (int item = 0; item < kItemsPerGroup; ++item) {
        // Column 3, item 4 asks for package 35. Packages not ticked are passed over, so several
        // calls add up and a tick set by an earlier one stays.
        if (ticks.IsTicked(quadrant, phase_, FirstPackageOf(column) + item)) {
          checkGroups_[static_cast<std::size_t>(quadrant)][column]->TickItem(item);
        }
      }
    }
  }
}

}  // namespace ui
