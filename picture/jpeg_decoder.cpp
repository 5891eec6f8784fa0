#include "jpeg_decoder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "moddata/files/system_reason.h"

namespace picture {
namespace {

// libjpeg's byte order that makes 0xFFRRGGBB words on this host.
constexpr J_COLOR_SPACE kNativeRgb32 =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr std::size_t kBytesPerPixel = 4;
// Rows offered to libjpeg per call; it fills as many as it has ready.
constexpr JDIMENSION kRowsPerCall = 16;

std::uint8_t Scaled(unsigned value, unsigned by) {
  return static_cast<std::uint8_t>((value * by + 127) / 255);
}

// Turns a row of CMYK pixels, 4 bytes each, into 0xFFRRGGBB words in place. In
// Adobe's pictures (an APP14 marker) the values are stored inverted: 255 is no
// ink, so a colour is its value times the K value.
void CmykRowToRgb32(std::byte* row, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x) {
    std::byte* pixel = row + std::size_t{x} * kBytesPerPixel;
    unsigned c = std::to_integer<unsigned>(pixel[0]), m = std::to_integer<unsigned>(pixel[1]),
             y = std::to_integer<unsigned>(pixel[2]), k = std::to_integer<unsigned>(pixel[3]);
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    const std::uint32_t word = 0xFF000000u | std::uint32_t{Scaled(c, k)} << 16 |
                               std::uint32_t{Scaled(m, k)} << 8 | Scaled(y, k);
    std::memcpy(pixel, &word, sizeof word);
  }
}

std::FILE* OpenOrThrow(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    const int error = errno;
    throw PictureError(PictureError::Step::Open, path,
                       moddata::OpenRefusal(error, moddata::Access::Read));
  }
  return file;
}

}  // namespace

JpegDecoder::JpegDecoder(const std::filesystem::path& file)
    : path_(file), file_(OpenOrThrow(file)), errors_(PictureError::Step::Read, file) {
  jpeg_decompress_struct& info = decompress_.info;
  errors_.Attach(info);
  errors_.Run([&] {
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file_.get());
    jpeg_read_header(&info, TRUE);
  });
  RefuseTooLarge();
  // libjpeg turns no four-colour picture into RGB itself: it gives CMYK, which
  // DecodeInto converts row by row where it lies.
  cmyk_ = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk_ ? JCS_CMYK : kNativeRgb32;
}

void JpegDecoder::RefuseTooLarge() const {
  if (width() <= kMaxSide && height() <= kMaxSide) return;
  throw PictureError(PictureError::Step::Read, path_,
                     "is " + std::to_string(width()) + " x " + std::to_string(height()) +
                         " pixels; the largest picture taken is " + std::to_string(kMaxSide) +
                         " x " + std::to_string(kMaxSide));
}

JpegDecoder::Decoded JpegDecoder::DecodeInto(std::span<std::byte> pixels, std::size_t stride,
                                             std::stop_token stop) {
  const std::size_t rowBytes = std::size_t{width()} * kBytesPerPixel;
  if (stride < rowBytes || pixels.size() < stride * (height() - 1) + rowBytes) {
    throw std::invalid_argument("pixel buffer too small for the picture");
  }
  jpeg_decompress_struct& info = decompress_.info;
  bool abandoned = false;
  errors_.Run([&] {
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      if (stop.stop_requested()) {
        abandoned = true;
        return;
      }
      JSAMPROW rows[kRowsPerCall];
      const JDIMENSION count = std::min(kRowsPerCall, info.output_height - info.output_scanline);
      for (JDIMENSION i = 0; i < count; ++i) {
        rows[i] = reinterpret_cast<JSAMPROW>(pixels.data() + (info.output_scanline + i) * stride);
      }
      const JDIMENSION read = jpeg_read_scanlines(&info, rows, count);
      for (JDIMENSION i = 0; cmyk_ && i < read; ++i) {
        CmykRowToRgb32(reinterpret_cast<std::byte*>(rows[i]), width(), info.saw_Adobe_marker);
      }
    }
    jpeg_finish_decompress(&info);
  });
  return abandoned ? Decoded::Abandoned : Decoded::Whole;
}

}  // namespace picture
