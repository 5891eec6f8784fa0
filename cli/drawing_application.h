#pragma once

#include <QGuiApplication>
#include <memory>
#include <optional>

namespace cli {

// Qt's messages pass a filter that drops the offscreen platform's warning of a
// runtime folder (a terminal session may lack one; drawing into a picture needs
// none) while it lives, and go back to the handler before when it ends, so a
// filter installed again never hands on to itself.
class RuntimeFolderWarningFilter {
 public:
  RuntimeFolderWarningFilter();
  ~RuntimeFolderWarningFilter();
  RuntimeFolderWarningFilter(const RuntimeFolderWarningFilter&) = delete;
  RuntimeFolderWarningFilter& operator=(const RuntimeFolderWarningFilter&) = delete;
};

// What drawing text needs: a QGuiApplication with the designed fonts. A program
// without one gets one of its own on the offscreen platform, with the filter,
// for as long as this lives.
class DrawingApplication {
 public:
  DrawingApplication();

 private:
  std::optional<RuntimeFolderWarningFilter> filter_;
  std::unique_ptr<QGuiApplication> made_;  // ends before the filter
};

}  // namespace cli
