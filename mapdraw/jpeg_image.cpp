/*
 * Decodes a JPEG into memory that a QImage then adopts without copying, ownership passing from the
 * unique_ptr to the image's cleanup function.
 */
#include "jpeg_image.h"

#include <memory>

#include "picture/jpeg_decoder.h"
#include "picture/pixel_memory.h"

namespace mapdraw {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

// Receives the PixelMemory object handed over as cleanup info, not the address of the pixels.
void ReleasePixels(void* memory) {
  delete static_cast<picture::PixelMemory*>(memory);
}

}  // namespace

std::optional<QImage> DecodeJpegImage(picture::JpegDecoder& decoder, std::stop_token stop) {
  // Rows are packed without padding: 100 pixels take 400 bytes.
  const std::size_t stride = std::size_t{decoder.width()} * kBytesPerPixel;
  auto memory = std::make_unique<picture::PixelMemory>(stride * decoder.height());
  if (decoder.DecodeInto(memory->bytes(), stride, stop) ==
      picture::JpegDecoder::Decoded::Abandoned) {
    return std::nullopt;
  }
  QImage image(reinterpret_cast<uchar*>(memory->bytes().data()), static_cast<int>(decoder.width()),
               static_cast<int>(decoder.height()), static_cast<qsizetype>(stride),
               QImage::Format_RGB32, &ReleasePixels, memory.get());
  // A null image has not taken the pixels over, so `memory` still frees them on the throw.
  if (image.isNull()) {
    throw picture::PictureError(picture::PictureError::Step::Read, decoder.path(),
                                "is too large to hold in memory");
  }
  memory.release();  // the image gives it back now
  return image;
}

}  // namespace mapdraw
