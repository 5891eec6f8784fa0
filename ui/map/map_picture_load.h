#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "moddata/files/mod_folder.h"
#include "moddata/races/map_calibration.h"

namespace ui {

// A test's hold on the decode: runs on the decoding thread between reading the
// picture's header and decoding its pixels; it should return once `stop` is
// requested.
using DecodeHold = std::function<void(std::stop_token stop)>;

// The map picture the game folder offers, read on a thread of its own from the
// moment it is chosen: first its header, which decides whether start-up can go
// on, then its pixels, which only the map window needs. Going, it abandons a
// decode still running rather than waiting for its end.
class MapPictureLoad {
 public:
  MapPictureLoad(const moddata::ModFolder& folder, DecodeHold hold = {});
  MapPictureLoad(const MapPictureLoad&) = delete;
  MapPictureLoad& operator=(const MapPictureLoad&) = delete;

  const moddata::MapCalibration& calibration() const { return calibration_; }

  // Waits for the header. Throws picture::PictureError when the picture cannot
  // be opened, is no JPEG picture or is too large, or moddata::ModError naming
  // both pictures when the blank one was passed over.
  void CheckHeader();
  // Calls `done` on the thread of `context` once the decode has ended, whole
  // or not; at once (queued) when it has.
  void WhenDecoded(QObject* context, std::function<void()> done);
  // Waits for the decode, once. Throws as CheckHeader does, for damaged data too.
  QImage TakePicture();

 private:
  void Read(std::stop_token stop, const std::filesystem::path& file, const DecodeHold& hold);
  void Finish();
  // The error of a picture that cannot be used, naming the blank picture too
  // when it was passed over: the user may expect either to be used.
  std::exception_ptr Explained(std::exception_ptr error) const;

  moddata::MapCalibration calibration_;
  std::filesystem::path blank_;
  std::string blankRefusal_;
  std::promise<void> header_;
  std::promise<QImage> image_;
  std::future<void> headerRead_ = header_.get_future();
  std::future<QImage> imageRead_ = image_.get_future();
  std::mutex mutex_;  // guards the three below, shared with the decoding thread
  bool decoded_ = false;
  QPointer<QObject> context_;
  std::function<void()> done_;
  std::jthread reader_;  // last: it uses all of the above, and stops first
};

}  // namespace ui
