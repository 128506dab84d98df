/*
 * Runs one SDL window, or only SDL's event queue when headless, behind the Window class. Poll
 * drains the queue and raises each event's meaning; Show keeps a copy of the frame and paints it
 * only when it differs or the screen has gone stale. Capture paints that kept copy again in
 * software, so it needs no window. All of it shares one State, whose members are declared in the
 * order they depend on each other.
 */
#include "platform/window/Window.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/runtime/Text.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/InputTranslation.h"
#include "platform/window/Rasterise.h"

namespace Platform {
namespace {

constexpr int IconSize = 128;
constexpr int LeastSide = 200;

using OwnedText = Owned<char, SDL_free>;

// A variable that is set but empty counts as unset.
bool IsSet(const char* variable) {
  const char* const value = SDL_getenv(variable);
  return value && *value;
}

// Left to itself, SDL falls back to a driver that shows nothing, and the program would seem to hang.
void ChooseVideoDriver() {
#if defined(__linux__) && !defined(__ANDROID__)
  // A driver chosen through the environment wins over the choice below.
  if (IsSet("SDL_VIDEODRIVER")) return;
  const bool x11 = IsSet("DISPLAY");
  const bool wayland = IsSet("WAYLAND_DISPLAY");
  if (!x11 && !wayland) throw std::runtime_error("There is no display to open a window on; -headless needs none.");
  // SDL tries the listed drivers in order, so with both displays present X11 is the fallback for
  // Wayland.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "wayland,x11" : x11 ? "x11" : "wayland");
#endif
}

/// Keeps SDL started. Its event queue runs without a display too, because that is where signals arrive.
class Library {
 public:
  // The driver and the hints are set before SDL_Init, because SDL reads the driver hint while it
  // starts video. Starting video starts the event queue as well.
  explicit Library(bool headless) {
    if (!headless) ChooseVideoDriver();
    // The click that brings the window to the front also counts as a click inside it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Require(SDL_Init(headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO) == 0, "open the display");
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() { SDL_Quit(); }
};

class SystemClipboard final : public Clipboard {
 public:
  std::string Read() override {
    // SDL hands over a copy that the caller must release with SDL_free, which the holder does.
    const OwnedText text(SDL_GetClipboardText());
    return text ? RepairUtf8(text.get()) : "";
  }
  void Write(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

/// Takes over the text that some events leave for their reader to free.
OwnedText TextOf(const SDL_Event& event) {
  if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) return OwnedText(event.drop.file);
  // Other events give a null holder, which frees nothing.
  return OwnedText(event.type == SDL_TEXTEDITING_EXT ? event.editExt.text : nullptr);
}

}  // namespace

// Members are destroyed in reverse order: the painter goes before the renderer and fonts it refers
// to, the renderer before its window, and SDL itself after them all. Options comes first because
// Sdl is built from it. Keep this order when adding members.
struct Window::State {
  explicit State(WindowOptions options) : Options(std::move(options)), Sdl(Options.Headless) {}

  void Open();
  void ShrinkToDesktop();
  float Density() const;

  WindowOptions Options;
  Library Sdl;
  Fonts Typefaces;
  std::unique_ptr<Clipboard> Clips = std::make_unique<PrivateClipboard>();

  // All three are absent in a headless run.
  Owned<SDL_Window, SDL_DestroyWindow> Native;
  OwnedRenderer Renderer;
  std::optional<FrameRenderer> Screen;

