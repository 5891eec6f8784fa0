#pragma once

#include <QLabel>

#include "mapdraw/route_captions.h"

namespace ui {

// A marker's caption on the map (`Label1` .. `Label100`): a plain red label as
// designed at 100 %, drawn with a thin light outline at any other zoom, where
// it stands beside the route rather than on it.
class MarkerLabel : public QLabel {
 public:
  MarkerLabel(QWidget* canvas, int number);

  void SetOutlined(bool outlined);
  bool Outlined() const { return outlined_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool outlined_ = false;
  mapdraw::OutlinedCaptionCache outlinedCaption_;
};

}  // namespace ui
