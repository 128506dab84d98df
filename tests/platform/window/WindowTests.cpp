/*
 * Checks the window layer against SDL: opening without a display, links and signals reaching Poll,
 * and the translation of SDL events into the app's own input. One test pushes a real event and
 * raises a real signal and then calls Poll, which acts on them; the translation tests build events
 * by hand and need no window. An event that means nothing to the app comes back as an empty
 * optional.
 */
#include <SDL.h>
#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>

#include "platform/window/InputTranslation.h"
#include "platform/window/Window.h"

namespace Platform {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Window, SaysSoWhenThereIsNoDisplay) {
  for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
  EXPECT_THAT([] { Window window({}); }, ThrowsMessage<std::runtime_error>(HasSubstr("no display")));
}

TEST(Window, HandsOnDroppedLinksAndEndsOnASignal) {
  Window window({.Headless = true});
  std::string link;
  const auto listening = window.LinkOpened.Subscribe([&](const std::string& opened) { link = opened; });

  // NOLINTNEXTLINE(clang-analyzer-unix.Malloc): the window frees a dropped text, as SDL asks of whoever takes it.
  SDL_Event drop{.drop = {.type = SDL_DROPTEXT, .file = SDL_strdup("mirabo://add/ann\r\n")}};
  SDL_PushEvent(&drop);
  EXPECT_TRUE(window.Poll());
  // The line ending that came with the dropped text is cut off before subscribers hear the link.
  EXPECT_EQ(link, "mirabo://add/ann");

  std::raise(SIGTERM);
  EXPECT_FALSE(window.Poll());
}

TEST(Window, ReportsThePointerInPixels) {
  // At a scale of 2 the press at (10, 30) lands on pixel (20, 60).
  SDL_Event press{.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 10, .y = 30}};
  EXPECT_EQ(std::get<PointerDown>(TranslateInput(press, 2).value()).At, (Vec2{20, 60}));
  press.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(TranslateInput(press, 2));
}

TEST(Window, NamesKeysByWhatTheyDo) {
  // Held down, Escape counts once while Backspace goes on deleting; Ctrl+V pastes, but not with
  // Alt held as well.
  const struct {
    SDL_Keycode Code;
    Uint16 Modifiers;
    Uint8 Repeat;
    std::optional<Key> Meant;
  } cases[] = {
      {SDLK_ESCAPE, 0, 0, Key::Back},         {SDLK_ESCAPE, 0, 1, std::nullopt},
      {SDLK_BACKSPACE, 0, 1, Key::Backspace}, {SDLK_v, KMOD_LCTRL, 0, Key::Paste},
      {SDLK_v, 0, 0, std::nullopt},           {SDLK_v, KMOD_LCTRL | KMOD_RALT, 0, std::nullopt},
  };
  for (const auto& [code, modifiers, repeat, meant] : cases) {
    const SDL_Event event{.key = {.type = SDL_KEYDOWN, .repeat = repeat, .keysym = {.sym = code, .mod = modifiers}}};
    const auto input = TranslateInput(event, 1);
    EXPECT_EQ(input ? std::optional(std::get<KeyPress>(*input).Pressed) : std::nullopt, meant) << code;
  }
}

}  // namespace
}  // namespace Platform
