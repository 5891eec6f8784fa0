#include "jpeg_encoder.h"

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "jpeg_errors.h"
#include "moddata/system_reason.h"

namespace picture {
namespace {

constexpr int kChannels = 3;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Compressor {
  jpeg_compress_struct info{};
  ~Compressor() { jpeg_destroy_compress(&info); }
};

}  // namespace

RgbPicture::RgbPicture(int width, int height)
    : width(width),
      height(height),
      rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels) {}

const std::uint8_t* RgbPicture::PixelAt(int x, int y) const {
  return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                          kChannels;
}

std::uint8_t* RgbPicture::PixelAt(int x, int y) {
  return const_cast<std::uint8_t*>(std::as_const(*this).PixelAt(x, y));
}

void WriteJpegFile(const std::filesystem::path& file, const RgbPicture& picture, int quality) {
  const std::string name = "\"" + file.string() + "\"";
  const std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) {
    const int error = errno;
    throw PictureError("Cannot create file " + name + ". " + moddata::SystemReason(error));
  }
  JpegErrors errors("Cannot write picture " + name + ". ");
  Compressor compress;
  jpeg_compress_struct& info = compress.info;
  errors.Attach(info);
  const auto rowBytes = static_cast<std::size_t>(picture.width) * kChannels;
  errors.Run([&] {
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out.get());
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = kChannels;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      // libjpeg takes rows as writable pointers but only reads them.
      JSAMPROW row = const_cast<JSAMPROW>(picture.rgb.data() + info.next_scanline * rowBytes);
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
  });
  if (std::fflush(out.get()) != 0) {
    const int error = errno;
    throw PictureError("Cannot write picture " + name + ". " + moddata::SystemReason(error));
  }
}

}  // namespace picture
