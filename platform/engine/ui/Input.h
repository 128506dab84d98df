#pragma once

#include <string>
#include <variant>

#include "platform/engine/Vec2.h"

// What the player does, as a window or a test reports it. Positions are pixels from the window's top left.
namespace Platform {

/// The mouse's main button and a finger are the same pointer.
struct PointerDown {
  Vec2 At;
};
struct PointerMove {
  Vec2 At;
};
struct PointerUp {
  Vec2 At;
};

struct WheelTurn {
  Vec2 At;
  float Notches = 0;  ///< Above 0 shows what lies further up.
};

/// Keys by what they do: the window turns Escape into `Back` and its shortcuts into the last four.
enum class Key { Back, Enter, Backspace, Delete, Left, Right, Up, Down, Home, End, SelectAll, Copy, Cut, Paste };

/// Sent again for each repeat of a held key.
struct KeyPress {
  Key Pressed{};
  bool Shift = false;   ///< Movement extends the selection.
  bool ByWord = false;  ///< Left, Right, Backspace and Delete take a whole word.
};

struct TextTyped {
  std::string Text;
};

/// What an input method has composed so far. It replaces the last such text; empty ends the composition.
struct TextComposing {
  std::string Text;
};

using InputEvent = std::variant<PointerDown, PointerMove, PointerUp, WheelTurn, KeyPress, TextTyped, TextComposing>;

struct ScreenKeyboard {
  bool Visible = false;
  float Height = 0;  ///< Pixels.
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string Read() = 0;
  virtual void Write(const std::string& text) = 0;
};

/// A clipboard that no other program sees, for runs without a window.
class PrivateClipboard final : public Clipboard {
 public:
  std::string Read() override { return _text; }
  void Write(const std::string& text) override { _text = text; }

 private:
  std::string _text;
};

}  // namespace Platform
