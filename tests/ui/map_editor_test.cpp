#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_dialogs.h"
#include "installed_mod.h"
#include "map_picture.h"
#include "mapdraw/route_painting.h"
#include "moddata/races/race_files.h"
#include "moddata/races/race_page_content.h"
#include "panel_fixture.h"
#include "ui/common/panel_settings.h"
#include "ui/map/Unit2.h"
#include "ui/map/marker_label.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FindChild;

constexpr int kPictureWidth = 1200;
constexpr int kPictureHeight = 1000;

// Where a world point falls on the blank map at 100 %: one pixel per unit from (-2992, 2992).
QPoint OnBlankMap(int worldX, int worldY) {
  return {worldX + 2992, 2992 - worldY};
}

// 100 rows on a tight spiral round the picture's middle, row 1 on the start as
// a new race has it: at 1/8 the dots lie a few pixels apart and the captions
// crowd over them.
std::vector<QPoint> SpiralRows() {
  std::vector<QPoint> rows;
  double turn = 0;
  for (int i = 0; i < 100; ++i) {
    const double radius = 64 + 4 * i;  // 8 to 57.5 pixels at 1/8
    rows.emplace_back(static_cast<int>(std::lround(-2392 + radius * std::cos(turn))),
                      static_cast<int>(std::lround(2492 + radius * std::sin(turn))));
    turn += 36 / radius;  // 4.5 pixels along the spiral at 1/8
  }
  return rows;
}

// The North page's map, opened by its View button on a 1200 x 1000 blank picture.
class MapEditor : public testing_support::PanelTest {
 protected:
  MapEditor() : PanelTest(Window::Active) {}

  void SetUp() override {
    testing_support::InstallMod(game);
    testing_support::WriteJpeg(game.PathOf("gtasa-blank-1.0.jpg"), kPictureWidth, kPictureHeight);
    ASSERT_NO_FATAL_FAILURE(StartOnNorthPage());
  }

  // The panel started anew on the folder as it is now, its North page in front.
  void StartOnNorthPage() {
    ASSERT_NO_FATAL_FAILURE(Start());
    map = form->Form2;
    ASSERT_TRUE(QTest::qWaitFor([this] { return map->HasPicture(); }));
    ShowPageOf(Find<QWidget>(QStringLiteral("StringGrid1")));
  }

  // Race number `race` of the North set stored with its start and rows 1..n at
  // the given world points, Z 0, and X = 0 after them.
  void StoreNorthRace(int race, QPoint start, const std::vector<QPoint>& rows) const {
    moddata::RaceTables tables;
    moddata::RaceSetTables& north = tables.Of(moddata::RaceSet::North);
    const int k = race - 1;
    moddata::LoadRaceFiles(game.folder, tables, moddata::RaceSet::North, k);
    north.start.x[static_cast<std::size_t>(k)] = static_cast<float>(start.x());
    north.start.y[static_cast<std::size_t>(k)] = static_cast<float>(start.y());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      moddata::PositionTable& block = i < 50 ? north.checkpointsA : north.checkpointsB;
      block.x[i % 50] = static_cast<float>(rows[i].x());
      block.y[i % 50] = static_cast<float>(rows[i].y());
    }
    moddata::SaveRaceFiles(game.folder, tables, moddata::RaceSet::North, k);
  }

  // A race: the start, row 1 (on the start unless given), then rows 2.. at the
  // given world points, and X = 0 after them.
  void TypeRace(QPoint start, const std::vector<QPoint>& rows,
                std::optional<QPoint> firstRow = std::nullopt) {
    Type(QStringLiteral("MaskEdit4"), QString::number(start.x()));
    Type(QStringLiteral("MaskEdit5"), QString::number(start.y()));
    TypeCell(QStringLiteral("StringGrid1"), 1, 1, QString::number(firstRow.value_or(start).x()));
    TypeCell(QStringLiteral("StringGrid1"), 2, 1, QString::number(firstRow.value_or(start).y()));
    int row = 2;
    for (const QPoint& point : rows) {
      TypeCell(QStringLiteral("StringGrid1"), 1, row, QString::number(point.x()));
      TypeCell(QStringLiteral("StringGrid1"), 2, row, QString::number(point.y()));
      ++row;
    }
    TypeCell(QStringLiteral("StringGrid1"), 1, row, QStringLiteral("0"));
  }

  void PressView() {
    Click(QStringLiteral("Button11"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(map));
    QApplication::processEvents();  // a box comes once the map is on screen
  }

  QWidget* Viewport() const { return map->viewport(); }
  void Press(const char* control) const {
    QTest::mouseClick(FindChild<QToolButton>(*map, QString::fromLatin1(control)), Qt::LeftButton);
  }
  QLabel* Marker(int n) const { return FindChild<QLabel>(*map, QStringLiteral("Label%1").arg(n)); }
  QString StripText(const char* name) const {
    return FindChild<QLabel>(*map, QString::fromLatin1(name))->text();
  }
  QToolButton* ShowCurrentRace() const {
    return FindChild<QToolButton>(*map, QStringLiteral("MapShowCurrentRace"));
  }
  // Everything both designer pages show.
  std::vector<moddata::RacePageContent> Pages() const {
    return {form->TabSheet5->Content(), form->TabSheet6->Content()};
  }
  void Drag(QPoint from, QPoint to) const {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Viewport(), (from + to) / 2);
    QTest::mouseMove(Viewport(), to);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
  }
  std::vector<QLabel*> VisibleMarkers() const {
    std::vector<QLabel*> shown;
    for (QLabel* label : map->Labels) {
      if (label->isVisible()) shown.push_back(label);
    }
    return shown;
  }
  // Away from 100 %, marker n's caption stands beside its point: outlined, a
  // few pixels from it, clear of its dot.
  void ExpectCaptionBeside(int n) const {
    SCOPED_TRACE(n);
    auto* label = static_cast<ui::MarkerLabel*>(Marker(n));
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->Outlined());
    const moddata::PicturePoint point = map->MarkerPoint(static_cast<std::size_t>(n - 1));
    const QPointF at(point.x * map->Zoom(), point.y * map->Zoom());
    const QRectF box = label->geometry();
    const double dx = std::max({box.left() - at.x(), 0.0, at.x() - box.right()});
    const double dy = std::max({box.top() - at.y(), 0.0, at.y() - box.bottom()});
    EXPECT_GE(std::hypot(dx, dy), 2.5);
    EXPECT_LE(std::hypot(dx, dy), 6);
  }
  // North race 1 stored with the start and rows 1..n at the given world
  // points, shown at 1/8.
  void ShowRaceAtAnEighth(const std::vector<QPoint>& rows) {
    StoreNorthRace(1, rows.front(), rows);
    ASSERT_NO_FATAL_FAILURE(StartOnNorthPage());
    ASSERT_NO_FATAL_FAILURE(PressView());
    for (int i = 0; i < 6; ++i) QTest::keyClick(map, Qt::Key_Minus);
    ASSERT_DOUBLE_EQ(map->Zoom(), 0.125);
    ASSERT_EQ(map->route->MarkerPoints().size(), rows.size());
  }
  // Each marker whose dot another marker's caption, shown, lies over, with that
  // other marker.
  std::vector<std::pair<std::size_t, std::size_t>> DotsUnderOtherCaptions() const {
    std::vector<std::pair<std::size_t, std::size_t>> covered;
    const std::vector<moddata::PicturePoint>& points = map->route->MarkerPoints();
    for (std::size_t dot = 0; dot < points.size(); ++dot) {
      const QPoint at(static_cast<int>(points[dot].x * map->Zoom()),
                      static_cast<int>(points[dot].y * map->Zoom()));
      for (std::size_t caption = 0; caption < points.size(); ++caption) {
        const QLabel* label = map->Labels[caption];
        if (caption != dot && label->isVisible() && label->geometry().contains(at)) {
          covered.emplace_back(dot, caption);
        }
      }
    }
    return covered;
  }
  // What the page has current: the start's edits or a grid row.
  std::string CurrentOnPage() const {
    if (form->focusWidget() == Find<QLineEdit>(QStringLiteral("MaskEdit4"))) return "the start";
    return "row " +
           std::to_string(Find<QTableWidget>(QStringLiteral("StringGrid1"))->currentRow() + 1);
  }
  // A grid row's X and Y.
  QStringList PointCells(int row) const {
    return {Cell(QStringLiteral("StringGrid1"), 1, row),
            Cell(QStringLiteral("StringGrid1"), 2, row)};
  }
  // Where a picture place (pixels at 100 %) is in the viewport now.
  QPointF InViewport(moddata::PicturePoint place) const {
    return QPointF(place.x * map->Zoom(), place.y * map->Zoom()) + map->widget()->pos();
  }
  // Right-clicks the viewport and picks an entry of the menu; the entries shown.
  QStringList PickFromMenu(QPoint at, const QString& entry) const {
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, Viewport()->mapToGlobal(at));
    QApplication::sendEvent(Viewport(), &rightClick);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList entries;
    if (menu == nullptr) return entries;
    QAction* picked = nullptr;
    for (QAction* action : menu->actions()) {
      entries << action->text();
      if (action->text() == entry) picked = action;
    }
    if (picked != nullptr) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
    } else {
      menu->close();
    }
    return entries;
  }
  // The pointer moved to a point of the viewport, no button held.
  void RestPointerAt(QPoint at) const {
    QMouseEvent move(QEvent::MouseMove, at, Viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
  }
  void CtrlClick(QPoint at) const {
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, at);
  }
  void CtrlWheel(QPoint at, int delta) const {
    QWheelEvent wheel(at, Viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewport(), &wheel);
  }

  ui::TForm2* map = nullptr;
};

