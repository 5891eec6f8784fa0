/*
 * Writes an RGB picture to a JPEG file through libjpeg, one row at a time. WriteJpegFile opens the
 * file, attaches the error handler and makes the libjpeg calls inside JpegErrors::Run, which turns
 * a libjpeg error into a PictureError. For the two four-colour kinds, every row first passes
 * through a CMYK row buffer; for YCbCr, libjpeg reads the picture's own rows.
 */
#include "jpeg_encoder.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "jpeg_errors.h"
#include "moddata/files/system_reason.h"

namespace picture {
namespace {

constexpr int kChannels = 3;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// One row in Adobe's inverted CMYK: K is the brightest channel and each colour
// is what, times K, gives the RGB value back.
void FillInvertedCmykRow(const std::uint8_t* rgb, std::vector<std::uint8_t>& row) {
  for (std::size_t x = 0; x < row.size() / 4; ++x) {
    const std::uint8_t* pixel = rgb + x * kChannels;
    // For the pixel 200, 100, 50, K is 200 and the row gets 255, 128, 64, 200. Multiplying back,
    // 128 * 200 / 255 gives 100 and 64 * 200 / 255 gives 50.
    const unsigned k = std::max({pixel[0], pixel[1], pixel[2]});
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
      // Black has K 0, which cannot be divided by; its colours are stored as 255, no ink, and K
      // alone makes it black. Adding k / 2 rounds to the nearest value.
      row[x * 4 + channel] =
          static_cast<std::uint8_t>(k == 0 ? 255 : (pixel[channel] * 255u + k / 2) / k);
    }
    row[x * 4 + 3] = static_cast<std::uint8_t>(k);
  }
}

// The struct starts zeroed, so destroying it does nothing harmful when an error comes before
// jpeg_create_compress has finished.
struct Compressor {
  jpeg_compress_struct info{};
  ~Compressor() { jpeg_destroy_compress(&info); }
};

}  // namespace

// The sides are widened before they are multiplied, so a large picture's byte count does not
// overflow int. The pixels start out black.
RgbPicture::RgbPicture(int pictureWidth, int pictureHeight)
    : width(pictureWidth),
      height(pictureHeight),
      rgb(static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight) *
          kChannels) {}

const std::uint8_t* RgbPicture::PixelAt(int x, int y) const {
  return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                          kChannels;
}

std::uint8_t* RgbPicture::PixelAt(int x, int y) {
  return const_cast<std::uint8_t*>(std::as_const(*this).PixelAt(x, y));
}

void WriteJpegFile(const std::filesystem::path& file, const RgbPicture& picture, int quality,
                   JpegColours colours) {
  const std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) {
    // Saved first, since building the message may change errno.
    const int error = errno;
    throw PictureError(PictureError::Step::Write, file,
                       "cannot be created (" + moddata::SystemReason(error) + ")");
  }
  JpegErrors errors(PictureError::Step::Write, file);
  // Declared after the file and the error handler, so it is destroyed before both.
  Compressor compress;
  jpeg_compress_struct& info = compress.info;
  errors.Attach(info);
  const auto rowBytes = static_cast<std::size_t>(picture.width) * kChannels;
  const bool cmyk = colours != JpegColours::YCbCr;
  // Outside Run: an error jumps out of it past any destructor.
  std::vector<std::uint8_t> cmykRow(cmyk ? static_cast<std::size_t>(picture.width) * 4 : 0);
  errors.Run([&] {
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out.get());
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = cmyk ? 4 : kChannels;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // Needs in_color_space set, and picks the file's colours from it: YCbCr for RGB, CMYK for
    // CMYK. YCCK must therefore be asked for afterwards.
    jpeg_set_defaults(&info);
    if (colours == JpegColours::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      const std::uint8_t* rgb = picture.rgb.data() + info.next_scanline * rowBytes;
      if (cmyk) FillInvertedCmykRow(rgb, cmykRow);
      // libjpeg takes rows as writable pointers but only reads them.
      JSAMPROW row = const_cast<JSAMPROW>(cmyk ? cmykRow.data() : rgb);
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
  });
  // FileCloser drops the result of fclose, so bytes that cannot be written have to be noticed
  // here.
  if (std::fflush(out.get()) != 0) {
    const int error = errno;
    throw PictureError(PictureError::Step::Write, file,
                       "could not be written (" + moddata::SystemReason(error) + ")");
  }
}

}  // namespace picture
