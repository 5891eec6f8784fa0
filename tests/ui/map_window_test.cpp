/*
 * Drives the map window from the North and South designer pages and checks the picture, markers,
 * fonts, scroll range and boxes that result. A test puts the picture in the game folder, calls
 * Start, brings a page to the front, types a race with TypeRace and presses View with PressView.
 * What the map shows is read back from its labels by VisibleMarkers and compared with positions
 * worked out apart from the window, through MarkersOf and OnBlankMap. The picture is decoded on a
 * second thread, so tests that look at it run the event loop first. The hook set in SetUp records
 * the map's state while a box is up, because a test regains control only afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "fake_dialogs.h"
#include "map_picture.h"
#include "moddata/races/map_calibration.h"
#include "panel_fixture.h"
#include "picture/jpeg_encoder.h"

namespace {

using testing_support::FakeDialogs;
using testing_support::FindChild;
using testing_support::Words;

// Equality covers caption and position, so whole vectors of markers can be compared in one
// EXPECT_EQ.
struct Marker {
  QString caption;
  QPoint at;

  bool operator==(const Marker&) const = default;
  // GoogleTest finds this by argument-dependent lookup; without it a failed comparison would print
  // the raw bytes of the struct.
  friend void PrintTo(const Marker& m, std::ostream* os) {
    *os << "{\"" << m.caption.toStdString() << "\" at " << m.at.x() << "," << m.at.y() << "}";
  }
};

// Where a world point falls on the blank map: one pixel per unit from (-2992, 2992).
QPoint OnBlankMap(int worldX, int worldY) {
  // World Y grows upwards and pixel Y downwards, hence the swapped subtraction: world (100, 200)
  // falls on pixel (3092, 2792).
  return {worldX + 2992, 2992 - worldY};
}

// The markers a user sees, in label order.
std::vector<Marker> VisibleMarkers(const QWidget& map) {
  std::vector<Marker> markers;
  for (int n = 1; n <= 100; ++n) {
    const auto* label = map.findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
    // isVisible also needs the map window itself to be shown, so a closed map gives an empty list
    // even if its labels are not hidden one by one.
    if (label != nullptr && label->isVisible()) markers.push_back({label->text(), label->pos()});
  }
  return markers;
}

// The controls of one designer page that the map reads and the button that opens it.
struct DesignerPage {
  // Used only to name the page in failure traces; the other members are object names by which the
  // controls are found.
  const char* what;
  const char* startX;
  const char* startY;
  const char* grid;
  const char* view;
};
constexpr DesignerPage kNorth = {"North", "MaskEdit4", "MaskEdit5", "StringGrid1", "Button11"};
constexpr DesignerPage kSouth = {"South", "MaskEdit10", "MaskEdit11", "StringGrid2", "Button12"};

class MapWindow : public testing_support::PanelTest {
 protected:
  MapWindow() : PanelTest(Window::Shown) {}

  void SetUp() override {
    // Nine words of four bytes, which puts the 100 at byte 32.
    game.Write("VTOR\\VTRSAVE.SAV", Words({2, 0, 0, 0, 0, 0, 0, 0, 100}));
    game.Write("VTRACE\\N_Names.ans", "North 1\r\nNorth 2\r\n");
    game.Write("VTRACE\\S_Names.ans", "South 1\r\nSouth 2\r\n");
    // Notes, for each box, whether the map's window was on screen and which
    // markers it showed.
    dialogs.onShow = [this](const ui::BoxContent&) {
      // The map is null for a box that comes before Start has found it. The window handle is asked
      // last, since a widget may have none until it is first shown. Both vectors get an entry for
      // each box, so the same index means the same box.
      mapShown.push_back(map != nullptr && map->isVisible() && map->windowHandle()->isVisible());
      markersShown.push_back(map != nullptr ? VisibleMarkers(*map) : std::vector<Marker>{});
    };
  }

  // Hides the base Start, so tests get the map pointer as well. Tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE because a failed ASSERT leaves only the function it stands in.
  void Start() {
    ASSERT_NO_FATAL_FAILURE(PanelTest::Start());
    map = FindChild<QScrollArea>(*form, QStringLiteral("Form2"));
    ASSERT_NE(map, nullptr);
  }

  QLabel* Label(int n) const { return FindChild<QLabel>(*map, QStringLiteral("Label%1").arg(n)); }

  void ShowPage(const DesignerPage& page) { ShowPageOf(Find<QWidget>(page.grid)); }
  // A route: the start, then rows 2.. at the given points, and X = 0 after them.
  void TypeRace(const DesignerPage& page, QPoint start, const std::vector<QPoint>& rows) {
    Type(page.startX, QString::number(start.x()));
    Type(page.startY, QString::number(start.y()));
    // Row numbers match label numbers: the point in row 2 is drawn by Label2.
    int row = 2;
    for (const QPoint& point : rows) {
      TypeCell(page.grid, 1, row, QString::number(point.x()));
      TypeCell(page.grid, 2, row, QString::number(point.y()));
      ++row;
    }
    // An X of 0 ends the route, so rows left below it by a longer race do not count, and no point
    // passed in may itself have X = 0.
    TypeCell(page.grid, 1, row, QStringLiteral("0"));
  }
  // The markers a race typed with TypeRace shows on the blank map.
  static std::vector<Marker> MarkersOf(QPoint start, const std::vector<QPoint>& rows) {
    // Needs at least one row: with none this gives S alone, while a page of zeros shows an F as
    // well.
    std::vector<Marker> markers = {{"S", OnBlankMap(start.x(), start.y())}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The last point is F and the others carry their row number, so three rows give S, 2, 3, F.
      markers.push_back({i + 1 == rows.size() ? QStringLiteral("F") : QString::number(i + 2),
                         OnBlankMap(rows[i].x(), rows[i].y())});
    }
    return markers;
  }
  void PressView(const DesignerPage& page) {
    Click(page.view);
    QApplication::processEvents();  // a box comes once the map is on screen
  }

  QScrollArea* map = nullptr;
  // For each box: whether the map was on screen, and its markers then.
  std::vector<bool> mapShown;
  std::vector<std::vector<Marker>> markersShown;
};

TEST_F(MapWindow, StartUpBuildsTheMapHiddenWithItsPictureAndDesignedMarkers) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(map->isVisible());
  EXPECT_EQ(map->windowTitle(), "Form2");
  EXPECT_TRUE(map->isWindow());
  EXPECT_EQ(map->geometry(), QRect(0, 0, 624, 559));
  const auto* image = FindChild<QLabel>(*map, "Image1");
  // Decoded on a second thread, the picture comes once the event loop runs.
  ASSERT_TRUE(QTest::qWaitFor([image] { return !image->pixmap().isNull(); }));
  EXPECT_EQ(image->pixmap().size(), QSize(64, 48));
  EXPECT_EQ(image->geometry(), QRect(0, 0, 64, 48));
  for (int n = 1; n <= 100; ++n) {
    const QLabel* label = Label(n);
    // isHidden asks for the label's own state; isVisible would be false here in any case, because
    // the map window is not shown.
    EXPECT_TRUE(label->isHidden()) << n;
    EXPECT_EQ(label->font().family(), "Tahoma") << n;
    EXPECT_EQ(label->font().pixelSize(), 15) << n;
    EXPECT_TRUE(label->font().bold()) << n;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << n;
    EXPECT_FALSE(label->autoFillBackground()) << n;
  }
}

TEST_F(MapWindow, ViewShowsTheRaceOfThePageItWasPressedOn) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<QPoint> northRoute = {{-500, 1200}, {-450, 1260}, {-380, 1300}};
  const std::vector<QPoint> southRoute = {{900, -2000}, {960, -2100}};
  ShowPage(kNorth);
  TypeRace(kNorth, {-600, 1100}, northRoute);
  ShowPage(kSouth);
  TypeRace(kSouth, {800, -1900}, southRoute);
  // Both races are typed before either View, so reading the wrong page would show the other race's
  // markers.
  for (const auto& [page, expected] : {std::pair{kNorth, MarkersOf({-600, 1100}, northRoute)},
                                       std::pair{kSouth, MarkersOf({800, -1900}, southRoute)}}) {
    SCOPED_TRACE(page.what);
    // View redraws nothing while the map is open, so the second page would otherwise be checked
    // against the first page's markers.
    map->close();
    ShowPage(page);
    PressView(page);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(VisibleMarkers(*map), expected);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MapWindow, ViewWhileTheMapIsShownRedrawsNothing) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShowPage(kNorth);
  TypeRace(kNorth, {100, 200}, {{300, 400}});
  PressView(kNorth);
  // Three markers instead of two, at other places, so any redraw would show in the comparison
  // below.
  TypeRace(kNorth, {-100, -200}, {{-300, -400}, {-350, -420}});
  PressView(kNorth);
  EXPECT_TRUE(map->isVisible());
  EXPECT_EQ(VisibleMarkers(*map), MarkersOf({100, 200}, {{300, 400}}));
}

TEST_F(MapWindow, ClosedAndOpenedAgainItShowsTheRaceNowChosenFromTheTopLeftCorner) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShowPage(kNorth);
  TypeRace(kNorth, {100, 200}, {{300, 400}, {350, 420}});
  PressView(kNorth);
  // The markers near pixel 3000 stretch the canvas far beyond the window, so both bars really move
  // and a return to 0 can be seen.
  map->horizontalScrollBar()->setValue(1000);
  map->verticalScrollBar()->setValue(700);
  map->close();
  EXPECT_FALSE(map->isVisible());

  // Race 2 has no files: its page shows zeros everywhere.
  dialogs.unsavedAnswers = {ui::BoxAnswer::Discard};
  PickRace("ComboBox1", 2);
  PressView(kNorth);
  EXPECT_EQ(VisibleMarkers(*map),
            (std::vector<Marker>{{"S", OnBlankMap(0, 0)}, {"F", OnBlankMap(0, 0)}}));
  EXPECT_EQ(map->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(map->verticalScrollBar()->value(), 0);
}

TEST_F(MapWindow, ATextThatIsNotANumberIsReportedOverTheMapWithTheMarkersPlacedSoFar) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShowPage(kSouth);
  TypeRace(kSouth, {10, 20}, {{30, 40}, {50, 60}, {70, 80}, {90, 100}, {110, 120}});
  // Row 5 is the fourth point, (90, 100). Its X still reads as a number, but its Y does not, so S
  // and rows 2 to 4 are placed and Label5 is not.
  TypeCell(kSouth.grid, 2, 5, QStringLiteral("12,5"));
  PressView(kSouth);
  EXPECT_EQ(dialogs.shown,
            std::vector{FakeDialogs::StandardError("'12,5' is not a valid floating point value.")});
  ASSERT_EQ(mapShown, std::vector{true});
  const std::vector<Marker> placed = {{"S", OnBlankMap(10, 20)},
                                      {"2", OnBlankMap(30, 40)},
                                      {"3", OnBlankMap(50, 60)},
                                      {"4", OnBlankMap(70, 80)}};
  EXPECT_EQ(markersShown.front(), placed);
  // The same list as while the box was up: plotting does not go on to row 6 after the error.
  EXPECT_EQ(VisibleMarkers(*map), placed);

  // Shown again with a start that is no number: every earlier marker is hidden.
  map->close();
  Type("MaskEdit10", QStringLiteral("x"));
  PressView(kSouth);
  EXPECT_EQ(dialogs.shown.back(),
            FakeDialogs::StandardError("'x' is not a valid floating point value."));
  EXPECT_TRUE(map->isVisible());
  EXPECT_TRUE(VisibleMarkers(*map).empty());
}

TEST_F(MapWindow, TheFinishKeepsTheFontSizeItsLabelHasFromEarlierPlots) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShowPage(kNorth);
  TypeRace(kNorth, {0, 0}, {{10, 10}, {20, 20}, {30, 30}, {40, 40}});
  PressView(kNorth);
  // Label5 has only ever been the finish: the design size.
  EXPECT_EQ(Label(5)->text(), "F");
  // A QFont holds its size either in pixels or in points and returns -1 for the other, so these
  // checks also tell which of the two was set last.
  EXPECT_EQ(Label(5)->font().pixelSize(), 15);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(Label(n)->font().pointSize(), 10) << n;

  map->close();
  // Row 4 now ends the route, which leaves S, row 2 and row 3 as the finish.
  TypeCell(kNorth.grid, 1, 4, QStringLiteral("0"));
  PressView(kNorth);
  // Label3 was numbered before: the finish now shows at 10 points.
  EXPECT_EQ(VisibleMarkers(*map).size(), 3u);
  EXPECT_EQ(Label(3)->text(), "F");
  EXPECT_EQ(Label(3)->font().pointSize(), 10);
  EXPECT_EQ(Label(1)->font().pixelSize(), 15) << "the start keeps the design size";
}

TEST_F(MapWindow, TheScrollRangeReachesMarkersBeyondThePictureButNotBeforeIt) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShowPage(kNorth);
  TypeRace(kNorth, {-3100, 3100}, {{3500, -3400}});
  PressView(kNorth);
  const QRect finish = Label(2)->geometry();
  EXPECT_EQ(finish.topLeft(), OnBlankMap(3500, -3400));
  // -3100 + 2992 and 2992 - 3100 both give -108, left of and above the canvas, where no scrolling
  // reaches.
  EXPECT_EQ(Label(1)->pos(), QPoint(-108, -108));
  const QWidget* canvas = map->widget();
  // QRect::right() is left + width - 1, so the 1 is added back to get a size that just holds the
  // finish label.
  EXPECT_EQ(canvas->size(), QSize(finish.right() + 1, finish.bottom() + 1));
}

TEST_F(MapWindow, AReadOnlyBlankPictureGivesWayToTheDetailedOneAndItsCalibration) {
  testing_support::WriteMapPicture(game);
  std::filesystem::permissions(game.PathOf(std::string(moddata::kBlankMap.file)),
                               std::filesystem::perms::owner_read);
  // The size differs from the 64 by 48 of the blank picture, so the pixmap's size tells which file
  // was decoded.
  testing_support::WriteJpeg(game.PathOf(std::string(moddata::kDetailedMap.file)), 40, 30);
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto* image = FindChild<QLabel>(*map, "Image1");
  ASSERT_TRUE(QTest::qWaitFor([image] { return !image->pixmap().isNull(); }));
  EXPECT_EQ(image->pixmap().size(), QSize(40, 30));
  ShowPage(kNorth);
  TypeRace(kNorth, {0, 0}, {{-3000, -3000}});
  PressView(kNorth);
  // 3000 units take 768 pixels to the left and 769 down, about 0.256 pixel a unit, where the blank
  // map has one pixel a unit.
  EXPECT_EQ(VisibleMarkers(*map), (std::vector<Marker>{{"S", {761, 761}}, {"F", {-7, 1530}}}));
}

// A picture whose header reads and whose data stop three quarters of the way.
void WriteCutShortPicture(const testing_support::GameFolder& game, const char* file) {
  picture::RgbPicture gradient(256, 256);
  for (int y = 0; y < gradient.height; ++y) {
    for (int x = 0; x < gradient.width; ++x) {
      std::uint8_t* pixel = gradient.PixelAt(x, y);
      // With 256 columns and rows the values end at 255, so the casts lose nothing.
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(y);
      pixel[2] = static_cast<std::uint8_t>(x ^ y);
    }
  }
  picture::WriteJpegFile(game.PathOf(file), gradient, 95);
  const std::string whole = game.Read(file);
  game.Write(file, whole.substr(0, whole.size() * 3 / 4));
}

TEST_F(MapWindow, APictureCutShortShowsTheMainWindowThenTheBoxAndEndsWithoutAHalfMap) {
  WriteCutShortPicture(game, "gtasa-blank-1.0.jpg");
  std::vector<bool> mainWindowShown;
  // Replaces the hook from SetUp, so mapShown and markersShown stay empty in this test.
  dialogs.onShow = [&](const ui::BoxContent&) { mainWindowShown.push_back(form->isVisible()); };
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.shown.empty(); }));
  EXPECT_EQ(dialogs.shown, std::vector{FakeDialogs::StandardError("Cannot read picture \"" +
                                                                  PathOf("gtasa-blank-1.0.jpg") +
                                                                  "\": the file is cut short.")});
  EXPECT_EQ(mainWindowShown, std::vector{true});
  EXPECT_EQ(exitCodes, std::vector{0});
  EXPECT_TRUE(FindChild<QLabel>(*map, "Image1")->pixmap().isNull()) << "half a map";
  EXPECT_FALSE(map->isVisible());
}

TEST_F(MapWindow, ViewPressedWhileThePictureIsDecodedShowsTheWholeMapOnceItIsDone) {
  testing_support::WriteMapPicture(game);
  // The decode waits at the gate until the user has pressed View.
  std::mutex mutex;
  // The _any variant is needed for a wait that takes a stop token.
  std::condition_variable_any gate;
  bool held = false;
  bool open = false;
  holdMapDecode = [&](std::stop_token stop) {
    std::unique_lock lock(mutex);
    held = true;
    gate.notify_all();
    // Also returns when a stop is requested, so a program that ends early is not held up by a gate
    // nobody opens.
    gate.wait(lock, stop, [&] { return open; });
  };
  ASSERT_NO_FATAL_FAILURE(Start());
  {
    std::unique_lock lock(mutex);
    // Once held is set the decode has begun and cannot finish before open is set. The block then
    // frees the mutex, which the opener needs.
    ASSERT_TRUE(gate.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
  }
  ShowPage(kNorth);
  TypeRace(kNorth, {100, 200}, {{300, 400}});
  ASSERT_TRUE(FindChild<QLabel>(*map, "Image1")->pixmap().isNull());
  // PressView blocks this thread until the decode is done, so another thread must open the gate.
  // The pause lets the press come first. No ASSERT may stand between here and the join: returning
  // early would destroy a joinable thread, which ends the process.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::lock_guard lock(mutex);
    open = true;
    gate.notify_all();
  });
  PressView(kNorth);  // waits for the decode
  opener.join();
  EXPECT_TRUE(map->isVisible());
  EXPECT_EQ(FindChild<QLabel>(*map, "Image1")->pixmap().size(), QSize(64, 48));
  EXPECT_EQ(VisibleMarkers(*map), MarkersOf({100, 200}, {{300, 400}}));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(MapWindow, ClosingTheMainWindowEndsTheProgramWhileTheMapIsOpen) {
  testing_support::WriteMapPicture(game);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShowPage(kNorth);
  PressView(kNorth);
  ASSERT_TRUE(map->isVisible());
  // Runs only once exec below has started the event loop, so the close happens inside a running
  // program.
  QTimer::singleShot(0, form.get(), [this] { form->close(); });
  // Ends the event loop if closing the main window did not.
  bool stillRunning = false;
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [&] {
    stillRunning = true;
    QApplication::quit();
  });
  giveUp.start(10'000);
  QApplication::exec();
  EXPECT_FALSE(stillRunning) << "the program went on with only the map open";
}

}  // namespace