TEST_F(MapEditor, ZoomKeepsEveryMarkerOnItsPicturePlaceAndItsCaptionSize) {
  TypeRace({-2900, 2900}, {{-2800, 2850}, {-2700, 2700}, {-2600, 2750}});
  ASSERT_NO_FATAL_FAILURE(PressView());
  struct Shown {
    QLabel* label;
    QPoint at;
    QFont font;
  };
  std::vector<Shown> atFullSize;
  for (QLabel* label : VisibleMarkers()) atFullSize.push_back({label, label->pos(), label->font()});
  ASSERT_EQ(atFullSize.size(), 4u);
  EXPECT_EQ(atFullSize[0].at, OnBlankMap(-2900, 2900));
  // At each marker's point lies its dot, drawn by the route layer at the zoom.
  const auto routeUnderMarkers = [&] {
    const QImage route = map->route->grab().toImage();
    std::vector<QColor> under;
    for (std::size_t i = 0; i < atFullSize.size(); ++i) {
      const moddata::PicturePoint point = map->MarkerPoint(i);
      under.push_back(route.pixelColor(static_cast<int>(point.x * map->Zoom()),
                                       static_cast<int>(point.y * map->Zoom())));
    }
    return under;
  };
  const std::vector<QColor> dotsAtFullSize = routeUnderMarkers();
  for (const QColor& dot : dotsAtFullSize) EXPECT_EQ(dot.alpha(), 255);

  const auto expectZoom = [&](double zoom) {
    SCOPED_TRACE(zoom);
    EXPECT_DOUBLE_EQ(map->Zoom(), zoom);
    EXPECT_EQ(FindChild<QToolButton>(*map, QStringLiteral("MapActualSize"))->text(),
              QStringLiteral("%1%").arg(std::lround(zoom * 100)));
    EXPECT_EQ(map->Image1->size(), QSize(static_cast<int>(std::lround(kPictureWidth * zoom)),
                                         static_cast<int>(std::lround(kPictureHeight * zoom))));
    // At 100 % each caption's corner is its point, as plotted; at any other
    // zoom it stands beside it. Either way it keeps its size.
    for (int n = 1; n <= static_cast<int>(atFullSize.size()); ++n) {
      const Shown& shown = atFullSize[static_cast<std::size_t>(n - 1)];
      if (zoom == 1) {
        EXPECT_EQ(shown.label->pos(), shown.at);
        EXPECT_FALSE(static_cast<ui::MarkerLabel*>(shown.label)->Outlined());
      } else if (zoom >= 0.25) {
        ExpectCaptionBeside(n);
      } else {  // the race a few pixels wide: the start and finish stay, the rest thin out
        EXPECT_TRUE(shown.label->isVisible() || (n != 1 && n != 4)) << n;
      }
      EXPECT_EQ(shown.label->font(), shown.font) << "captions keep their size";
    }
  };
  Press("MapZoomIn");
  Press("MapZoomIn");
  expectZoom(2);
  for (int i = 0; i < 4; ++i) QTest::keyClick(map, Qt::Key_Minus);
  expectZoom(0.5);
  EXPECT_EQ(routeUnderMarkers(), dotsAtFullSize) << "the route is drawn at the zoom";
  Press("MapZoomOut");
  Press("MapZoomOut");
  expectZoom(0.25);
  QTest::keyClick(map, Qt::Key_0);
  expectZoom(1);
  for (int i = 0; i < 10; ++i) Press("MapZoomOut");
  expectZoom(1.0 / 16);
  EXPECT_EQ(FindChild<QToolButton>(*map, QStringLiteral("MapActualSize"))->text(), "6%");
  EXPECT_LT(VisibleMarkers().size(), 4u);
  // Smaller than the view, the picture sits in its middle.
  const QRect picture(map->Image1->mapTo(Viewport(), QPoint(0, 0)), map->Image1->size());
  EXPECT_NEAR(picture.center().x(), Viewport()->rect().center().x(), 1);
  EXPECT_NEAR(picture.center().y(), Viewport()->rect().center().y(), 1);
  for (int i = 0; i < 14; ++i) QTest::keyClick(map, Qt::Key_Plus);
  expectZoom(4);

  // Ctrl+wheel zooms round the pointer: the picture place under it stays there.
  Press("MapActualSize");
  map->horizontalScrollBar()->setValue(300);
  map->verticalScrollBar()->setValue(200);
  const QPoint pointer(150, 120);
  const moddata::PicturePoint under = map->PictureAt(pointer);
  CtrlWheel(pointer, 120);
  EXPECT_DOUBLE_EQ(map->Zoom(), std::sqrt(2.0));
  EXPECT_NEAR(InViewport(under).x(), pointer.x(), 1.0);
  EXPECT_NEAR(InViewport(under).y(), pointer.y(), 1.0);
  CtrlWheel(pointer, -120);
  CtrlWheel(pointer, -120);
  EXPECT_DOUBLE_EQ(map->Zoom(), std::sqrt(0.5));
  EXPECT_NEAR(InViewport(under).x(), pointer.x(), 1.0);
  EXPECT_NEAR(InViewport(under).y(), pointer.y(), 1.0);
}