  DrawList Frame;
  bool Stale = true;  ///< The screen does not show `Frame`.
  std::optional<Rect> Caret;
};

// Each step needs the one before: the size is settled before the window is made, the renderer
// needs the window, and the painter needs the renderer. Any failure to create one of them throws
// out of Window's constructor.
void Window::State::Open() {
  ShrinkToDesktop();
  Native.reset(SDL_CreateWindow(Options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Options.Width,
                                Options.Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  Require(Native != nullptr, "open a window");
  // A window asked for at less than 200 units keeps its own size as the minimum, so the limit does
  // not enlarge it.
  SDL_SetWindowMinimumSize(Native.get(), std::min(LeastSide, Options.Width), std::min(LeastSide, Options.Height));
  if (Options.Pictures) {
    Bitmap icon = RasterisePicture(Options.Pictures(Options.Icon), IconSize, IconSize);
    // The surface only borrows the bitmap's pixels, so `icon` has to stay alive through the call.
    if (!icon.Empty()) SDL_SetWindowIcon(Native.get(), SurfaceOver(icon).get());
  }

  Renderer.reset(SDL_CreateRenderer(Native.get(), -1, 0));
  Require(Renderer != nullptr, "draw in the window");
  Screen.emplace(*Renderer, Typefaces, Options.Pictures);
  Clips = std::make_unique<SystemClipboard>();
  SDL_StopTextInput();  // It starts switched on.
}

// Scales both sides by one factor, so the proportions stay, and never enlarges. A window of 450 by
// 900 on a usable area of 1920 by 720 gets the factor 0.8 and becomes 360 by 720. If the area is
// unknown, the size is left as it was.
void Window::State::ShrinkToDesktop() {
  SDL_Rect desktop{};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0 || SDL_RectEmpty(&desktop)) return;
  const double fit = std::min({1.0, 1.0 * desktop.w / Options.Width, 1.0 * desktop.h / Options.Height});
  Options.Width = static_cast<int>(Options.Width * fit);
  Options.Height = static_cast<int>(Options.Height * fit);
}

// Pixels to one desktop unit, from the widths alone: 900 pixels across 450 units give 2. It is 1
// without a window or when either width is unknown, so callers can divide by it.
float Window::State::Density() const {
  if (!Native) return 1;
  int units = 0;
  int pixels = 0;
  SDL_GetWindowSize(Native.get(), &units, nullptr);
  SDL_GetRendererOutputSize(Renderer.get(), &pixels, nullptr);
  return units > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(units) : 1;
}

Window::Window(WindowOptions options) : _state(std::make_unique<State>(std::move(options))) {
  if (!_state->Options.Headless) _state->Open();
}

// Defined here because State is an incomplete type in the header.
Window::~Window() = default;

bool Window::Poll() {
  for (SDL_Event event; SDL_PollEvent(&event);) {
    // Held for one turn of the loop, so the text outlives the handlers and is freed even if nobody
    // listens.
    const OwnedText text = TextOf(event);
    switch (event.type) {
      case SDL_QUIT: return false;
      case SDL_APP_WILLENTERBACKGROUND: Paused.Raise(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Paused.Raise(false); break;
      case SDL_DROPFILE:
      case SDL_DROPTEXT: LinkOpened.Raise(RepairUtf8(Trim(text.get()))); break;
      // The cached textures are gone with the device, so they are dropped before the fall through
      // asks for a repaint.
      case SDL_RENDER_DEVICE_RESET: _state->Screen->DropTextures(); [[fallthrough]];
      case SDL_WINDOWEVENT: _state->Stale = true; break;
      default:
        // The density is read afresh for each event, since the window may have moved to a denser
        // display.
        if (const auto input = TranslateInput(event, _state->Density())) Input.Raise(*input);
    }
  }
  return true;
}

void Window::Show(const DrawList& frame) {
  if (frame != _state->Frame) {
    _state->Frame = frame;
    _state->Stale = true;
  }
  // Without a screen the frame is still kept for Capture. The exchange clears the mark, so the
  // same frame is not painted twice.
  if (!_state->Screen || !std::exchange(_state->Stale, false)) return;
  _state->Screen->Paint(frame);
  SDL_RenderPresent(_state->Renderer.get());
}

void Window::SetTextEntry(std::optional<Rect> caret) {
  const auto before = std::exchange(_state->Caret, caret);
  if (!_state->Native || caret == before) return;
  if (!caret) return SDL_StopTextInput();

  // The caret comes in pixels and SDL wants desktop units: at a density of 2, 300 becomes 150.
  const auto units = [density = _state->Density()](float pixels) { return static_cast<int>(pixels / density); };
  const SDL_Rect place{units(caret->X), units(caret->Y), units(caret->Width), units(caret->Height)};
  SDL_SetTextInputRect(&place);
  // A caret that merely moves updates the rectangle; text input is started only when there was
  // none before.
  if (!before) SDL_StartTextInput();
}

// Headless, the size from the options stands for pixels, in line with a density of 1.
Vec2 Window::PixelSize() const {
  int width = _state->Options.Width;
  int height = _state->Options.Height;
  if (_state->Renderer) SDL_GetRendererOutputSize(_state->Renderer.get(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

// SDL does not tell the height: where there is an on-screen keyboard, the system moves the window clear of it.
ScreenKeyboard Window::Keyboard() const {
  return {.Visible = _state->Native && SDL_IsScreenKeyboardShown(_state->Native.get())};
}

TextMeasure& Window::Measure() { return _state->Typefaces; }

Clipboard& Window::SharedClipboard() { return *_state->Clips; }

Bitmap Window::Capture() {
  const Vec2 size = PixelSize();
  const OwnedSurface canvas(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.X), static_cast<int>(size.Y), 32,
                                                           SDL_PIXELFORMAT_RGB888));
  // A missing canvas gives a missing renderer, so the one check below covers both. The canvas is
  // declared first because the renderer draws into it and must go before it.
  const OwnedRenderer renderer(canvas ? SDL_CreateSoftwareRenderer(canvas.get()) : nullptr);
  Require(renderer != nullptr, "capture the frame");
  // Textures belong to the renderer that made them, so the window's painter and its cache cannot
  // be used here.
  FrameRenderer painter(*renderer, _state->Typefaces, _state->Options.Pictures);
  painter.Paint(_state->Frame);
  // SDL may queue drawing commands; the flush carries them out before the pixels are read.
  SDL_RenderFlush(renderer.get());
  return ToBitmap(canvas);
}

void Window::SaveScreenshot(const std::filesystem::path& path) {
  Bitmap picture = Capture();
  Require(IMG_SavePNG(SurfaceOver(picture).get(), path.c_str()) == 0, "save the screenshot");
}

}  // namespace Platform
