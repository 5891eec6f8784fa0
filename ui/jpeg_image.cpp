/*
 * Decodes into a heap buffer and wraps a QImage round it without copying, the buffer's ownership
 * passing from the unique_ptr to the image's cleanup function.
 */
#include "jpeg_image.h"

#include <memory>

#include "picture/jpeg_decoder.h"
#include "picture/pixel_memory.h"

namespace ui {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

void ReleasePixels(void* memory) {
  delete static_cast<picture::PixelMemory*>(memory);
}

}  // namespace

QImage LoadJpegImage(const std::filesystem::path& file) {
  picture::JpegDecoder decoder(file);
  // Bytes from one row to the next, without padding: 100 pixels take 400.
  const std::size_t stride = std::size_t{decoder.width()} * kBytesPerPixel;
  auto memory = std::make_unique<picture::PixelMemory>(stride * decoder.height());
  decoder.DecodeInto(memory->bytes(), stride);
  QImage image(reinterpret_cast<uchar*>(memory->bytes().data()), static_cast<int>(decoder.width()),
               static_cast<int>(decoder.height()), static_cast<qsizetype>(stride),
               QImage::Format_RGB32, &ReleasePixels, memory.get());
  // A null image has not taken the buffer and will never call ReleasePixels, so `memory` must
  // still own it here to free it on the throw.
  if (image.isNull()) {
    throw picture::PictureError(picture::PictureError::Step::Read, file,
                                "is too large to hold in memory");
  }
  memory.release();  // the image gives it back now
  return image;
}

}  // namespace ui
