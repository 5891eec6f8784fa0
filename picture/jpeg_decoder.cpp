#include "jpeg_decoder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "moddata/system_reason.h"

namespace picture {
namespace {

// libjpeg's byte order that makes 0xFFRRGGBB words on this host.
constexpr J_COLOR_SPACE kNativeRgb32 =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr std::size_t kBytesPerPixel = 4;
// Rows offered to libjpeg per call; it fills as many as it has ready.
constexpr JDIMENSION kRowsPerCall = 16;

std::string Quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

std::FILE* OpenOrThrow(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    const int error = errno;
    throw PictureError("Cannot open file " + Quoted(path) + ". " + moddata::SystemReason(error));
  }
  return file;
}

}  // namespace

JpegDecoder::JpegDecoder(const std::filesystem::path& file)
    : path_(file), file_(OpenOrThrow(file)), errors_("Cannot read picture " + Quoted(file) + ". ") {
  jpeg_decompress_struct& info = decompress_.info;
  errors_.Attach(info);
  errors_.Run([&] {
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file_.get());
    jpeg_read_header(&info, TRUE);
  });
  RefuseTooLarge();
  info.out_color_space = kNativeRgb32;
}

void JpegDecoder::RefuseTooLarge() const {
  if (width() <= kMaxSide && height() <= kMaxSide) return;
  throw PictureError("Cannot read picture " + Quoted(path_) + ". It is " + std::to_string(width()) +
                     " x " + std::to_string(height()) + " pixels; the largest picture taken is " +
                     std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide));
}

void JpegDecoder::DecodeInto(std::span<std::byte> pixels, std::size_t stride) {
  const std::size_t rowBytes = std::size_t{width()} * kBytesPerPixel;
  if (stride < rowBytes || pixels.size() < stride * (height() - 1) + rowBytes) {
    throw std::invalid_argument("pixel buffer too small for the picture");
  }
  jpeg_decompress_struct& info = decompress_.info;
  errors_.Run([&] {
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      JSAMPROW rows[kRowsPerCall];
      const JDIMENSION count = std::min(kRowsPerCall, info.output_height - info.output_scanline);
      for (JDIMENSION i = 0; i < count; ++i) {
        rows[i] = reinterpret_cast<JSAMPROW>(pixels.data() + (info.output_scanline + i) * stride);
      }
      jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
  });
}

}  // namespace picture
