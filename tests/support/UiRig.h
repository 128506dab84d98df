#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/Ui.h"

namespace Testing {

/// Plays the window's part for an engine: a pointer, keys, and a look at what is drawn. Each act takes a frame.
class UiRig {
 public:
  explicit UiRig(Platform::Engine& engine) : _engine(engine), _ui(engine, _measure, _clipboard) {}

  Platform::Ui& Ui() { return _ui; }
  Platform::Clipboard& Clipboard() { return _clipboard; }

  void Send(Platform::InputEvent event) {
    _ui.Feed(std::move(event));
    _engine.Frame();
  }

  void Tap(Platform::Vec2 pixel) {
    Send(Platform::PointerDown{pixel});
    Send(Platform::PointerUp{pixel});
  }
  /// Taps where the node is, which reaches it only if nothing covers it.
  void Tap(const Platform::Node& node) { Tap(_ui.PixelOf(node)); }

  void Drag(Platform::Vec2 from, Platform::Vec2 to) {
    Send(Platform::PointerDown{from});
    Send(Platform::PointerMove{to});
    Send(Platform::PointerUp{to});
  }

  void Press(Platform::Key key) { Send(Platform::KeyPress{key}); }
  void Type(std::string text) { Send(Platform::TextTyped{std::move(text)}); }

  /// The drawn items of one kind, back to front.
  template <typename Kind>
  std::vector<Platform::DrawItem> Drawn() {
    std::vector<Platform::DrawItem> items = _ui.Draw().Items;
    std::erase_if(items, [](const Platform::DrawItem& item) { return !std::holds_alternative<Kind>(item.What); });
    return items;
  }

  std::vector<std::string> DrawnTexts() {
    std::vector<std::string> texts;
    for (const auto& item : Drawn<Platform::DrawText>()) texts.push_back(std::get<Platform::DrawText>(item.What).Text);
    return texts;
  }

 private:
  Platform::Engine& _engine;
  Platform::FixedAdvanceMeasure _measure;
  Platform::PrivateClipboard _clipboard;
  Platform::Ui _ui;
};

}  // namespace Testing
