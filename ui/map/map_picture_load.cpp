/*
 * Chooses the map picture and decodes it on a second thread, handing the results over through two
 * futures. Read fulfils the header's promise before it decodes pixels, so CheckHeader can return
 * while decoding goes on. CheckHeader and TakePicture each use up their future, so each can be
 * called once. Finish and WhenDecoded meet under mutex_, which gets the callback queued whichever
 * comes first.
 */
#include "map_picture_load.h"

#include <optional>
#include <utility>

#include "mapdraw/jpeg_image.h"
#include "moddata/files/errors.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_error.h"

namespace ui {

MapPictureLoad::MapPictureLoad(const moddata::ModFolder& folder, DecodeHold hold)
    : blank_(folder.Resolve(moddata::kBlankMap.file)) {
  moddata::MapPictureChoice choice = moddata::ChooseMapPicture(folder);
  calibration_ = choice.picture.calibration;
  blankRefusal_ = std::move(choice.blankRefusal);
  // Started last, once the members it reads are set. The path is resolved here and copied into the
  // thread, which therefore does not need `folder`.
  reader_ = std::jthread(
      [this, hold = std::move(hold)](std::stop_token stop, std::filesystem::path file) {
        Read(std::move(stop), file, hold);
      },
      folder.Resolve(choice.picture.file));
}

void MapPictureLoad::Read(std::stop_token stop, const std::filesystem::path& file,
                          const DecodeHold& hold) {
  bool headerRead = false;
  try {
    picture::JpegDecoder decoder(file);
    header_.set_value();
    headerRead = true;
    if (hold) hold(stop);
    std::optional<QImage> image = mapdraw::DecodeJpegImage(decoder, stop);
    if (!image) return;  // abandoned: nobody waits for it
    image_.set_value(std::move(*image));
  } catch (...) {
    // Once the header's promise is fulfilled, setting an exception on it would itself throw, so a
    // later failure goes to the image alone.
    if (!headerRead) header_.set_exception(std::current_exception());
    image_.set_exception(std::current_exception());
  }
  Finish();
}

void MapPictureLoad::Finish() {
  const std::lock_guard lock(mutex_);
  decoded_ = true;
  if (done_ && context_) QMetaObject::invokeMethod(context_, done_, Qt::QueuedConnection);
}

void MapPictureLoad::WhenDecoded(QObject* context, std::function<void()> done) {
  const std::lock_guard lock(mutex_);
  context_ = context;
  done_ = std::move(done);
  if (decoded_) QMetaObject::invokeMethod(context_, done_, Qt::QueuedConnection);
}

void MapPictureLoad::CheckHeader() {
  try {
    headerRead_.get();
  } catch (...) {
    std::rethrow_exception(Explained(std::current_exception()));
  }
}

QImage MapPictureLoad::TakePicture() {
  try {
    return imageRead_.get();
  } catch (...) {
    std::rethrow_exception(Explained(std::current_exception()));
  }
}

std::exception_ptr MapPictureLoad::Explained(std::exception_ptr error) const {
  if (blankRefusal_.empty()) return error;
  try {
    // Rethrowing is how the stored error's type is found; errors other than PictureError are
    // returned unchanged.
    std::rethrow_exception(error);
  } catch (const picture::PictureError& refusal) {
    return std::make_exception_ptr(moddata::ModError(
        "No map picture can be used: \"" + blank_.string() + "\" " + blankRefusal_ + ", and \"" +
        refusal.file().string() + "\" " + refusal.problem() + "."));
  } catch (...) {
    return error;
  }
}

}  // namespace ui
