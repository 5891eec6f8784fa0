#include "route_captions.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <limits>

#include "route_painting.h"

namespace mapdraw {
namespace {

// Room between a point and its caption: the dot's radius and a pixel.
constexpr double kGap = kDotRadius + 1;
// What each thing a caption covers costs a place, besides the dots it covers;
// the lowest total wins.
constexpr double kOutsideCost = 1000;
constexpr double kCaptionCost = 100;
constexpr double kLegCost = 10;
// Ties go to the earlier place: right of the point first.
constexpr double kOrderCost = 0.5;

// What a place costs. Other points' dots come before anything else: a caption
// over a dot hides the point and takes the clicks meant for it, so the place
// covering the fewest dots wins, and of those the lowest total.
struct PlaceCost {
  int dots = 0;
  double rest = 0;

  auto operator<=>(const PlaceCost&) const = default;
};

// The places tried round a point, right of it first, as a reader looks for a
// number after its dot.
std::array<QPointF, 8> PlacesRound(QPointF point, QSizeF size) {
  const double w = size.width();
  const double h = size.height();
  const double x = point.x();
  const double y = point.y();
  return {{{x + kGap, y - h / 2},
           {x + kGap, y - kGap - h},
           {x + kGap, y + kGap},
           {x - kGap - w, y - h / 2},
           {x - kGap - w, y - kGap - h},
           {x - kGap - w, y + kGap},
           {x - w / 2, y - kGap - h},
           {x - w / 2, y + kGap}}};
}

// Unlike QRectF::intersects, true for a flat rectangle too, as a level or
// upright leg's bounds are.
bool Touch(const QRectF& a, const QRectF& b) {
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
         b.top() <= a.bottom();
}

// Whether a box covers any part of the dot round `point`.
bool CoversDot(const QRectF& box, QPointF point) {
  const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
  const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
  return dx * dx + dy * dy < kDotRadius * kDotRadius;
}

bool Crosses(const QLineF& leg, const QRectF& box) {
  if (box.contains(leg.p1()) || box.contains(leg.p2())) return true;
  const std::array<QLineF, 4> edges = {
      QLineF(box.topLeft(), box.topRight()), QLineF(box.topRight(), box.bottomRight()),
      QLineF(box.bottomRight(), box.bottomLeft()), QLineF(box.bottomLeft(), box.topLeft())};
  return std::any_of(edges.begin(), edges.end(), [&](const QLineF& edge) {
    return leg.intersects(edge, nullptr) == QLineF::BoundedIntersection;
  });
}

// A box moved the least way into an area, where it fits.
QRectF Within(QRectF box, const QRectF& area) {
  box.moveLeft(
      std::clamp(box.left(), area.left(), std::max(area.left(), area.right() - box.width())));
  box.moveTop(
      std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() - box.height())));
  return box;
}

class CaptionLayout {
 public:
  CaptionLayout(const std::vector<QPointF>& points, const QRectF& area)
      : points_(points), area_(area) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      const QLineF leg(points[i - 1], points[i]);
      legs_.push_back({leg, QRectF(leg.p1(), leg.p2()).normalized()});
    }
  }

  PlacedCaption Place(std::size_t index, const CaptionToPlace& caption) {
    const std::array<QPointF, 8> places = PlacesRound(points_[index], caption.size);
    GatherNear(index, Reach(points_[index], caption.size));
    PlaceCost bestCost{std::numeric_limits<int>::max(), 0};
    QRectF best;
    bool bestIsClear = false;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const QRectF box(places[i], caption.size);
      const int dots = DotsUnder(box);
      const double covered = kCaptionCost * CaptionsUnder(box) + LegsUnder(box);
      const double outside = !area_.isEmpty() && !area_.contains(box) ? kOutsideCost : 0;
      const PlaceCost cost{dots, covered + outside + kOrderCost * static_cast<double>(i)};
      if (cost < bestCost) {
        bestCost = cost;
        best = box;
        bestIsClear = dots == 0 && covered == 0;
      }
    }
    if (!area_.isEmpty()) best = Within(best, area_);
    // One that would cover a caption, a leg or another point gives way.
    const bool shown = caption.kept || bestIsClear;
    if (shown) placed_.push_back(best);
    return {best.topLeft(), shown};
  }

 private:
  struct Leg {
    QLineF line;
    QRectF bounds;
  };

  // What any of the places round a point can cover: every place lies in it.
  static QRectF Reach(QPointF point, QSizeF size) {
    const double w = size.width() + kGap;
    const double h = size.height() + kGap;
    return {point.x() - w, point.y() - h, 2 * w, 2 * h};
  }

  // The dots, legs and captions within `reach`, so each of the eight places
  // is weighed against a few neighbours rather than the whole route.
  void GatherNear(std::size_t index, const QRectF& reach) {
    const QRectF dotReach = reach.adjusted(-kDotRadius, -kDotRadius, kDotRadius, kDotRadius);
    nearDots_.clear();
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (i != index && Touch(dotReach, QRectF(points_[i], QSizeF(0, 0)))) {
        nearDots_.push_back(points_[i]);
      }
    }
    nearLegs_.clear();
    for (const Leg& leg : legs_) {
      if (Touch(leg.bounds, reach)) nearLegs_.push_back(&leg);
    }
    nearCaptions_.clear();
    for (const QRectF& other : placed_) {
      if (Touch(other, reach)) nearCaptions_.push_back(other);
    }
  }

  int CaptionsUnder(const QRectF& box) const {
    return static_cast<int>(
        std::count_if(nearCaptions_.begin(), nearCaptions_.end(),
                      [&](const QRectF& other) { return other.intersects(box); }));
  }

  double LegsUnder(const QRectF& box) const {
    double cost = 0;
    for (const Leg* leg : nearLegs_) {
      // The bounds first: most legs lie beside the box.
      if (Touch(leg->bounds, box) && Crosses(leg->line, box)) {
        cost += kLegCost;
      }
    }
    return cost;
  }

  // The dots a box covers, of every point but its own.
  int DotsUnder(const QRectF& box) const {
    return static_cast<int>(std::count_if(nearDots_.begin(), nearDots_.end(),
                                          [&](QPointF point) { return CoversDot(box, point); }));
  }

  const std::vector<QPointF>& points_;
  QRectF area_;
  std::vector<Leg> legs_;
  std::vector<QRectF> placed_;
  // The neighbours of the caption being placed; kept to reuse their room.
  std::vector<QPointF> nearDots_;
  std::vector<const Leg*> nearLegs_;
  std::vector<QRectF> nearCaptions_;
};

}  // namespace

