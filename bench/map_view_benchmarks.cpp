#include "map_view_benchmarks.h"

#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "mapdraw/route_captions.h"
#include "measured_loop.h"
#include "moddata/races/map_calibration.h"
#include "ui/designer/race_designer_page.h"
#include "ui/map/Unit2.h"
#include "ui/map/map_zoom.h"

namespace bench {
namespace {

struct ZoomCase {
  const char* name;
  double zoom;
};
constexpr std::array<ZoomCase, 4> kZooms = {{{"MapRepaint/zoom_1_8", 1.0 / 8},
                                             {"MapRepaint/zoom_1_2", 0.5},
                                             {"MapRepaint/zoom_1", 1},
                                             {"MapRepaint/zoom_4", 4}}};

// A race of 100 used rows on a spiral round the picture's middle, legs of
// about 50 m: at 1/8 its captions crowd and thin out.
std::vector<QPointF> Spiral(QPointF centre, double unit) {
  std::vector<QPointF> points;
  for (int i = 0; i <= ui::TForm2::kMarkers; ++i) {
    const double turn = 0.12 * i;
    const double radius = unit * (60 + 6.5 * i);
    points.emplace_back(centre.x() + radius * std::cos(turn), centre.y() + radius * std::sin(turn));
  }
  return points;
}

moddata::RacePageContent WithSpiralRace(moddata::RacePageContent page) {
  const std::vector<QPointF> points = Spiral({0, 0}, 1);
  const auto text = [](double value) { return std::to_string(value); };
  page.start = {text(points[0].x()), text(points[0].y()), "10"};
  for (std::size_t row = 0; row < page.checkpoints.size(); ++row) {
    page.checkpoints[row].x = text(points[row + 1].x());
    page.checkpoints[row].y = text(points[row + 1].y());
  }
  return page;
}

// The map shown on the 100-row race, every reduced copy made, then the whole
// view repainted at the zoom, scrolled to the picture's middle; the reduced
// copies' bytes are counted beside the time. The race goes again afterwards
// (one undo step), so the other benchmarks find the sample race as it was.
void Repaint(benchmark::State& state, BenchPanel& panel, const ZoomCase& zoomCase) {
  ui::TForm2& map = *panel.form().Form2;
  ui::RaceDesignerPage& page = *panel.form().TabSheet5;
  page.Document().Apply(QStringLiteral("Spiral race"), WithSpiralRace(page.Content()));
  panel.Find<QPushButton>("Button11").click();  // waits for the picture, once
  SettleEvents();
  QImage warm(map.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  map.ZoomTo(ui::kSmallestZoom);
  map.viewport()->render(&warm);
  map.ZoomTo(zoomCase.zoom);
  const QSize picture = map.Image1->PictureSize();
  map.horizontalScrollBar()->setValue(static_cast<int>(picture.width() * zoomCase.zoom / 2));
  map.verticalScrollBar()->setValue(static_cast<int>(picture.height() * zoomCase.zoom / 2));
  // Painted into an image of the view's size, as the window system's backing
  // store would be: every widget of the view, the picture, the route and the
  // markers, without the window system's own timing.
  QImage view(map.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  {
    const MeasuredLoop loop(state, zoomCase.name);
    for (auto _ : state) map.viewport()->render(&view);
  }
  const double pictureBytes = static_cast<double>(picture.width()) * picture.height() * 4;
  state.counters["reduced_copies_bytes"] = static_cast<double>(map.Image1->ReducedCopiesBytes());
  state.counters["picture_bytes"] = pictureBytes;
  map.hide();
  page.Undo();
  SettleEvents();
}

// Laying out and thinning the captions of a 100-point route, as a zoom or a
// plot does: the spiral at 1/8, where most captions give way.
void ThinCaptions(benchmark::State& state) {
  const std::vector<QPointF> route = Spiral({300, 300}, 1.0 / 8);
  std::vector<mapdraw::CaptionToPlace> captions;
  for (std::size_t i = 0; i < route.size(); ++i) {
    captions.push_back(
        {QSizeF(i < 10 ? 9 : 16, 15),
         mapdraw::IsKeptCaption(QString::number(i), i == 0 || i + 1 == route.size(), false)});
  }
  const MeasuredLoop loop(state, "CaptionThinning");
  for (auto _ : state) {
    benchmark::DoNotOptimize(mapdraw::LayOutCaptions(route, captions));
  }
}

}  // namespace

void RegisterMapViewBenchmarks(BenchPanel& panel) {
  for (const ZoomCase& zoomCase : kZooms) {
    benchmark::RegisterBenchmark(
        zoomCase.name,
        [&panel, &zoomCase](benchmark::State& state) { Repaint(state, panel, zoomCase); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("CaptionThinning", ThinCaptions)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

}  // namespace bench