TEST_F(MapEditor, AwayFrom100CaptionsAreOutlinedAndThinOutWhereTheyCrowd) {
  // Rows 2 to 30 in a line 6 units apart, 6 pixels at 100 %.
  std::vector<QPoint> rows;
  for (int i = 0; i < 29; ++i) rows.push_back({-2900 + 6 * i, 2850});
  TypeRace({-2900, 2900}, rows);
  ASSERT_NO_FATAL_FAILURE(PressView());
  ASSERT_EQ(VisibleMarkers().size(), 30u) << "at 100 % every marker shows, as plotted";
  Find<QTableWidget>(QStringLiteral("StringGrid1"))->setCurrentCell(12, 1);  // row 13
  QTest::keyClick(map, Qt::Key_Minus);
  QTest::keyClick(map, Qt::Key_Minus);
  ASSERT_DOUBLE_EQ(map->Zoom(), 0.5);

  // "S", "F", the current row and every fifth number stay; of the others,
  // only those with room of their own.
  const std::vector<QLabel*> shown = VisibleMarkers();
  for (int n : {1, 5, 10, 13, 15, 20, 25, 30}) {
    EXPECT_TRUE(Marker(n)->isVisible()) << Marker(n)->text().toStdString();
  }
  EXPECT_EQ(Marker(30)->text(), "F");
  EXPECT_LT(shown.size(), 20u);
  for (QLabel* label : shown) {
    bool kept = false;
    const int number = label->text().toInt(&kept);
    kept = !kept || number % 5 == 0 || number == 13;
    for (QLabel* other : shown) {
      if (!kept && other != label) {
        EXPECT_FALSE(label->geometry().intersects(other->geometry()))
            << label->text().toStdString() << " over " << other->text().toStdString();
      }
    }
  }
  // In the markers' red, with the light outline round it.
  const QImage start = Marker(1)->grab().toImage();
  int red = 0;
  int outline = 0;
  for (int y = 0; y < start.height(); ++y) {
    for (int x = 0; x < start.width(); ++x) {
      red += start.pixelColor(x, y) == mapdraw::MarkerColour() ? 1 : 0;
      outline += start.pixelColor(x, y) == mapdraw::CaptionOutlineColour() ? 1 : 0;
    }
  }
  EXPECT_GT(red, 5);
  EXPECT_GT(outline, 5);

  // A caption thinned out shows while the pointer rests on its dot.
  QLabel* thinned = nullptr;
  for (int n = 2; n < 30 && thinned == nullptr; ++n) {
    if (!Marker(n)->isVisible()) thinned = Marker(n);
  }
  ASSERT_NE(thinned, nullptr);
  const std::size_t index = static_cast<std::size_t>(thinned->text().toInt() - 1);
  const QPoint dot = InViewport(map->MarkerPoint(index)).toPoint();
  RestPointerAt(dot);
  EXPECT_TRUE(thinned->isVisible()) << thinned->text().toStdString();
  RestPointerAt(dot + QPoint(0, 40));
  EXPECT_FALSE(thinned->isVisible());
  // Nor does it stay when the pointer leaves the view from its dot.
  RestPointerAt(dot);
  ASSERT_TRUE(thinned->isVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Viewport(), &leave);
  EXPECT_FALSE(thinned->isVisible());

  // Back at 100 %, every marker as plotted again, without an outline.
  QTest::keyClick(map, Qt::Key_0);
  EXPECT_EQ(VisibleMarkers().size(), 30u);
  EXPECT_EQ(Marker(7)->pos(), OnBlankMap(-2900 + 6 * 5, 2850));
  EXPECT_FALSE(static_cast<ui::MarkerLabel*>(Marker(7))->Outlined());
}

TEST_F(MapEditor, FitRaceBringsEveryPlottedMarkerIntoView) {
  // Row 1, which has no marker, lies far right of and below every other point.
  TypeRace({-2900, 2900}, {{-2600, 2700}, {-2500, 2600}, {-2700, 2500}}, QPoint(-1900, 2100));
  ASSERT_NO_FATAL_FAILURE(PressView());
  EXPECT_DOUBLE_EQ(map->Zoom(), 1);
  QTest::keyClick(map, Qt::Key_F);
  EXPECT_LT(map->Zoom(), 1);
  const QRect view = Viewport()->rect();
  ASSERT_EQ(map->route->Route().size(), 5u);  // the start, rows 1 to 3, the finish on row 4
  for (const moddata::PicturePoint& point : map->route->Route()) {
    EXPECT_TRUE(view.contains(InViewport(point).toPoint())) << point.x << "," << point.y;
  }
  for (QLabel* label : VisibleMarkers()) {
    EXPECT_TRUE(view.contains(label->mapTo(Viewport(), QPoint(0, 0))))
        << label->text().toStdString();
  }

  // A race of one point, the start and the finish on it: centred at 100 %.
  map->close();
  TypeRace({-2500, 2600}, {{-2500, 2600}});
  ASSERT_NO_FATAL_FAILURE(PressView());
  ASSERT_EQ(map->route->Route().size(), 3u);
  Press("MapFitRace");
  EXPECT_DOUBLE_EQ(map->Zoom(), 1);
  const QPointF centre = InViewport(map->route->Route().front());
  EXPECT_NEAR(centre.x(), view.center().x(), 1.0);
  EXPECT_NEAR(centre.y(), view.center().y(), 1.0);
}

