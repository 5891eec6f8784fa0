#pragma once

#include <QImage>
#include <future>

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
  // Waits for the picture, once. Throws what loading it threw
  // (picture::PictureError when it cannot be opened or decoded).
  QImage Take();

 private:
  moddata::MapCalibration calibration_;
  std::future<QImage> image_;
};

}  // namespace ui
