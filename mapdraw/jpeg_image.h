#pragma once

#include <QImage>
#include <optional>
#include <stop_token>

namespace picture {
class JpegDecoder;
}

namespace mapdraw {

// Decodes the picture the decoder has opened straight into an RGB32 image
// whose pixels live in memory of their own, given back when the last image or
// pixmap sharing them goes. QPixmap::fromImage(std::move(image)) keeps those
// pixels as they are, so a large picture is never held twice. Nothing when
// `stop` is requested before the end. Throws picture::PictureError when the
// data are damaged or the picture is too large to hold.
std::optional<QImage> DecodeJpegImage(picture::JpegDecoder& decoder, std::stop_token stop = {});

}  // namespace mapdraw
