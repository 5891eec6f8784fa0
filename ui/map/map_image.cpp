#include "map_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace ui {
namespace {

// A reduced copy that would be smaller than this is not made: the one before
// serves, drawn smaller.
constexpr int kSmallestLevelSide = 64;

}  // namespace

MapImage::MapImage(QWidget* parent) : QLabel(parent) {}

void MapImage::ShowPicture(QImage picture) {
  setPixmap(QPixmap::fromImage(std::move(picture)));
  // The pixmap shares the picture's pixels; the first level is that same picture.
  levels_ = {pixmap().toImage()};
  SetZoom(zoom_);
}

void MapImage::SetZoom(double zoom) {
  zoom_ = zoom;
  const QSize size = PictureSize();
  resize(static_cast<int>(std::lround(size.width() * zoom)),
         static_cast<int>(std::lround(size.height() * zoom)));
  update();
}

qsizetype MapImage::ReducedCopiesBytes() const {
  qsizetype bytes = 0;
  for (std::size_t i = 1; i < levels_.size(); ++i) bytes += levels_[i].sizeInBytes();
  return bytes;
}

const QImage& MapImage::LevelFor(double zoom) {
  std::size_t level = 0;
  double scale = 1;
  while (scale / 2 >= zoom - 1e-9) {
    if (level + 1 == levels_.size()) {
      const QImage& larger = levels_.back();
      if (larger.width() / 2 < kSmallestLevelSide || larger.height() / 2 < kSmallestLevelSide)
        break;
      levels_.push_back(larger.scaled(larger.width() / 2, larger.height() / 2,
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    ++level;
    scale /= 2;
  }
  return levels_[level];
}

void MapImage::paintEvent(QPaintEvent* event) {
  if (levels_.empty()) return;
  const QRect target = event->rect() & rect();
  if (target.isEmpty()) return;
  QPainter painter(this);
  if (zoom_ == 1) {
    painter.drawPixmap(target, pixmap(), target);
    return;
  }
  const QImage& level = LevelFor(zoom_);
  const double toLevel = static_cast<double>(level.width()) / PictureSize().width() / zoom_;
  const QRectF source(target.x() * toLevel, target.y() * toLevel, target.width() * toLevel,
                      target.height() * toLevel);
  // Zoomed in, pixels stay sharp, so a place can be picked to the pixel.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
  painter.drawImage(QRectF(target), level, source);
}

}  // namespace ui
