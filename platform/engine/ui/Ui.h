#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/Input.h"

namespace Platform {

class Camera;
class ScrollView;
class TextField;
class ViewTree;

/// Lays out an engine's widgets, gives them the player's input, and describes how they look.
///
/// It hooks itself into the engine's frames, so a host feeds it, calls Engine::Frame, and draws what Draw gives. Make
/// it before the first frame. The engine, the measure and the clipboard must outlive it; it uses the engine's thread.
class Ui {
 public:
  Ui(Engine& engine, TextMeasure& measure, Clipboard& clipboard);
  ~Ui();

  /// The one that serves the component's engine. Throws when there is none.
  static Ui& Of(const Component& component);

  // For the host.
  /// 450 by 900 until told otherwise.
  void Resize(Vec2 pixels);
  void SetBackground(Colour colour) { _drawn.Background = colour; }
  void SetKeyboard(ScreenKeyboard keyboard) { _keyboard = keyboard; }
  /// Takes effect in the next frame, before components update.
  void Feed(InputEvent event);
  /// Good until the next call.
  const DrawList& Draw();
  /// The caret in pixels while a field has the focus, which is when the host should report typed text.
  std::optional<Rect> TextEntry() const;

  // For components.
  /// The size of every canvas, and the pixels that one of its units takes.
  Vec2 CanvasSize() const;
  float Scale() const;
  const ScreenKeyboard& Keyboard() const { return _keyboard; }
  /// Whether the back key went down in this frame.
  bool BackPressed() const { return _backPressed; }
  Camera* ActiveCamera();
  TextMeasure& Measure() const { return _measure; }
  /// Brings all boxes up to date now, as happens at the end of each frame.
  void LayOut();

  // For whatever drives the screens in the player's place.
  /// Sends a pointer-down and a click to the node's own targets, whatever covers it. False when it has no live one, or
  /// a group above it is not interactable.
  bool Press(Node& node);
  /// The topmost node at which the pointer would stop.
  Node* HitTest(Vec2 pixel);
  /// The middle of the node's box or hit area, else its position, in pixels.
  Vec2 PixelOf(const Node& node);

 private:
  friend class TextField;

  /// The pointer, from going down to going up.
  struct Touch {
    Handle<Node> Target;
    Handle<ScrollView> Scroller;
    Vec2 Last;  ///< Where it went down, until it scrolls.
    bool Scrolling = false;
  };

  Transform CanvasToPixels() const;
  Transform ToPixels(const Node& node);

  void TakeInput();
  void EndFrame();
  void On(const PointerDown& event);
  void On(const PointerMove& event);
  void On(const PointerUp& event);
  void On(const WheelTurn& event);
  void On(const KeyPress& event);
  void On(const TextTyped& event);
  void On(const TextComposing& event);
  void ReleaseTarget();
  void SetFocus(TextField* field);

  Engine& _engine;
  TextMeasure& _measure;
  Clipboard& _clipboard;
  const std::unique_ptr<ViewTree> _tree;
  Vec2 _window{450, 900};
  ScreenKeyboard _keyboard;
  DrawList _drawn;

  std::vector<InputEvent> _pending;
  std::optional<Touch> _touch;
  Handle<TextField> _focus;
  bool _backPressed = false;

  std::vector<Subscription> _hooks;
};

}  // namespace Platform
