#include "mapdraw/jpeg_image.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <QPixmap>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "expect_error.h"
#include "game_folder.h"
#include "map_picture.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_error.h"

namespace {

using testing_support::ExpectThrowsWithMessage;
using testing_support::FlatPicture;
using testing_support::GameFolder;

// Four colours meeting on 16-pixel boundaries, where a JPEG keeps flat colour flat.
picture::RgbPicture Quadrants() {
  picture::RgbPicture quadrants(48, 32);
  const std::uint8_t colours[4][3] = {{200, 30, 40}, {20, 180, 60}, {30, 60, 200}, {240, 240, 240}};
  for (int y = 0; y < quadrants.height; ++y) {
    for (int x = 0; x < quadrants.width; ++x) {
      const auto* colour = colours[(y < 16 ? 0 : 2) + (x < 32 ? 0 : 1)];
      std::copy(colour, colour + 3, quadrants.PixelAt(x, y));
    }
  }
  return quadrants;
}

// A baseline JPEG's frame header gives height and width after the marker, the
// length and the precision.
std::string WithDeclaredSize(std::string jpeg, int width, int height) {
  const std::size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// The frame marker (SOF0, baseline) replaced by another process's marker.
std::string WithFrameMarker(std::string jpeg, char marker) {
  const std::size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  jpeg[frame + 1] = marker;
  return jpeg;
}

// The first Huffman table's code counts all 0xFF: more codes than a table can hold.
std::string WithDamagedHuffmanTable(std::string jpeg) {
  const std::size_t table = jpeg.find("\xFF\xC4");
  EXPECT_NE(table, std::string::npos);
  std::fill_n(jpeg.begin() + static_cast<std::ptrdiff_t>(table + 5), 16, '\xFF');
  return jpeg;
}

// True when the source has one colour within two pixels of (x, y): there a JPEG
// keeps the colour, while it blurs colour edges a little.
bool FlatAround(const picture::RgbPicture& source, int x, int y) {
  const std::uint8_t* centre = source.PixelAt(x, y);
  for (int ny = std::max(y - 2, 0); ny <= std::min(y + 2, source.height - 1); ++ny) {
    for (int nx = std::max(x - 2, 0); nx <= std::min(x + 2, source.width - 1); ++nx) {
      if (!std::equal(centre, centre + 3, source.PixelAt(nx, ny))) return false;
    }
  }
  return true;
}

// Opens and decodes a picture whole, as the map picture's reader does.
QImage Load(const std::filesystem::path& file) {
  picture::JpegDecoder decoder(file);
  std::optional<QImage> image = mapdraw::DecodeJpegImage(decoder);
  if (!image) throw std::logic_error("abandoned without being asked to");
  return *std::move(image);
}

class LoadJpegImage : public testing::Test {
 protected:
  std::filesystem::path Write(const picture::RgbPicture& source, int quality,
                              picture::JpegColours colours = picture::JpegColours::YCbCr) {
    picture::WriteJpegFile(game.PathOf("picture.jpg"), source, quality, colours);
    return game.PathOf("picture.jpg");
  }
  std::string CannotRead(const std::string& problem) {
    return "Cannot read picture \"" + game.PathOf("refused.jpg").string() + "\": the file " +
           problem + ".";
  }

  GameFolder game;
};

TEST_F(LoadJpegImage, DecodesEveryPixelIntoAnRgb32Image) {
  using picture::JpegColours;
  struct Case {
    const char* what;
    picture::RgbPicture source;
    JpegColours colours = JpegColours::YCbCr;
  };
  const Case cases[] = {
      {"four quadrants", Quadrants()},
      {"a size that ends in part of a block", FlatPicture(37, 21, 250, 128, 5)},
      {"the widest picture taken", FlatPicture(picture::JpegDecoder::kMaxSide, 16, 9, 9, 9)},
      {"four quadrants in Adobe CMYK", Quadrants(), JpegColours::Cmyk},
      {"four quadrants in Adobe YCCK", Quadrants(), JpegColours::Ycck},
      {"CMYK more rows than one call decodes", FlatPicture(40, 37, 10, 100, 240),
       JpegColours::Cmyk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = Load(Write(c.source, 100, c.colours));
    ASSERT_EQ(image.size(), QSize(c.source.width, c.source.height));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    int opaque = 0, checked = 0, wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        opaque += qAlpha(pixel) == 255;
        if (!FlatAround(c.source, x, y)) continue;
        const std::uint8_t* expected = c.source.PixelAt(x, y);
        ++checked;
        wrong += std::abs(qRed(pixel) - expected[0]) > 2 ||
                 std::abs(qGreen(pixel) - expected[1]) > 2 ||
                 std::abs(qBlue(pixel) - expected[2]) > 2;
      }
    }
    EXPECT_EQ(opaque, image.width() * image.height());
    EXPECT_GT(checked, image.width() * image.height() * 3 / 4);
    EXPECT_EQ(wrong, 0) << "pixels off by more than 2 in a channel";
  }
}

TEST_F(LoadJpegImage, APixmapKeepsTheDecodedPixelsAndGivesThemBackWithIt) {
  const std::filesystem::path file = Write(Quadrants(), 90);
  void* pixels = nullptr;
  // mincore asks whether the page is mapped without reading it, so valgrind
  // does not take the probe of a given-back page for a bad access.
  unsigned char resident;
  {
    QImage image = Load(file);
    pixels = image.bits();
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    EXPECT_EQ(pixmap.toImage().constBits(), pixels) << "the pixmap copied the picture";
    EXPECT_EQ(mincore(pixels, 1, &resident), 0) << "the pixels are mapped while the pixmap lives";
  }
  EXPECT_EQ(mincore(pixels, 1, &resident), -1) << "the pixels are given back with the pixmap";
  EXPECT_EQ(errno, ENOMEM);
}

TEST_F(LoadJpegImage, RefusesWhatItCannotDecodeOrHoldWithAMessage) {
  const std::string good = [&] {
    Write(Quadrants(), 90);
    return game.Read("picture.jpg");
  }();
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"cut in the picture data", good.substr(0, good.size() - 40), CannotRead("is cut short")},
      {"cut in the header", good.substr(0, 100), CannotRead("is cut short")},
      {"not a JPEG file", "\x89PNG\r\n\x1A\n",
       CannotRead("is not a JPEG picture (Not a JPEG file: starts with 0x89 0x50)")},
      {"an empty file", "", CannotRead("is empty")},
      {"damaged picture data", WithDamagedHuffmanTable(good),
       CannotRead("holds damaged data (Bogus Huffman table definition)")},
      {"a kind of JPEG not decoded", WithFrameMarker(good, '\xC3'),
       CannotRead("is a kind of JPEG picture that cannot be shown "
                  "(Unsupported JPEG process: SOF type 0xc3)")},
      {"a header declaring 65000 x 65000", WithDeclaredSize(good, 65000, 65000),
       CannotRead("is 65000 x 65000 pixels; the largest picture taken is 16384 x 16384")},
      {"one pixel wider than the largest taken", WithDeclaredSize(good, 16385, 32),
       CannotRead("is 16385 x 32 pixels; the largest picture taken is 16384 x 16384")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.Write("refused.jpg", c.bytes);
    ExpectThrowsWithMessage<picture::PictureError>([&] { Load(game.PathOf("refused.jpg")); },
                                                   c.message);
  }
}

TEST_F(LoadJpegImage, AFileThatCannotBeOpenedIsRefusedInPlainWords) {
  ExpectThrowsWithMessage<picture::PictureError>([&] { Load(game.PathOf("missing.jpg")); },
                                                 "Cannot open picture \"" +
                                                     game.PathOf("missing.jpg").string() +
                                                     "\": the file does not exist.");
}

}  // namespace
