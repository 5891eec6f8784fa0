#include "map_view_benchmarks.h"

#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <string>

#include "measured_loop.h"
#include "moddata/map_calibration.h"
#include "ui/Unit2.h"
#include "ui/map_zoom.h"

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

// The map shown on the sample race, every reduced copy made, then the whole
// view repainted at the zoom, scrolled to the picture's middle; the reduced
// copies' bytes are counted beside the time.
void Repaint(benchmark::State& state, BenchPanel& panel, const ZoomCase& zoomCase) {
  ui::TForm2& map = *panel.form().Form2;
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
  SettleEvents();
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
}

}  // namespace bench