TEST_F(MapEditor, CtrlClickWritesThePlaceIntoTheCurrentRowAndMovesToTheNext) {
  TypeRace({-2900, 2900}, {{-2800, 2850}, {-2700, 2700}});
  TypeCell(QStringLiteral("StringGrid1"), 3, 3, QStringLiteral("12.5"));
  ASSERT_NO_FATAL_FAILURE(PressView());
  // With the map open, the user picks row 3 by clicking its X cell, which
  // opens its editor; the editor's text must not come back over the place.
  auto* grid = Find<QTableWidget>(QStringLiteral("StringGrid1"));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualItemRect(grid->item(2, 0)).center());
  ASSERT_NE(grid->indexWidget(grid->model()->index(2, 0)), nullptr) << "the editor is open";

  // Picture pixel (150, 100) at 100 %: its middle is world (-2841.5, 2891.5).
  CtrlClick({150, 100});
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 3), "-2841.50000");
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 2, 3), "2891.50000");
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 3, 3), "12.5") << "Z stays";
  EXPECT_EQ(grid->currentRow(), 3) << "row 4 is current";
  // Zoomed in and scrolled, the next click goes to row 4.
  Press("MapZoomIn");
  Press("MapZoomIn");
  map->horizontalScrollBar()->setValue(100);
  map->verticalScrollBar()->setValue(40);
  CtrlClick({20, 60});  // (120, 100) on the canvas: picture place (60.25, 50.25)
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 4), "-2931.75000");
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 2, 4), "2941.75000");
  EXPECT_EQ(grid->currentRow(), 4);

  // Re-plotted at once: the start, rows 2 and 3, and row 4 the finish, as
  // row 5's X is 0.
  ASSERT_EQ(VisibleMarkers().size(), 4u);
  EXPECT_EQ(map->MarkerPoint(2), (moddata::PicturePoint{150.5, 100.5}));
  EXPECT_EQ(map->MarkerPoint(3), (moddata::PicturePoint{60.25, 50.25}));
  ExpectCaptionBeside(3);
  ExpectCaptionBeside(4);
  EXPECT_EQ(Marker(4)->text(), "F");
  EXPECT_TRUE(dialogs.shown.empty());
}

// A race laid out on the map is the race Save writes.
TEST_F(MapEditor, PointsPlacedOnTheMapAreWhatSaveWrites) {
  ASSERT_NO_FATAL_FAILURE(PressView());
  for (const QPoint& at : {QPoint(10, 20), QPoint(40, 60), QPoint(80, 90), QPoint(120, 100)}) {
    CtrlClick(at);
  }
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  ASSERT_EQ(dialogs.shown.front().text, "Save this Race?");

  moddata::RaceTables saved;
  moddata::LoadRaceFiles(game.folder, saved, moddata::RaceSet::North, 0);
  const moddata::RacePageContent race =
      moddata::PageContentOf(saved.Of(moddata::RaceSet::North), 0);
  EXPECT_EQ(race.start[0], "-2981.50000");
  EXPECT_EQ(race.start[1], "2971.50000");
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"-2951.50000", "2931.50000"}, {"-2911.50000", "2901.50000"}, {"-2871.50000", "2891.50000"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(race.checkpoints[i].x, rows[i].first) << "row " << i + 1;
    EXPECT_EQ(race.checkpoints[i].y, rows[i].second) << "row " << i + 1;
  }
}

// Laid out point after point, a race takes its height and vehicle from the
// row before each empty row (row 1 from the start), never a Z or car id of 0;
// what Save writes.
TEST_F(MapEditor, PointsPlacedIntoEmptyRowsTakeTheZAndCarIdOfTheRowBefore) {
  Type(QStringLiteral("MaskEdit6"), QStringLiteral("12.5"));
  ASSERT_NO_FATAL_FAILURE(PressView());
  CtrlClick({10, 20});                                                   // the start
  CtrlClick({40, 60});                                                   // row 1
  TypeCell(QStringLiteral("StringGrid1"), 4, 1, QStringLiteral("411"));  // Enter: row 2 current
  CtrlClick({80, 90});
  CtrlClick({120, 100});
  dialogs.answers = {true};
  Click(QStringLiteral("Button1"));
  moddata::RaceTables saved;
  moddata::LoadRaceFiles(game.folder, saved, moddata::RaceSet::North, 0);
  const moddata::RacePageContent race =
      moddata::PageContentOf(saved.Of(moddata::RaceSet::North), 0);
  EXPECT_EQ(race.start[2], "12.50000");
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(race.checkpoints[i].z, "12.50000") << "row " << i + 1;
    EXPECT_EQ(race.checkpoints[i].carId, "411") << "row " << i + 1;
  }
  EXPECT_EQ(race.checkpoints[1].x, "-2911.50000");
}

TEST_F(MapEditor, CtrlClickWithoutACurrentRowPlacesTheStartThenRowOne) {
  ASSERT_NO_FATAL_FAILURE(PressView());
  CtrlClick({10, 20});
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "-2981.50000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit5")), "2971.50000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit6")), "0.00000") << "Z stays";
  CtrlClick({30, 40});
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 1), "-2961.50000");
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 2, 1), "2951.50000");
  EXPECT_EQ(Marker(1)->pos(), QPoint(10, 20));

  // Each placed point is a step of the page's history.
  map->close();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
  Find<QWidget>(QStringLiteral("StringGrid1"))->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 1), "0.00000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "-2981.50000");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "0.00000");
}

