/*
 * Chooses a picture and starts decoding it in the constructor; Take later collects the image or
 * the failure. The reason the blank map was refused is kept in between, to be joined to a decoding
 * error.
 */
#include "map_picture_load.h"

#include "jpeg_image.h"
#include "moddata/errors.h"
#include "picture/picture_error.h"

namespace ui {

MapPictureLoad::MapPictureLoad(const moddata::ModFolder& folder)
    : blank_(folder.Resolve(moddata::kBlankMap.file)) {
  moddata::MapPictureChoice choice = moddata::ChooseMapPicture(folder);
  calibration_ = choice.picture.calibration;
  blankRefusal_ = std::move(choice.blankRefusal);
  // The path is worked out before the thread starts, so the thread does not use `folder`.
  image_ = std::async(std::launch::async, LoadJpegImage, folder.Resolve(choice.picture.file));
}

QImage MapPictureLoad::Take() {
  try {
    // Rethrows here what the decoding thread threw, and empties the future, so a second call is
    // not allowed.
    return image_.get();
  } catch (const picture::PictureError& error) {
    // No refusal on record means only one picture was in question, and its own error says enough.
    if (blankRefusal_.empty()) throw;
    // The user may expect either picture to be used: say why neither is.
    throw moddata::ModError("No map picture can be used: \"" + blank_.string() + "\" " +
                            blankRefusal_ + ", and \"" + error.file().string() + "\" " +
                            error.problem() + ".");
  }
}

}  // namespace ui
