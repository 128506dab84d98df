#include "platform/engine/ui/ScrollView.h"

namespace Platform {

void ScrollView::SetPosition(float position) {
  _held = std::clamp(position, 0.0f, 1.0f);
  Settle(_range);
}

void ScrollView::ScrollBy(float units) {
  if (!CanScroll()) return;
  _held.reset();
  _offset = std::clamp(_offset + units, 0.0f, _range);
}

float ScrollView::Settle(float range) {
  _range = range;
  _offset = _held ? (1 - *_held) * range : std::min(_offset, range);
  return _offset;
}

}  // namespace Platform