std::vector<PlacedCaption> LayOutCaptions(const std::vector<QPointF>& points,
                                          const std::vector<CaptionToPlace>& captions,
                                          const QRectF& area) {
  const std::size_t count = std::min(points.size(), captions.size());
  std::vector<PlacedCaption> placed(count);
  CaptionLayout layout(points, area);
  // The kept captions claim their places first, then the others in route order.
  for (const bool kept : {true, false}) {
    for (std::size_t i = 0; i < count; ++i) {
      if (captions[i].kept == kept) placed[i] = layout.Place(i, captions[i]);
    }
  }
  return placed;
}

bool IsKeptCaption(const QString& caption, bool firstOrLast, bool current) {
  bool isNumber = false;
  const int number = caption.toInt(&isNumber);
  return firstOrLast || current || (isNumber && number % 5 == 0);
}

QColor CaptionOutlineColour() {
  return {255, 255, 255};
}

QSizeF OutlinedCaptionSize(const QString& caption, const QFont& font, const QPaintDevice* device) {
  const QFontMetricsF metrics(font, device);
  return {metrics.horizontalAdvance(caption) + 2 * kOutlineRoom,
          metrics.height() + 2 * kOutlineRoom};
}

void PaintOutlinedCaption(QPainter& painter, QPointF topLeft, const QString& caption,
                          const QFont& font) {
  const QFontMetricsF metrics(font, painter.device());
  QPainterPath text;
  text.addText(topLeft + QPointF(kOutlineRoom, kOutlineRoom + metrics.ascent()), font, caption);
  // About a sixth of the text's height: a pixel and a half outside each stroke
  // at the markers' size.
  const double outline = std::max(2.0, metrics.height() / 6);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(
      text, QPen(CaptionOutlineColour(), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(text, MarkerColour());
  painter.restore();
}

void OutlinedCaptionCache::Paint(QPainter& painter, QPoint topLeft, const QString& caption,
                                 const QFont& font) {
  const qreal ratio = painter.device()->devicePixelRatioF();
  if (image_.isNull() || caption != caption_ || font != font_ ||
      image_.devicePixelRatio() != ratio) {
    const QSizeF box = OutlinedCaptionSize(caption, font, painter.device());
    image_ =
        QImage((box * ratio).toSize().grownBy({0, 0, 1, 1}), QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::transparent);
    QPainter onImage(&image_);
    PaintOutlinedCaption(onImage, QPointF(0, 0), caption, font);
    caption_ = caption;
    font_ = font;
  }
  painter.drawImage(topLeft, image_);
}

QFont ScaledMarkerFont(bool numbered, double scale) {
  QFont font = numbered ? NumberedMarkerFont(MarkerFont()) : MarkerFont();
  if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
  } else {
    font.setPointSizeF(font.pointSizeF() * scale);
  }
  return font;
}

}  // namespace mapdraw