// Shown on a race with a text that is no number, the map points the page at it.
TEST_F(MapEditor, AfterTheBoxThePagePointsAtTheTextThatStoppedThePlot) {
  TypeRace({-2900, 2900}, {{-2800, 2850}, {-2700, 2700}});
  TypeCell(QStringLiteral("StringGrid1"), 2, 3, QStringLiteral("y?"));
  ASSERT_NO_FATAL_FAILURE(PressView());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  auto* grid = Find<QTableWidget>(QStringLiteral("StringGrid1"));
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(MapEditor, DraggingAMarkerWritesItsRowAndTheRouteFollows) {
  const std::vector<QPoint> rows = {{-2800, 2850}, {-2700, 2700}, {-2600, 2750}, {-2500, 2600}};
  TypeRace({-2900, 2900}, rows);
  ASSERT_NO_FATAL_FAILURE(PressView());
  const QPoint grabbed = Marker(5)->pos() + QPoint(4, 6);
  ASSERT_EQ(Marker(5)->pos(), OnBlankMap(-2500, 2600));
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, grabbed);
  QTest::mouseMove(Viewport(), grabbed + QPoint(10, 5));
  QTest::mouseMove(Viewport(), grabbed + QPoint(25, 15));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, grabbed + QPoint(25, 15));
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 5), "-2475.00000");
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 2, 5), "2585.00000");
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, row),
              QString::number(rows[static_cast<std::size_t>(row - 2)].x()));
  }
  EXPECT_EQ(Marker(5)->pos(), OnBlankMap(-2475, 2585));
  EXPECT_EQ(map->route->MarkerPoints()[4], (moddata::PicturePoint{517, 407}));

  // Dragging the start marker writes the start edits; a click without a drag writes nothing.
  const QPoint start = Marker(1)->pos() + QPoint(3, 3);
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, start);
  QTest::mouseMove(Viewport(), start + QPoint(-40, 0));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, start + QPoint(-40, 0));
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "-2940.00000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit5")), "2900.00000");
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Marker(2)->pos() + QPoint(2, 2));
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 2), "-2800");
}

TEST_F(MapEditor, DraggingThePicturePansTheView) {
  ASSERT_NO_FATAL_FAILURE(PressView());
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, {300, 300});
  QTest::mouseMove(Viewport(), {250, 270});
  QTest::mouseMove(Viewport(), {200, 240});
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, {200, 240});
  EXPECT_EQ(map->horizontalScrollBar()->value(), 100);
  EXPECT_EQ(map->verticalScrollBar()->value(), 60);
}

TEST_F(MapEditor, TheRouteJoinsExactlyThePlottedMarkers) {
  TypeRace({-2900, 2900}, {{-2800, 2850}, {-2700, 2700}, {-2600, 2750}}, QPoint(-2850, 2880));
  ASSERT_NO_FATAL_FAILURE(PressView());
  // The route runs from the start through row 1, which has no marker, on
  // through every marker: one segment per consecutive pair.
  const auto expectRouteThroughMarkers = [this] {
    const std::vector<QLabel*> shown = VisibleMarkers();
    const std::vector<moddata::PicturePoint> route = map->route->Route();
    ASSERT_EQ(route.size(), shown.size() + 1);
    EXPECT_EQ(route[1], (moddata::PicturePoint{142, 112}));  // row 1 at (-2850, 2880)
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const moddata::PicturePoint& point = route[i == 0 ? 0 : i + 1];
      EXPECT_EQ(shown[i]->pos(), QPoint(static_cast<int>(point.x), static_cast<int>(point.y)));
    }
    // Row 1's caption, in the markers' red, where a label would put it.
    const QImage layer = map->route->grab().toImage();
    const QRect caption(OnBlankMap(-2850, 2880), QSize(8, 14));
    bool red = false;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
      for (int x = caption.left(); x <= caption.right(); ++x) {
        red = red || layer.pixelColor(x, y) == mapdraw::MarkerColour();
      }
    }
    EXPECT_TRUE(red) << "no caption \"1\"";
  };
  expectRouteThroughMarkers();
  EXPECT_EQ(map->route->Route().size(), 5u);

  // A text that is no number in row 3: shown again, the route stops before it.
  map->close();
  TypeCell(QStringLiteral("StringGrid1"), 2, 3, QStringLiteral("y?"));
  ASSERT_NO_FATAL_FAILURE(PressView());
  expectRouteThroughMarkers();
  EXPECT_EQ(map->route->Route().size(), 3u);
}

TEST_F(MapEditor, APlotAfterAPlacementNeverShowsABoxAndNamesTheRowThatStoppedIt) {
  TypeRace({-2900, 2900}, {{-2800, 2850}, {-2700, 2700}, {-2600, 2750}});
  TypeCell(QStringLiteral("StringGrid1"), 2, 4, QStringLiteral("1,5"));
  ASSERT_NO_FATAL_FAILURE(PressView());
  ASSERT_EQ(dialogs.shown,
            std::vector{FakeDialogs::StandardError("'1,5' is not a valid floating point value.")});
  auto* grid = Find<QTableWidget>(QStringLiteral("StringGrid1"));
  grid->setCurrentCell(1, 0);
  CtrlClick({100, 100});
  EXPECT_EQ(dialogs.shown.size(), 1u) << "no box for a re-plot";
  EXPECT_EQ(Marker(2)->pos(), QPoint(100, 100));
  // In a bar of its own under the strip, as wide as the strip.
  auto* strip = FindChild<QWidget>(*map, QStringLiteral("MapControlStrip"));
  auto* stop = FindChild<QLabel>(*map, QStringLiteral("MapPlotStop"));
  EXPECT_TRUE(stop->isVisible());
  EXPECT_EQ(stop->text(), "Plot stops at row 4: '1,5' is not a valid floating point value");
  EXPECT_EQ(stop->geometry().topLeft(), strip->geometry().bottomLeft() + QPoint(0, 1));
  EXPECT_EQ(stop->width(), strip->width());
  EXPECT_GE(stop->height(), stop->heightForWidth(stop->width()));
  EXPECT_FALSE(FindChild<QLabel>(*map, QStringLiteral("MapCursorText"))->text().contains("Plot"));
  EXPECT_EQ(VisibleMarkers().size(), 3u);
  // The row typed right: the bar goes.
  TypeCell(QStringLiteral("StringGrid1"), 2, 4, QStringLiteral("1.5"));
  map->close();
  ASSERT_NO_FATAL_FAILURE(PressView());
  EXPECT_FALSE(stop->isVisible());
}

