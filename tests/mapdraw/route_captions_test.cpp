#include "mapdraw/route_captions.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <cmath>
#include <vector>

#include "mapdraw/route_painting.h"

namespace {

using mapdraw::CaptionToPlace;
using mapdraw::LayOutCaptions;
using mapdraw::PlacedCaption;

constexpr QSizeF kCaption(14, 12);

QRectF Box(const PlacedCaption& placed) {
  return {placed.topLeft, kCaption};
}

TEST(LayOutCaptions, ACaptionStandsBesideItsPointClearOfTheLegs) {
  struct Case {
    const char* what;
    std::vector<QPointF> route;
    QPointF topLeft;  // of the first point's caption
  };
  const Case cases[] = {
      {"right of a point whose leg goes up", {{0, 0}, {0, -100}}, {4, -6}},
      // Right, centred, would cover the leg: right and above is next.
      {"a leg going right", {{0, 0}, {100, 0}}, {4, -16}},
      // A leg back above it as well: right and below.
      {"legs right and back above", {{0, 0}, {100, 0}, {100, -10}, {0, -10}}, {4, 4}},
      {"legs right, back above and below",
       {{0, 0}, {100, 0}, {100, -10}, {-100, -10}, {-100, 10}, {100, 10}},
       {-18, -6}},
      // Two legs cross each place but the one above, which only the finish's
      // leg crosses; the finish's dot lies there, though, and a dot weighs
      // more than any number of legs.
      {"two legs on every side, the finish's dot above",
       {{0, 0},
        {0, 40},
        {10, 40},
        {10, -40},
        {14, -40},
        {14, 40},
        {-10, 40},
        {-10, -40},
        {-14, -40},
        {-14, 12},
        {30, 12},
        {30, -40},
        {0, -40},
        {0, -10}},
       {4, -6}},
  };
  for (const Case& c : cases) {
    const std::vector<PlacedCaption> placed =
        LayOutCaptions(c.route, std::vector<CaptionToPlace>(c.route.size(), {kCaption, true}));
    ASSERT_EQ(placed.size(), c.route.size()) << c.what;
    EXPECT_EQ(placed[0].topLeft, c.topLeft) << c.what;
    EXPECT_TRUE(placed[0].shown) << c.what;
  }
}

TEST(LayOutCaptions, CrowdedCaptionsThinOutButKeptOnesStay) {
  // 100 points on a tight spiral, every fifth caption kept.
  std::vector<QPointF> route;
  std::vector<CaptionToPlace> captions;
  for (int i = 0; i < 100; ++i) {
    const double turn = 0.35 * i;
    route.emplace_back(200 + (10 + 1.5 * i) * std::cos(turn),
                       200 + (10 + 1.5 * i) * std::sin(turn));
    captions.push_back({kCaption, i % 5 == 0});
  }
  const std::vector<PlacedCaption> placed = LayOutCaptions(route, captions);
  int shown = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (captions[i].kept) {
      EXPECT_TRUE(placed[i].shown) << i;
    }
    if (!placed[i].shown) continue;
    ++shown;
    if (captions[i].kept) continue;
    // One that shows covers no other caption shown and no other point.
    for (std::size_t j = 0; j < placed.size(); ++j) {
      if (j == i) continue;
      EXPECT_FALSE(placed[j].shown && Box(placed[i]).intersects(Box(placed[j]))) << i << " " << j;
      EXPECT_FALSE(Box(placed[i]).contains(route[j])) << i << " " << j;
    }
  }
  EXPECT_GT(shown, 20);
  EXPECT_LT(shown, 100);
  // A caption thinned out still has its place beside its point.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_LE(QLineF(Box(placed[i]).center(), route[i]).length(), 4 + kCaption.width()) << i;
  }
}

TEST(LayOutCaptions, CaptionsStayInsideTheArea) {
  // Points on the area's corners and edges: every caption moves in.
  const QRectF area(0, 0, 60, 40);
  const std::vector<QPointF> route = {{0, 0}, {60, 0}, {60, 40}, {0, 40}, {30, 0}};
  const std::vector<PlacedCaption> placed =
      LayOutCaptions(route, std::vector<CaptionToPlace>(route.size(), {kCaption, true}), area);
  for (const PlacedCaption& caption : placed) {
    EXPECT_TRUE(area.contains(Box(caption))) << caption.topLeft.x() << "," << caption.topLeft.y();
  }
}

TEST(IsKeptCaption, TheEndsTheCurrentRowAndEveryFifthNumber) {
  struct Case {
    const char* caption;
    bool firstOrLast;
    bool current;
    bool kept;
  };
  const Case cases[] = {
      {"S", true, false, true},   {"F", true, false, true},   {"7", false, false, false},
      {"7", false, true, true},   {"10", false, false, true}, {"95", false, false, true},
      {"1", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapdraw::IsKeptCaption(QString::fromLatin1(c.caption), c.firstOrLast, c.current),
              c.kept)
        << c.caption;
  }
}

// What a caption drawn straight onto a fresh image of `ratio` looks like.
QImage Drawn(const QString& caption, qreal ratio) {
  QImage image(QSize(40, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  mapdraw::PaintOutlinedCaption(painter, QPointF(3, 2), caption, mapdraw::MarkerFont());
  return image;
}

// One cache drawing a caption, then another text, then at another ratio, each
// time onto a fresh image: every copy is the caption as drawn straight.
TEST(OutlinedCaptionCache, DrawsWhatItIsAskedEvenAfterTheTextOrRatioChanges) {
  mapdraw::OutlinedCaptionCache cache;
  const struct {
    const char* caption;
    qreal ratio;
  } paints[] = {{"12", 1}, {"12", 1}, {"13", 1}, {"13", 2}};
  for (const auto& paint : paints) {
    SCOPED_TRACE(std::string(paint.caption) + " at " + std::to_string(paint.ratio));
    QImage image(QSize(40, 24) * paint.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(paint.ratio);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      cache.Paint(painter, QPoint(3, 2), QString::fromLatin1(paint.caption), mapdraw::MarkerFont());
    }
    EXPECT_EQ(image, Drawn(QString::fromLatin1(paint.caption), paint.ratio));
  }
}

}  // namespace
