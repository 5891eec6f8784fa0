/*
 * Paints a medal as a pixmap: the medal picks three shades, then a shaded disc, a dark ring and a
 * light arc are drawn over each other in that order.
 */
#include "medal_pictures.h"

#include <QPainter>
#include <QRadialGradient>

namespace ui {
namespace {

struct MedalColours {
  QColor light;
  QColor face;
  QColor rim;
};

MedalColours ColoursOf(moddata::Medal medal) {
  switch (medal) {
    case moddata::kGold:
      return {{255, 250, 110}, {222, 214, 6}, {168, 152, 0}};
    case moddata::kSilver:
      return {{246, 246, 244}, {180, 178, 174}, {122, 120, 116}};
    case moddata::kBronze:
      return {{220, 174, 118}, {137, 105, 63}, {90, 64, 35}};
  }
  return {};
}

}  // namespace

QPixmap MedalPicture(moddata::Medal medal) {
  constexpr int kSize = 20;
  const MedalColours colours = ColoursOf(medal);
  QPixmap picture(kSize, kSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);

  // A disc lit from the top left, with a darker rim and an embossed inner ring.
  const QPointF centre(kSize / 2.0, kSize / 2.0);
  // The focal point, up and left of the centre at 10, 10, is where the lightest shade sits.
  QRadialGradient shine(centre, 9.0, QPointF(7.0, 6.5));
  shine.setColorAt(0.0, colours.light);
  shine.setColorAt(0.55, colours.face);
  shine.setColorAt(1.0, colours.rim);
  painter.setPen(QPen(colours.rim, 1.2));
  painter.setBrush(shine);
  painter.drawEllipse(centre, 9.0, 9.0);
  painter.setPen(QPen(colours.rim, 0.9));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, 5.5, 5.5);
  painter.setPen(QPen(colours.light, 0.9));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this runs
  // from 45 to 195 degrees, over the top and down the left.
  painter.drawArc(QRectF(centre.x() - 6.5, centre.y() - 6.5, 13.0, 13.0), 45 * 16, 150 * 16);
  return picture;
}

}  // namespace ui