TEST_F(MapEditor, TheStripShowsTheRouteLengthAndTheLegUnderThePointer) {
  // The start, row 1 100 m below it, row 2 100 m right of the start, the finish
  // on row 3 100 m below row 2.
  TypeRace({-2900, 2900}, {{-2800, 2900}, {-2800, 2800}}, QPoint(-2900, 2800));
  ASSERT_NO_FATAL_FAILURE(PressView());
  EXPECT_EQ(StripText("MapRouteLength"), "Route 341 m");  // 100 + 141.42 + 100
  const auto cursorTextAt = [this](QPoint at) {
    RestPointerAt(at);
    return StripText("MapCursorText");
  };
  EXPECT_EQ(cursorTextAt(OnBlankMap(-2900, 2800)), "X -2899.5  Y 2799.5   Leg 100 m");
  EXPECT_EQ(cursorTextAt(OnBlankMap(-2800, 2900) + QPoint(2, -1)),
            "X -2797.5  Y 2900.5   Leg 141 m");
  EXPECT_EQ(cursorTextAt(OnBlankMap(-2850, 2850)), "X -2849.5  Y 2849.5");
  EXPECT_EQ(cursorTextAt(OnBlankMap(-2900, 2900)), "X -2899.5  Y 2899.5") << "the start: no leg";

  // Zoomed out to half, the same dot is half as far from the picture's corner.
  QTest::keyClick(map, Qt::Key_Minus);
  QTest::keyClick(map, Qt::Key_Minus);
  ASSERT_DOUBLE_EQ(map->Zoom(), 0.5);
  const QPoint corner = map->Image1->mapTo(Viewport(), QPoint(0, 0));
  EXPECT_TRUE(cursorTextAt(corner + OnBlankMap(-2900, 2800) / 2).endsWith("   Leg 100 m"));

  // A dragged marker takes the length with it: row 2 dropped on the finish.
  QTest::keyClick(map, Qt::Key_0);
  map->horizontalScrollBar()->setValue(0);
  map->verticalScrollBar()->setValue(0);
  Drag(Marker(2)->pos() + QPoint(3, 3), OnBlankMap(-2800, 2800) + QPoint(3, 3));
  EXPECT_EQ(StripText("MapRouteLength"), "Route 200 m");
}

TEST_F(MapEditor, AClickOnAPointMakesItsRowCurrentAndTheRingFollowsTheCurrentRow) {
  // Rows 2 to 31 in a zigzag, far enough apart that no caption covers a dot.
  std::vector<QPoint> rows;
  for (int i = 0; i < 30; ++i) rows.push_back({-2950 + 35 * i, 2800 - 30 * (i % 2)});
  TypeRace({-2900, 2900}, rows);
  ASSERT_NO_FATAL_FAILURE(PressView());
  auto* grid = Find<QTableWidget>(QStringLiteral("StringGrid1"));
  grid->scrollToTop();
  // Row 31's dot, up and left of its point, where its caption leaves it free.
  const QPoint row31 = OnBlankMap(rows.back().x(), rows.back().y());
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, row31 - QPoint(2, 2));
  EXPECT_EQ(grid->currentRow(), 30);
  EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualItemRect(grid->item(30, 0))))
      << "scrolled into view";
  EXPECT_EQ(map->route->Ring(), std::optional<std::size_t>(31));
  EXPECT_EQ(Marker(31)->pos(), row31) << "a click moves nothing";
  // Dragged away and back to where it began: a click, the marker on its point.
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, row31 - QPoint(2, 2));
  QTest::mouseMove(Viewport(), row31 + QPoint(30, 30));
  QTest::mouseMove(Viewport(), row31 - QPoint(2, 2));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, row31 - QPoint(2, 2));
  EXPECT_EQ(Marker(31)->pos(), row31);
  EXPECT_EQ(map->route->MarkerPoints()[30],
            (moddata::PicturePoint{static_cast<double>(row31.x()), static_cast<double>(row31.y())}))
      << "the route back on it too";
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 31), QString::number(rows.back().x()));

  // The current cell moves: the ring follows.
  grid->setCurrentCell(4, 1);
  EXPECT_EQ(map->route->Ring(), std::optional<std::size_t>(5));
  const moddata::PicturePoint ringed = map->route->Route()[5];
  const QColor onRing = map->route->grab().toImage().pixelColor(static_cast<int>(ringed.x) + 8,
                                                                static_cast<int>(ringed.y));
  EXPECT_EQ(onRing.alpha(), 255);
  EXPECT_GT(onRing.lightness(), 230) << "the light ring round row 5's point";
  // A click on the start marker's dot: the start X edit gets the focus.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Marker(1)->pos() - QPoint(2, 2));
  EXPECT_EQ(form->focusWidget(), Find<QLineEdit>(QStringLiteral("MaskEdit4")));
  EXPECT_EQ(map->route->Ring(), std::optional<std::size_t>(0));

  // Dragged by its dot, a marker moves its point.
  Drag(row31 - QPoint(2, 2), row31 - QPoint(2, 2) + QPoint(30, 20));
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 1, 31), "-1905.00000");
  EXPECT_EQ(Cell(QStringLiteral("StringGrid1"), 2, 31), "2750.00000");
}

TEST_F(MapEditor, AClickOnADotMakesItsRowCurrentWhereverCaptionsCrowdOverIt) {
  ASSERT_NO_FATAL_FAILURE(ShowRaceAtAnEighth(SpiralRows()));
  ASSERT_FALSE(DotsUnderOtherCaptions().empty()) << "no caption lies over another's dot";
  // Every dot, the start's first (row 1's lies on it).
  for (std::size_t marker = 0; marker < map->route->MarkerPoints().size(); ++marker) {
    const QPoint dot = InViewport(map->MarkerPoint(marker)).toPoint();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, dot);
    EXPECT_EQ(CurrentOnPage(), marker == 0 ? "the start" : "row " + std::to_string(marker + 1));
  }
}

TEST_F(MapEditor, ADragFromADotUnderAnotherCaptionMovesTheDotsRow) {
  const std::vector<QPoint> rows = SpiralRows();
  ASSERT_NO_FATAL_FAILURE(ShowRaceAtAnEighth(rows));
  const std::vector<std::pair<std::size_t, std::size_t>> under = DotsUnderOtherCaptions();
  const auto covered =
      std::find_if(under.begin(), under.end(), [](const auto& pair) { return pair.first > 0; });
  ASSERT_NE(covered, under.end()) << "no caption lies over a row's dot";
  const int row = moddata::RowOfMarker(covered->first);
  const int captionRow = moddata::RowOfMarker(covered->second);
  const QPoint dot = InViewport(map->MarkerPoint(covered->first)).toPoint();
  const QStringList captionRowCells = PointCells(captionRow);
  // The route tools name the dot's row too.
  EXPECT_TRUE(
      PickFromMenu(dot, QString()).contains(QStringLiteral("Delete checkpoint %1").arg(row)));

  // 16 and 8 pixels at 1/8: 128 and 64 metres.
  Drag(dot, dot + QPoint(16, 8));
  const QPoint was = rows[static_cast<std::size_t>(row - 1)];
  EXPECT_EQ(PointCells(row), QStringList({QString::asprintf("%.5f", was.x() + 128.0),
                                          QString::asprintf("%.5f", was.y() - 64.0)}));
  EXPECT_EQ(PointCells(captionRow), captionRowCells);
}

