#pragma once

#include <QImage>
#include <filesystem>
#include <future>
#include <string>

#include "moddata/map_calibration.h"
#include "moddata/mod_folder.h"

namespace ui {

// The map picture the game folder offers, decoded on a thread of its own from
// the moment it is chosen, so that decoding it overlaps building the windows.
// A load still running when this goes is waited for.
class MapPictureLoad {
 public:
  explicit MapPictureLoad(const moddata::ModFolder& folder);

  const moddata::MapCalibration& calibration() const { return calibration_; }
  // Waits for the picture, once. Throws picture::PictureError when it cannot be
  // opened or decoded, or moddata::ModError naming both pictures when the blank
  // one was passed over and the other cannot be used either.
  QImage Take();

 private:
  moddata::MapCalibration calibration_;
  std::filesystem::path blank_;
  std::string blankRefusal_;
  std::future<QImage> image_;
};

}  // namespace ui
