#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "argument_bytes.h"
#include "command.h"
#include "drawing_application.h"
#include "game_access.h"
#include "mapdraw/jpeg_image.h"
#include "mapdraw/route_painting.h"
#include "moddata/race_page_content.h"
#include "moddata/race_plot.h"
#include "output.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_error.h"

namespace cli {
namespace {

const QCommandLineOption kOutput({QStringLiteral("o"), QStringLiteral("output")},
                                 QStringLiteral("The PNG file to write."),
                                 QStringLiteral("FILE.png"));
const QCommandLineOption kSize(QStringLiteral("size"),
                               QStringLiteral("The longer side of the picture (default 1024)."),
                               QStringLiteral("PIXELS"));

constexpr int kDefaultSize = 1024;
constexpr int kSmallestSize = 64;
constexpr int kLargestSize = 8192;
// Room round the race, as a share of its larger side, and at least this many
// map pixels, so a short race is not drawn from a handful of pixels.
constexpr double kMarginShare = 0.08;
constexpr double kSmallestMargin = 40;
const QColor kOffMapColour(48, 48, 48);

int SizeOf(const Invocation& call) {
  if (!call.parser.isSet(kSize)) return kDefaultSize;
  bool isNumber = false;
  const int size = call.parser.value(kSize).toInt(&isNumber);
  if (!isNumber || size < kSmallestSize || size > kLargestSize) {
    throw UsageError("--size takes " + std::to_string(kSmallestSize) + " to " +
                     std::to_string(kLargestSize) + " pixels");
  }
  return size;
}

QImage MapPicture(const std::filesystem::path& file) {
  try {
    picture::JpegDecoder decoder(file);
    if (std::optional<QImage> image = mapdraw::DecodeJpegImage(decoder)) return *image;
  } catch (const picture::PictureError& error) {
    throw CommandFailure("cannot read the map picture " + file.string() + ": " + error.what());
  }
  throw CommandFailure("cannot read the map picture " + file.string());
}

// The part of the picture drawn: the race with room round it, in picture pixels.
QRectF CropOf(const moddata::PictureRect& race) {
  const double margin = std::max(
      kSmallestMargin, kMarginShare * std::max(race.right - race.left, race.bottom - race.top));
  return QRectF(QPointF(race.left - margin, race.top - margin),
                QPointF(race.right + margin, race.bottom + margin));
}

QImage Draw(const QImage& map, const moddata::RacePlot& plot, int longerSide) {
  const std::vector<moddata::PicturePoint> route = moddata::DrivenRoute(plot);
  const QRectF crop = CropOf(*moddata::RouteExtent(route));
  const double scale = longerSide / std::max(crop.width(), crop.height());
  QImage out(static_cast<int>(std::lround(crop.width() * scale)),
             static_cast<int>(std::lround(crop.height() * scale)), QImage::Format_RGB32);
  out.fill(kOffMapColour);
  const auto place = [&](QPointF picturePoint) { return (picturePoint - crop.topLeft()) * scale; };

  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only what the picture has: a race near its edge shows the grey beyond.
  const QRectF shown = crop.intersected(QRectF(map.rect()));
  if (!shown.isEmpty()) {
    painter.drawImage(QRectF(place(shown.topLeft()), place(shown.bottomRight())), map, shown);
  }
  std::vector<QPointF> points;
  for (const moddata::PicturePoint& point : route) points.push_back(place({point.x, point.y}));
  mapdraw::PaintRoute(painter, points);
  for (const moddata::MapMarker& marker : plot.markers) {
    mapdraw::PaintMarker(painter, place(QPointF(marker.at.left, marker.at.top)), marker.caption,
                         marker.numbered);
  }
  if (plot.firstRow) {
    mapdraw::PaintMarker(painter,
                         place(QPointF(std::floor(plot.firstRow->x), std::floor(plot.firstRow->y))),
                         "1", true);
  }
  return out;
}

void SavePng(const QImage& image, const std::filesystem::path& file) {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
    throw CommandFailure("cannot write " + file.string() + ": the picture could not be made a PNG");
  }
  WriteUserFile(file, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace

std::vector<QCommandLineOption> PlotOptions() {
  return {kOutput, kSize};
}

int RunPlot(const Invocation& call) {
  const moddata::RaceSet set = ParseSet(call.positional[0]);
  const int k = ParseRaceIndex(call.positional[1]);
  if (!call.parser.isSet(kOutput)) throw UsageError("plot needs -o FILE.png");
  const std::filesystem::path output = PathArgument(call.parser.value(kOutput));
  const int size = SizeOf(call);

  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const moddata::RaceTables tables = game.LoadRace(set, k);
  const moddata::MapPicture map = moddata::ChooseMapPicture(game.folder()).picture;
  const moddata::RacePlot plot =
      moddata::PlotRace(moddata::PageContentOf(tables.Of(set), k), map.calibration);
  if (plot.route.empty()) {
    throw CommandFailure(RaceLabel(set, k) + ": nothing to plot: " + plot.error.value_or(""));
  }
  if (plot.error) {
    call.err << "vantorra: " << RaceLabel(set, k) << ": the route stops at row "
             << plot.errorField.row << ": " << *plot.error << "\n";
  }
  const DrawingApplication drawing;
  SavePng(Draw(MapPicture(game.folder().Resolve(map.file)), plot, size), output);
  return 0;
}

}  // namespace cli