TEST_F(MapEditor, TheContextMenuInsertsDeletesAndSetsTheStartEachOneUndoStep) {
  // Row 1 100 below the start, row 2 100 right of the start, the finish on row
  // 3 below row 2, car ids 401 to 403.
  TypeRace({-2900, 2900}, {{-2800, 2900}, {-2800, 2800}}, QPoint(-2900, 2800));
  for (int row = 1; row <= 3; ++row) {
    TypeCell(QStringLiteral("StringGrid1"), 3, row, QStringLiteral("1%1.5").arg(row));
    TypeCell(QStringLiteral("StringGrid1"), 4, row, QString::number(400 + row));
  }
  ASSERT_NO_FATAL_FAILURE(PressView());
  const std::vector<moddata::RacePageContent> typed = Pages();
  const auto row = [this](int r) {
    return QStringList(
        {Cell(QStringLiteral("StringGrid1"), 1, r), Cell(QStringLiteral("StringGrid1"), 2, r),
         Cell(QStringLiteral("StringGrid1"), 3, r), Cell(QStringLiteral("StringGrid1"), 4, r)});
  };
  const auto undoOnMap = [this] { QTest::keyClick(map, Qt::Key_Z, Qt::ControlModifier); };

  // 10 right of the leg from row 2 down to row 3: between them, with row 3's Z and car id.
  PickFromMenu(OnBlankMap(-2790, 2850), QStringLiteral("Insert checkpoint here"));
  EXPECT_EQ(row(2), QStringList({"-2800", "2900", "12.5", "402"}));
  EXPECT_EQ(row(3), QStringList({"-2789.50000", "2849.50000", "13.5", "403"}));
  EXPECT_EQ(row(4), QStringList({"-2800", "2800", "13.5", "403"}));
  EXPECT_EQ(map->route->Route().size(), 5u) << "the map shows it at once";
  undoOnMap();
  EXPECT_EQ(Pages(), typed);

  // Near the diagonal from row 1 up to row 2: before row 2.
  PickFromMenu(OnBlankMap(-2840, 2840), QStringLiteral("Insert checkpoint here"));
  EXPECT_EQ(row(2), QStringList({"-2839.50000", "2839.50000", "12.5", "402"}));
  undoOnMap();

  // On row 2's marker, and on row 1's dot, which has no marker.
  EXPECT_EQ(PickFromMenu(Marker(2)->pos() + QPoint(3, 3), QStringLiteral("Delete checkpoint 2")),
            QStringList({"Insert checkpoint here", "Delete checkpoint 2", "Set start here", "",
                         "Copy X, Y"}));
  EXPECT_EQ(row(2), QStringList({"-2800", "2800", "13.5", "403"}));
  EXPECT_EQ(row(3)[0], "0") << "the row that ended the race moves up too";
  undoOnMap();
  EXPECT_EQ(Pages(), typed);
  PickFromMenu(OnBlankMap(-2900, 2800), QStringLiteral("Delete checkpoint 1"));
  EXPECT_EQ(row(1), QStringList({"-2800", "2900", "12.5", "402"}));
  undoOnMap();
  EXPECT_EQ(Pages(), typed);
  EXPECT_FALSE(
      PickFromMenu(OnBlankMap(-2900, 2900) + QPoint(3, 3), QString()).join(',').contains("Delete"))
      << "the start cannot go";

  PickFromMenu({300, 300}, QStringLiteral("Set start here"));
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "-2691.50000");
  EXPECT_EQ(Text(QStringLiteral("MaskEdit5")), "2691.50000");
  EXPECT_EQ(Marker(1)->pos(), QPoint(300, 300));
  undoOnMap();
  EXPECT_EQ(Pages(), typed);

  // With row 100 used, inserting asks first, as the grid's Insert does.
  TypeCell(QStringLiteral("StringGrid1"), 1, 100, QStringLiteral("5"));
  const std::vector<moddata::RacePageContent> full = Pages();
  dialogs.answers = {false};
  PickFromMenu(OnBlankMap(-2790, 2850), QStringLiteral("Insert checkpoint here"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown.front().title, "Confirm");
  EXPECT_EQ(dialogs.shown.front().text,
            "Row 100 holds a checkpoint, which inserting a row drops.\r\nInsert a row all the "
            "same?");
  EXPECT_EQ(Pages(), full) << "No changes nothing";
}

TEST_F(MapEditor, TheMouseReadsTheWorldPositionAndCopiesIt) {
  ASSERT_NO_FATAL_FAILURE(PressView());
  // QTest moves the mouse without a button only through the platform's cursor.
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), Viewport()->mapToGlobal(QPointF(100, 100)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Viewport(), &move);
  EXPECT_EQ(FindChild<QLabel>(*map, QStringLiteral("MapCursorText"))->text(),
            "X -2891.5  Y 2891.5");

  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {100, 100},
                               Viewport()->mapToGlobal(QPoint(100, 100)));
  QApplication::sendEvent(Viewport(), &rightClick);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList entries;
  for (const QAction* action : menu->actions()) entries << action->text();
  EXPECT_EQ(entries, QStringList({"Insert checkpoint here", "Set start here", "", "Copy X, Y"}));
  QAction* copy = menu->actions().back();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "-2891.50000 2891.50000");
}

