#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <stop_token>

#include "jpeg_errors.h"

namespace picture {

// A JPEG file being decoded. Construction reads its header and refuses a picture
// too large to hold before any memory for its pixels is taken.
class JpegDecoder {
 public:
  // The largest width or height taken: 16384 x 16384 pixels are 1 GiB decoded.
  static constexpr std::uint32_t kMaxSide = 16384;

  // Throws PictureError when the file cannot be opened, is no JPEG picture or
  // is too large.
  explicit JpegDecoder(const std::filesystem::path& file);
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::uint32_t width() const { return decompress_.info.image_width; }
  std::uint32_t height() const { return decompress_.info.image_height; }

  enum class [[nodiscard]] Decoded{Whole, Abandoned};

  // Decodes the picture straight into `pixels`: one 32-bit word 0xFFRRGGBB per
  // pixel in the host's byte order, top row first, each row `stride` bytes after
  // the one before. Throws PictureError when the data turn out to be damaged.
  // Gives up between rows once `stop` is requested; the pixels are then partly
  // written.
  Decoded DecodeInto(std::span<std::byte> pixels, std::size_t stride, std::stop_token stop = {});

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // Destroyed before the error handler and the file it uses.
  struct Decompressor {
    jpeg_decompress_struct info{};
    ~Decompressor() { jpeg_destroy_decompress(&info); }
  };

  void RefuseTooLarge() const;

  std::filesystem::path path_;
  bool cmyk_ = false;
  std::unique_ptr<std::FILE, FileCloser> file_;
  JpegErrors errors_;
  Decompressor decompress_;
};

}  // namespace picture
