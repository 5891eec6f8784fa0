#pragma once

#include <QImage>
#include <QLabel>
#include <vector>

namespace ui {

// The map picture (Image1) at any zoom. At 100 % it is the picture's size and
// draws it pixel for pixel; zoomed out, it draws from a copy reduced by halves,
// each made once when first needed, so no paint rescales the whole picture.
class MapImage : public QLabel {
 public:
  explicit MapImage(QWidget* parent);

  // Moved in, so a large picture's pixels are never held twice.
  void ShowPicture(QImage picture);
  bool HasPicture() const { return !levels_.empty(); }
  QSize PictureSize() const { return levels_.empty() ? QSize() : levels_.front().size(); }
  // Takes the size of the picture at `zoom`.
  void SetZoom(double zoom);

  // The bytes the reduced copies made so far hold.
  qsizetype ReducedCopiesBytes() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The copy to draw from at the zoom: the smallest one at least as large.
  const QImage& LevelFor(double zoom);

  double zoom_ = 1;
  std::vector<QImage> levels_;  // the picture, then each half the size of the one before
};

}  // namespace ui