TEST_F(MapEditor, OpenOnRaceFitsEveryShowFollowsTypingAndIsRemembered) {
  TypeRace({-2900, 2900}, {{-2000, 2500}, {-1500, 1800}});
  ASSERT_NO_FATAL_FAILURE(PressView());
  // Unchecked at first: the first show is at 100 % from the top-left corner.
  auto* follow = FindChild<QToolButton>(*map, QStringLiteral("MapFollowRace"));
  EXPECT_FALSE(follow->isChecked());
  EXPECT_DOUBLE_EQ(map->Zoom(), 1);
  EXPECT_EQ(map->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(map->verticalScrollBar()->value(), 0);
  Press("MapFollowRace");
  EXPECT_TRUE(follow->isChecked());
  EXPECT_TRUE(ui::MapOpensOnRace());

  map->close();
  ASSERT_NO_FATAL_FAILURE(PressView());
  EXPECT_LT(map->Zoom(), 1);
  for (const moddata::PicturePoint& point : map->route->Route()) {
    EXPECT_TRUE(Viewport()->rect().contains(InViewport(point).toPoint()));
  }
  // Typing on the page re-plots once it pauses.
  TypeCell(QStringLiteral("StringGrid1"), 1, 3, QStringLiteral("-1600"));
  const QPoint typed = OnBlankMap(-1600, 1800);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return map->MarkerPoint(2) ==
           moddata::PicturePoint{static_cast<double>(typed.x()), static_cast<double>(typed.y())};
  }));
  ExpectCaptionBeside(3);

  // The next run opens the same way.
  map = nullptr;
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(FindChild<QToolButton>(*form->Form2, QStringLiteral("MapFollowRace"))->isChecked());
}

// The map edits the race it shows, and only while that race is the one the
// main window shows; it says which race that is.
TEST_F(MapEditor, AMapLeftOnAnotherRaceEditsNothingUntilItShowsTheCurrentOne) {
  StoreNorthRace(2, {-2900, 2900}, {{-2850, 2850}, {-2800, 2800}, {-2750, 2750}});
  StoreNorthRace(3, {-2500, 2500}, {{-2450, 2450}, {-2400, 2400}, {-2350, 2350}});
  ASSERT_NO_FATAL_FAILURE(StartOnNorthPage());
  PickRace(QStringLiteral("ComboBox1"), 2);
  ASSERT_NO_FATAL_FAILURE(PressView());
  EXPECT_EQ(StripText("MapShownRace"), "North race 2");
  EXPECT_FALSE(ShowCurrentRace()->isVisible());

  PickRace(QStringLiteral("ComboBox1"), 3);
  EXPECT_EQ(StripText("MapShownRace"), "North race 2") << "the map keeps what it shows";
  ASSERT_TRUE(ShowCurrentRace()->isVisible());
  EXPECT_EQ(ShowCurrentRace()->text(), "Show North race 3");
  const std::vector<moddata::RacePageContent> pages = Pages();
  const QPoint startOfRace2 = OnBlankMap(-2900, 2900);
  EXPECT_EQ(Marker(1)->pos(), startOfRace2);
  CtrlClick({300, 300});
  EXPECT_EQ(StripText("MapPlotStop"),
            "North race 2 is not the race the main window shows: show North race 3 to edit it "
            "here.");
  Drag(startOfRace2 + QPoint(3, 3), startOfRace2 + QPoint(60, 40));
  EXPECT_EQ(Pages(), pages);
  QTest::keyClick(map, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Pages(), pages);

  QTest::mouseClick(ShowCurrentRace(), Qt::LeftButton);
  EXPECT_EQ(StripText("MapShownRace"), "North race 3");
  EXPECT_FALSE(ShowCurrentRace()->isVisible());
  const QPoint startOfRace3 = OnBlankMap(-2500, 2500);
  EXPECT_EQ(Marker(1)->pos(), startOfRace3);
  const QPoint grabbed = startOfRace3 + QPoint(3, 3);
  Drag(grabbed, grabbed + QPoint(-40, 0));
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "-2540.00000");

  // The South page in front: the map still shows North race 3 and edits neither page.
  ShowPageOf(Find<QWidget>(QStringLiteral("StringGrid2")));
  EXPECT_EQ(StripText("MapShownRace"), "North race 3");
  EXPECT_EQ(ShowCurrentRace()->text(), "Show South race 1");
  const std::vector<moddata::RacePageContent> before = Pages();
  CtrlClick({100, 100});
  EXPECT_EQ(Pages(), before);
  EXPECT_EQ(StripText("MapPlotStop"),
            "North race 3 is not the race the main window shows: show South race 1 to edit it "
            "here.");
}

TEST_F(MapEditor, OpenOnRaceShowsAndFitsEachRacePickedOrPageBroughtForward) {
  StoreNorthRace(2, {-2200, 2700}, {{-2150, 2650}, {-2100, 2600}});
  StoreNorthRace(3, {-2000, 2200}, {{-1900, 2100}, {-1850, 2000}, {-1800, 1950}});
  ASSERT_NO_FATAL_FAILURE(StartOnNorthPage());
  ASSERT_NO_FATAL_FAILURE(PressView());
  Press("MapFollowRace");
  PickRace(QStringLiteral("ComboBox1"), 3);
  EXPECT_EQ(StripText("MapShownRace"), "North race 3");
  EXPECT_FALSE(ShowCurrentRace()->isVisible());
  const auto expectRouteInView = [&](std::size_t points) {
    ASSERT_EQ(map->route->Route().size(), points);
    for (const moddata::PicturePoint& point : map->route->Route()) {
      EXPECT_TRUE(Viewport()->rect().contains(InViewport(point).toPoint()));
    }
  };
  expectRouteInView(4);  // the start, rows 1 and 2, the finish on row 3
  // Scrolled far from it, the next race still opens fitted.
  map->horizontalScrollBar()->setValue(map->horizontalScrollBar()->maximum());
  PickRace(QStringLiteral("ComboBox1"), 2);
  EXPECT_EQ(StripText("MapShownRace"), "North race 2");
  expectRouteInView(3);
  map->horizontalScrollBar()->setValue(map->horizontalScrollBar()->maximum());
  ShowPageOf(Find<QWidget>(QStringLiteral("StringGrid2")));
  EXPECT_EQ(StripText("MapShownRace"), "South race 1");
  expectRouteInView(3);  // an empty race: the start, row 1 and the finish on row 2
}

TEST_F(MapEditor, UndoAndRedoInTheMapWindowWorkOnThePageItShows) {
  ASSERT_NO_FATAL_FAILURE(PressView());
  CtrlClick({10, 20});
  ASSERT_EQ(Text(QStringLiteral("MaskEdit4")), "-2981.50000");
  QTest::keyClick(map, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "0.00000");
  EXPECT_EQ(Marker(1)->pos(), OnBlankMap(0, 0));
  QTest::keyClick(map, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "-2981.50000");
  QTest::keyClick(map, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(map, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(QStringLiteral("MaskEdit4")), "-2981.50000");
  EXPECT_EQ(Marker(1)->pos(), QPoint(10, 20));
}

}  // namespace
