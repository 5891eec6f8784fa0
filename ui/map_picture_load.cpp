#include "map_picture_load.h"

#include "jpeg_image.h"

namespace ui {

MapPictureLoad::MapPictureLoad(const moddata::ModFolder& folder) {
  const moddata::MapPicture map = moddata::ChooseMapPicture(folder);
  calibration_ = map.calibration;
  image_ = std::async(std::launch::async, LoadJpegImage, folder.Resolve(map.file));
}

QImage MapPictureLoad::Take() {
  return image_.get();
}

}  // namespace ui
