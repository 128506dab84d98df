#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/Input.h"
#include "platform/runtime/Event.h"
#include "platform/window/Bitmap.h"
#include "platform/window/PictureSource.h"

namespace Platform {

struct WindowOptions {
  std::string Title;
  int Width = 450;  ///< In the desktop's units; a dense display has more pixels than that.
  int Height = 900;
  bool Headless = false;  ///< Opens no display and draws only when a capture is asked for.
  PictureSource Pictures;
  std::string Icon;  ///< The name of a picture, or empty.
};

/// Where frames are shown and input comes from. A process has one at a time, used by the thread that made it.
/// Failures throw std::runtime_error with one line that a player can read; having no display is one of them.
class Window {
 public:
  explicit Window(WindowOptions options);
  ~Window();

  // Raised by Poll.
  Event<const InputEvent&> Input;
  Event<const std::string&> LinkOpened;  ///< Dropped on the window, or opened through the system.
  Event<bool> Paused;                    ///< True on going to the background, false on coming back.

  /// Raises what has happened since the last call, without waiting.
  /// False when the window was closed or the process was asked to end (SIGINT, SIGTERM).
  bool Poll();

  /// Draws the frame, unless it is on the screen already.
  void Show(const DrawList& frame);

  /// The caret's place in pixels while text is being entered, which the input method's own window keeps clear of.
  void SetTextEntry(std::optional<Rect> caret);

  Vec2 PixelSize() const;
  ScreenKeyboard Keyboard() const;
  TextMeasure& Measure();
  Clipboard& SharedClipboard();

  /// The last frame shown, drawn by the software renderer.
  Bitmap Capture();
  /// Writes a capture as a PNG file.
  void SaveScreenshot(const std::filesystem::path& path);

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace Platform
