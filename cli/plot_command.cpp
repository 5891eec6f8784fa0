/*
 * Draws one race's route over the map picture and writes the result as a picture file. RunPlot
 * checks the arguments, loads the race and projects it with the map's calibration, then hands the
 * plot to Draw and the image to SavePicture. Draw cuts out the area round the route, scales it to
 * the wanted size and puts route and captions on it in the same scaled coordinates. The image is
 * encoded in memory before the output file is touched, so a failure up to then leaves a former
 * file as it was.
 */
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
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
#include "mapdraw/route_captions.h"
#include "mapdraw/route_painting.h"
#include "moddata/races/race_checks.h"
#include "moddata/races/race_page_content.h"
#include "moddata/races/race_plot.h"
#include "output.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_error.h"

namespace cli {
namespace {

// PlotOptions hands out this same object that RunPlot looks its value up with, so the names parsed
// and the names read cannot drift apart; kSize works the same way.
const QCommandLineOption kOutput(
    {QStringLiteral("o"), QStringLiteral("output")},
    QStringLiteral("The picture to write, in the format its extension names (png, jpg, ...)."),
    QStringLiteral("FILE"));
const QCommandLineOption kSize(QStringLiteral("size"),
                               QStringLiteral("The longer side of the picture (default 1024)."),
                               QStringLiteral("PIXELS"));

// The help text of --size spells this number out and has to follow it. It is also the size at
// which captions have scale 1.
constexpr int kDefaultSize = 1024;
// The captions grow and shrink with the picture, as the map's are at the
// default size, but never below a size one can still read.
constexpr double kSmallestCaptionScale = 0.7;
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

// Decoding can fail in two ways: with an exception that carries a reason, or with an empty result
// that has none, which falls through to the last throw.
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
  // A race 1000 by 300 pixels gets a margin of 80 and a crop of 1160 by 460. Below a larger side
  // of 500 the share falls under 40, so the fixed margin takes over. Even a race of a single point
  // gives a crop of 80 by 80, so Draw does not divide by zero.
  const double margin = std::max(
      kSmallestMargin, kMarginShare * std::max(race.right - race.left, race.bottom - race.top));
  return QRectF(QPointF(race.left - margin, race.top - margin),
                QPointF(race.right + margin, race.bottom + margin));
}

// Every point's caption, outlined, beside the route and thinned out where
// captions would overlap, within the picture.
void PaintCaptions(QPainter& painter, const moddata::RacePlot& plot,
                   const std::vector<QPointF>& points, double scale) {
  const bool hasFirstRow = plot.firstRow.has_value();
  struct Caption {
    QString text;
    QFont font;
  };
  std::vector<Caption> captions;
  std::vector<mapdraw::CaptionToPlace> toPlace;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A route point without a marker gets the caption "1" and the font of the numbered ones.
    const std::optional<std::size_t> marker = moddata::MarkerOfRoutePoint(i, hasFirstRow);
    const bool numbered = !marker || plot.markers[*marker].numbered;
    Caption caption{
        marker ? QString::fromStdString(plot.markers[*marker].caption) : QStringLiteral("1"),
        mapdraw::ScaledMarkerFont(numbered, scale)};
    // Measured for the device painted on, with the text and font used later, so the space laid out
    // fits what is painted. This has to come before the caption is moved away below.
    toPlace.push_back(
        {mapdraw::OutlinedCaptionSize(caption.text, caption.font, painter.device()),
         mapdraw::IsKeptCaption(caption.text, i == 0 || i + 1 == points.size(), false)});
    captions.push_back(std::move(caption));
  }
  // All captions are laid out together before one is painted, since whether one is shown depends
  // on the others. The entries keep the order of the points, so placed[i] belongs to captions[i].
  const std::vector<mapdraw::PlacedCaption> placed =
      mapdraw::LayOutCaptions(points, toPlace, QRectF(painter.viewport()));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (placed[i].shown) {
      mapdraw::PaintOutlinedCaption(painter, placed[i].topLeft, captions[i].text, captions[i].font);
    }
  }
}

