// A map picture: any bytes where the panel expects a JPEG file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "picture/jpeg_decoder.h"
#include "picture/picture_error.h"
#include "scratch_folder.h"

namespace {

// Pictures are decoded up to this many pixels: the size refusal is what keeps
// larger ones out, and it is checked for every picture whatever its size.
constexpr std::uint64_t kLargestDecoded = 1 << 20;
constexpr std::byte kUnwritten{0x5A};
constexpr std::size_t kStridePadding = 4;  // bytes after each row the decoder must not touch

void Decode(picture::JpegDecoder& decoder) {
  const std::size_t rowBytes = std::size_t{decoder.width()} * 4;
  const std::size_t stride = rowBytes + kStridePadding;
  std::vector<std::byte> pixels(stride * decoder.height(), kUnwritten);
  if (decoder.DecodeInto(pixels, stride) != picture::JpegDecoder::Decoded::Whole) {
    fuzzing::Fail("a decode nobody stopped was abandoned");
  }
  for (std::size_t row = 0; row < decoder.height(); ++row) {
    const std::byte* at = pixels.data() + row * stride;
    for (std::size_t x = 0; x < decoder.width(); ++x) {
      std::uint32_t word;
      std::memcpy(&word, at + 4 * x, 4);
      if (word >> 24 != 0xFF) fuzzing::Fail("a decoded pixel is not opaque");
    }
    for (std::size_t i = rowBytes; i < stride; ++i) {
      if (at[i] != kUnwritten) fuzzing::Fail("the decoder wrote between rows");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ScratchFolder& scratch = fuzzing::ScratchFolder::Get();
  scratch.Write("map.jpg", {data, size});
  try {
    picture::JpegDecoder decoder(scratch.PathOf("map.jpg"));
    const std::uint32_t width = decoder.width();
    const std::uint32_t height = decoder.height();
    if (width == 0 || height == 0 || width > picture::JpegDecoder::kMaxSide ||
        height > picture::JpegDecoder::kMaxSide) {
      fuzzing::Fail("a picture outside the size limits was taken");
    }
    if (std::uint64_t{width} * height <= kLargestDecoded) Decode(decoder);
  } catch (const picture::PictureError&) {
    // Refused with a message for the user: what a damaged picture should give.
  }
  return 0;
}
