/*
 * Refits the camera after every change so that the board's width and height both stay in view.
 */
#include "screens/BoardCamera.h"

#include <algorithm>

namespace Mirabo::UI {

void BoardCamera::SetWidth(float width) {
  _width = width;
  Fit();
}

void BoardCamera::SetHeight(float height) {
  _height = height;
  Fit();
}

void BoardCamera::SetHangs(Hang hang) {
  _hang = hang;
  Fit();
}

void BoardCamera::Fit() {
  auto* const camera = GetNode().Get<Platform::Camera>();
  if (!camera || camera->Aspect() <= 0) return;

  // The size is half the visible height: a width of 10.8 at aspect 0.5 needs 10.8.
  const float size = std::max(_height / 2, _width / 2 / camera->Aspect());
  camera->SetSize(size);
  if (_hang.TopFromMiddle > 0) {
    GetNode().SetWorldPosition({GetNode().WorldPosition().X, _hang.Top + _hang.TopFromMiddle - size});
  }
}

}  // namespace Mirabo::UI
