#pragma once

#include <QImage>
#include <filesystem>

namespace ui {

// Decodes a JPEG file straight into an RGB32 image whose pixels live in memory
// of their own, given back when the last image or pixmap sharing them goes.
// QPixmap::fromImage(std::move(image)) keeps those pixels as they are, so a large
// picture is never held twice. Throws picture::PictureError when the file cannot
// be opened or decoded, or is too large to hold.
QImage LoadJpegImage(const std::filesystem::path& file);

}  // namespace ui