QImage Draw(const QImage& map, const moddata::RacePlot& plot, int longerSide) {
  const std::vector<moddata::PicturePoint> route = moddata::DrivenRoute(plot);
  // The extent is dereferenced unchecked: RunPlot has already refused a plot whose route is empty.
  const QRectF crop = CropOf(*moddata::RouteExtent(route));
  // One scale for both directions keeps the map's proportions. A crop of 1160 by 460 at a longer
  // side of 1024 gives about 0.883, and so a picture of 1024 by 406.
  const double scale = longerSide / std::max(crop.width(), crop.height());
  QImage out(static_cast<int>(std::lround(crop.width() * scale)),
             static_cast<int>(std::lround(crop.height() * scale)), QImage::Format_RGB32);
  out.fill(kOffMapColour);
  // From map pixels to output pixels. With the crop's left edge at 100 and a scale of 0.5, x = 300
  // lands on 100. Map, route and captions all go through this, which keeps them aligned.
  const auto place = [&](QPointF picturePoint) { return (picturePoint - crop.topLeft()) * scale; };

  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only what the picture has: a race near its edge shows the grey beyond.
  const QRectF shown = crop.intersected(QRectF(map.rect()));
  // Source and target are cut to the same part, so the map is not stretched: a crop starting at
  // -40 leaves a grey strip 40 times the scale wide on the left.
  if (!shown.isEmpty()) {
    painter.drawImage(QRectF(place(shown.topLeft()), place(shown.bottomRight())), map, shown);
  }
  std::vector<QPointF> points;
  for (const moddata::PicturePoint& point : route) points.push_back(place({point.x, point.y}));
  mapdraw::PaintRoute(painter, points);
  // A picture of 2048 pixels doubles the captions; one of 512 would halve them, but is held at
  // 0.7.
  PaintCaptions(painter, plot, points,
                std::max(kSmallestCaptionScale, static_cast<double>(longerSide) / kDefaultSize));
  return out;
}

// The picture format a file's extension names, as Qt's image writers know
// them ("png", "jpg", "webp" where the plug-in is installed, ...).
QByteArray PictureFormatOf(const std::filesystem::path& file) {
  // Drops the dot and the case, so "race.PNG" gives "png". A name without an extension gives an
  // empty text and is refused below.
  const QByteArray extension =
      QByteArray::fromStdString(file.extension().string()).mid(1).toLower();
  if (extension.isEmpty() || !QImageWriter::supportedImageFormats().contains(extension)) {
    QStringList known;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
      known << QString::fromLatin1(format);
    }
    throw UsageError("cannot tell the picture format of '" + file.string() +
                     "' from its extension: " + known.join(QStringLiteral(", ")).toStdString());
  }
  return extension;
}

void SavePicture(const QImage& image, const std::filesystem::path& file, const QByteArray& format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QImageWriter writer(&buffer, format);
  // The buffer has to be open before the writer uses it, which the order of the two tests ensures.
  if (!buffer.open(QIODevice::WriteOnly) || !writer.write(image)) {
    throw CommandFailure("cannot write " + file.string() + ": the picture could not be made " +
                         format.toUpper().toStdString() + ": " +
                         writer.errorString().toStdString());
  }
  WriteUserFile(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

std::vector<QCommandLineOption> PlotOptions() {
  return {kOutput, kSize};
}

int RunPlot(const Invocation& call) {
  const moddata::RaceSet set = ParseSet(call.positional[0]);
  const int k = ParseRaceIndex(call.positional[1]);
  if (!call.parser.isSet(kOutput)) throw UsageError("plot needs -o FILE");
  // Output name, format and size are checked before the game folder is opened, so a mistyped
  // argument is told without reading the race.
  const std::filesystem::path output = PathArgument(call.parser.value(kOutput));
  const QByteArray format = PictureFormatOf(output);
  const int size = SizeOf(call);

  GameAccess game(call.gameFolder, moddata::FolderUse::LookOnly);
  const moddata::RaceTables tables = game.LoadRace(set, k);
  // The calibration used for the plot and the file drawn later come from this one choice; mixing
  // two maps would put the route in the wrong place.
  const moddata::MapPicture map = moddata::ChooseMapPicture(game.folder()).picture;
  const moddata::RacePageContent race = moddata::PageContentOf(tables.Of(set), k);
  if (moddata::IsBlankRace(race)) {
    throw CommandFailure(RaceLabel(set, k) +
                         ": nothing to plot: the race was never designed (its start and "
                         "checkpoints are all 0)");
  }
  const moddata::RacePlot plot = moddata::PlotRace(race, map.calibration);
  if (plot.route.empty()) {
    throw CommandFailure(RaceLabel(set, k) + ": nothing to plot: " + plot.error.value_or(""));
  }
  // A route that breaks off is still drawn as far as it goes: the warning goes to the error stream
  // and the command still returns 0.
  if (plot.error) {
    call.err << "vantorra: " << RaceLabel(set, k) << ": the route stops at row "
             << plot.errorField.row << ": " << *plot.error << "\n";
  }
  // Not named again, but it has to live until Draw is done, because Qt needs an application object
  // to work with fonts. The failures above are told before it is made.
  const DrawingApplication drawing;
  SavePicture(Draw(MapPicture(game.folder().Resolve(map.file)), plot, size), output, format);
  return 0;
}

}  // namespace cli
