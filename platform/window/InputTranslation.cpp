/*
 * Turns one SDL event into at most one input event and keeps no state between calls. Pointer
 * positions are scaled by the density, while key presses are tried as shortcuts first and as plain
 * keys after that. An event with no meaning here, such as a right click, gives nothing.
 */
#include "platform/window/InputTranslation.h"

namespace Platform {
namespace {

// Matches keycodes, not scancodes, so a shortcut follows the letters of the player's keyboard
// layout.
std::optional<Key> ShortcutOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_a: return Key::SelectAll;
    case SDLK_c: return Key::Copy;
    case SDLK_x: return Key::Cut;
    case SDLK_v: return Key::Paste;
    default: return std::nullopt;
  }
}

std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return std::nullopt;
  }
}

std::optional<InputEvent> TranslateKey(const SDL_KeyboardEvent& event) {
  const auto held = [&](int modifiers) { return (event.keysym.mod & modifiers) != 0; };
  // Control with Alt is how some layouts type their third-level characters.
  if (held(KMOD_CTRL | KMOD_GUI) && !held(KMOD_ALT)) {
    // A chord that is no shortcut falls through to the plain keys: Control with Left still arrives
    // as Left, with its last flag set.
    if (const auto shortcut = ShortcutOf(event.keysym.sym)) return KeyPress{*shortcut};
  }
  const auto key = KeyOf(event.keysym.sym);
  // A held back key would close one panel after another.
  if (!key || (key == Key::Back && event.repeat)) return std::nullopt;
  return KeyPress{*key, held(KMOD_SHIFT), held(KMOD_CTRL | KMOD_ALT)};
}

}  // namespace

// SDL reports a finger as the mouse too, so touch needs no cases of its own.
std::optional<InputEvent> TranslateInput(const SDL_Event& event, float density) {
  // At a density of 2, a click at (100, 50) becomes (200, 100).
  const auto at = [density](int x, int y) { return Vec2{static_cast<float>(x), static_cast<float>(y)} * density; };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return PointerDown{at(event.button.x, event.button.y)};
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return PointerUp{at(event.button.x, event.button.y)};
    case SDL_MOUSEMOTION: return PointerMove{at(event.motion.x, event.motion.y)};
    case SDL_MOUSEWHEEL: return WheelTurn{at(event.wheel.mouseX, event.wheel.mouseY), event.wheel.preciseY};
    case SDL_KEYDOWN: return TranslateKey(event.key);
    case SDL_TEXTINPUT: return TextTyped{event.text.text};
    case SDL_TEXTEDITING: return TextComposing{event.edit.text};
    // SDL sends this form for long compositions because the window sets the hint for it. The text
    // is on the heap, and Window::Poll frees it once the handlers have run.
    case SDL_TEXTEDITING_EXT: return TextComposing{event.editExt.text};
    default: return std::nullopt;
  }
}

}  // namespace Platform
