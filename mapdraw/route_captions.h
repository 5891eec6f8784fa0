#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPaintDevice;
class QPainter;

namespace mapdraw {

// One caption of a route point, to be laid out beside it.
struct CaptionToPlace {
  QSizeF size;
  // Shown even where it overlaps others: the start, the finish, the current
  // row and every fifth number.
  bool kept = false;
};

struct PlacedCaption {
  QPointF topLeft;
  // False for a caption thinned out because it would overlap one placed
  // before it; `topLeft` is still where it would go when asked for.
  bool shown = true;
};

// Where each point's caption goes: beside its point, where it covers no other
// point's dot wherever a place round it leaves them free, and then no leg of
// the route and no caption placed before it, as far as it can; inside `area`
// unless it is empty. Kept captions are placed first; a caption that is not
// kept and would overlap a placed one, a leg or a dot is thinned out.
// `captions[i]` belongs to `points[i]`, both in drawing coordinates.
std::vector<PlacedCaption> LayOutCaptions(const std::vector<QPointF>& points,
                                          const std::vector<CaptionToPlace>& captions,
                                          const QRectF& area = QRectF());

// Whether a caption is kept whatever it overlaps: the first and last point's,
// the current one's, and every fifth number's.
bool IsKeptCaption(const QString& caption, bool firstOrLast, bool current);

// The light edge round the captions drawn away from 100 %.
QColor CaptionOutlineColour();

// The room an outlined caption keeps round its text for the outline, on each
// side.
constexpr int kOutlineRoom = 1;

// The box of an outlined caption: its text's width and line height with the
// outline's room round them, as drawn on `device` (the screen when none).
QSizeF OutlinedCaptionSize(const QString& caption, const QFont& font,
                           const QPaintDevice* device = nullptr);

// A caption in the markers' red with a thin light outline, so it reads on the
// route's line and on any picture; `topLeft` is the corner of its box, the
// text with the outline's room round it.
void PaintOutlinedCaption(QPainter& painter, QPointF topLeft, const QString& caption,
                          const QFont& font);

// An outlined caption drawn once into an image at the device's pixel ratio and
// copied on every later paint: stroking the outline's path costs far more than
// the copy, and a map repaints its captions on every scroll. Drawn again only
// when the text, the font or the ratio changes.
class OutlinedCaptionCache {
 public:
  void Paint(QPainter& painter, QPoint topLeft, const QString& caption, const QFont& font);

 private:
  QString caption_;
  QFont font_;
  QImage image_;
};

// The markers' fonts grown or shrunk by `scale`, for a picture drawn at a
// size of its own.
QFont ScaledMarkerFont(bool numbered, double scale);

}  // namespace mapdraw
