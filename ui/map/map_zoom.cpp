/*
 * Keeps one ascending table of zoom steps and answers from it by linear scans. Zooming in looks
 * upwards for the first larger step, zooming out looks downwards for the first smaller one, and
 * fitting a route takes the first step from the top at which the route fits. A zoom between two
 * steps thus moves to a neighbouring step.
 */
#include "map_zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {
namespace {

// 2^(k/2) for k = -8..4, so that two steps halve or double the picture.
constexpr int kStepsBelowOne = 8;
constexpr int kStepsAboveOne = 4;
constexpr int kStepCount = kStepsBelowOne + kStepsAboveOne + 1;

const std::array<double, kStepCount>& Steps() {
  static const std::array<double, kStepCount> steps = [] {
    std::array<double, kStepCount> values{};
    // Index 0 gives 2^-4 = 1/16, index 8 gives 1 and index 12 gives 4. The divisor has to be a
    // double: whole-number division would make neighbouring steps equal.
    for (int i = 0; i < kStepCount; ++i) values[i] = std::exp2((i - kStepsBelowOne) / 2.0);
    return values;
  }();
  return steps;
}

// Steps compare with a tolerance, so a zoom that went through arithmetic still
// finds itself.
constexpr double kSameStep = 1e-9;

}  // namespace

double ZoomStepIn(double zoom) {
  for (const double step : Steps()) {
    if (step > zoom + kSameStep) return step;
  }
  return Steps().back();
}

double ZoomStepOut(double zoom) {
  const auto& steps = Steps();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    if (*step < zoom - kSameStep) return *step;
  }
  return steps.front();
}

RouteFit FitRoute(const moddata::PictureRect& extent, QSize view, int margin) {
  const moddata::PicturePoint centre{(extent.left + extent.right) / 2,
                                     (extent.top + extent.bottom) / 2};
  const double width = extent.right - extent.left;
  const double height = extent.bottom - extent.top;
  // A level or upright line goes on from here: its zero side fits at any step.
  if (width == 0 && height == 0) return {1, centre};
  // At least one pixel of room, so a view narrower than its margins (30 wide, margin 20) does not
  // give a negative limit.
  const double roomX = std::max(view.width() - 2 * margin, 1);
  const double roomY = std::max(view.height() - 2 * margin, 1);
  const auto& steps = Steps();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    // An extent 1000 wide in 560 of room fails at 0.707 (707) and fits at 0.5 (500).
    if (width * *step <= roomX && height * *step <= roomY) return {*step, centre};
  }
  // Too large even for the smallest step: that step is used and the route runs past the view.
  return {steps.front(), centre};
}

}  // namespace ui
