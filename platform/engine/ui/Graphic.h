#pragma once

#include "platform/engine/ui/Box.h"
#include "platform/engine/ui/Colour.h"

namespace Platform {

class Painter;

/// Something drawn in its node's box while it is live.
class Graphic : public Component {
 public:
  Colour Tint() const { return _tint; }
  void SetTint(Colour tint) { _tint = tint; }

  /// Whether the pointer stops at its box, however transparent it is.
  bool TakesHits() const { return _takesHits; }
  void SetTakesHits(bool takesHits) { _takesHits = takesHits; }

  Box& GetBox() const { return *_box; }

  virtual void Paint(const Painter& painter) = 0;

 protected:
  Graphic(Colour tint, bool takesHits) : _tint(tint), _takesHits(takesHits) {}
  void OnAttached() override { _box = &GetNode().GetOrAdd<Box>(); }

 private:
  Box* _box = nullptr;
  Colour _tint;
  bool _takesHits;
};

}  // namespace Platform
