#include "Unit2.h"

#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "look.h"
#include "placement.h"

namespace ui {
namespace {

constexpr int kMarkerPixelSize = 15;
constexpr int kNumberedMarkerPointSize = 10;

QLabel* MakeMarker(QWidget* canvas, int number) {
  auto* label = new QLabel(canvas);
  label->setObjectName(QStringLiteral("Label%1").arg(number));
  label->setTextFormat(Qt::PlainText);
  label->setFont(DesignedFont(kMarkerPixelSize, true));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
  label->setPalette(palette);
  label->hide();
  return label;
}

}  // namespace

TForm2::TForm2(QWidget* owner, const moddata::MapCalibration& calibration, Dialogs& dialogs,
               RaceContentSource raceContent)
    : QScrollArea(owner),
      Image1(nullptr),
      Labels{},
      canvas_(new QWidget(this)),
      calibration_(calibration),
      dialogs_(dialogs),
      raceContent_(std::move(raceContent)) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Form2"));
  setFrameShape(QFrame::NoFrame);
  move(0, 0);
  resize(624, 559);

  Image1 = Place<QLabel>(canvas_, "Image1", {0, 0, 0, 0});
  for (int number = 1; number <= kMarkers; ++number) {
    Labels[static_cast<std::size_t>(number - 1)] = MakeMarker(canvas_, number);
  }
  setWidget(canvas_);
  FitScrollRange();
}

void TForm2::ShowPicture(QImage picture) {
  // Moved in, so a large picture's pixels are never held twice.
  Image1->setPixmap(QPixmap::fromImage(std::move(picture)));
  Image1->adjustSize();
  FitScrollRange();
}

bool TForm2::HasPicture() const {
  return !Image1->pixmap().isNull();
}

// A window restored from the taskbar gets a spontaneous show event; only going
// from hidden to shown draws the map anew.
void TForm2::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TForm2::FormShow() {
  HideMarkers();
  ResetMapView();
  PlotRace();
}

void TForm2::HideMarkers() {
  for (QLabel* label : Labels) label->hide();
}

// Scrolling moves the canvas, never the picture on it: at scroll position 0,0
// window coordinates are picture pixels, which markers are placed in.
void TForm2::ResetMapView() {
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

void TForm2::PlotRace() {
  const std::optional<moddata::RacePageContent> race = raceContent_();
  const moddata::RacePlot plot =
      race ? moddata::PlotRace(*race, calibration_) : moddata::RacePlot{};
  for (std::size_t i = 0; i < plot.markers.size(); ++i) PlaceMarker(Labels[i], plot.markers[i]);
  FitScrollRange();
  if (plot.error) ShowErrorOnceShown(*plot.error);
}

void TForm2::PlaceMarker(QLabel* label, const moddata::MapMarker& marker) {
  label->setText(QString::fromStdString(marker.caption));
  label->move(marker.at.left, marker.at.top);
  if (marker.numbered) {
    QFont font = label->font();
    font.setPointSize(kNumberedMarkerPointSize);
    label->setFont(font);
  }
  label->adjustSize();
  label->show();
}

// The scroll range covers the picture and every shown marker right of or below
// it; a marker left of or above the picture stays out of reach.
void TForm2::FitScrollRange() {
  const QRect extent = canvas_->childrenRect();
  canvas_->resize(std::max(extent.right() + 1, 0), std::max(extent.bottom() + 1, 0));
}

// Queued, so the box comes once the window is on screen, over the markers
// placed before the text that failed.
void TForm2::ShowErrorOnceShown(const std::string& message) {
  QMetaObject::invokeMethod(
      this, [this, message] { ShowStandardError(dialogs_, message); }, Qt::QueuedConnection);
}

}  // namespace ui
