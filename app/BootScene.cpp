/*
 * Builds the sign-in picture: a brand column above the middle, a busy panel with a spinner below
 * it, and a toast for a lost connection. The screen component comes first because the toast's
 * buttons call it, and Wire comes last, when the nodes that it receives exist.
 */
#include "app/BootScene.h"

#include "app/SceneKit.h"
#include "screens/AuthScreen.h"
#include "screens/Spinner.h"

namespace Mirabo::App {

using UI::AuthScreen;

void BuildBootScene(Node& root) {
  Node& canvas = root.AddChild("Canvas");
  canvas.Add<Platform::Canvas>();
  auto& screen = canvas.Add<AuthScreen>();
  Backdrop(canvas, "Body", Theme::Ink);

  // The height of 0 is only a start; the column takes its height from the logo and the two lines
  // of text.
  Node& brand = Place(Column(canvas, "Brand"), Placement::Centred({900, 0}, {0, 380}).FittingHeight());
  Picture(brand, "Logo", "Art/logo", {340, 340});
  Text(brand, "Wordmark", "Mirabo", Theme::Centred(Theme::Display));
  Text(brand, "Tagline", "Backgammon with friends", Theme::Centred(Theme::Tinted(Theme::Body, Theme::Amber)));

  Node& busy = Place(Column(canvas, "BusyPanel", 40), Placement::Centred({900, 300}, {0, -200}));
  Picture(busy, "Spinner", "Art/spinner", {96, 96}, Theme::Paper).GetNode().Add<UI::Spinner>();
  Label& message = Text(busy, "Message", "", Theme::Centred(Theme::Note));

  // Hidden as a whole, so its text and both buttons appear together.
  Node& toast = Hide(Place(Card(canvas, "Toast"), Placement::Bottom(0, Insets::All(Theme::Margin)).FittingHeight()));
  Node& line = Row(toast, "Line");
  Picture(line, "Icon", "Icons/offline", {72, 72}, Theme::Amber);
  Widen(Text(line, "ToastText", AuthScreen::NoConnection, Theme::Strong));
  Node& choices = Row(toast, "Choices");
  Widen(TextButton(
      choices, "GoOffline", "Play offline", [&] { screen.GoOffline(); }, Theme::Secondary));
  Widen(TextButton(choices, "Retry", "Try again", [&] { screen.Retry(); }));

  screen.Wire({.BusyPanel = &busy, .Message = &message, .Toast = &toast});
}

}  // namespace Mirabo::App
