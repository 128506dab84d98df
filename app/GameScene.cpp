/*
 * Builds the game's canvas in bands: a header down to 170, the status to 340, the board to 1180
 * and the chat below. Each builder adds its nodes under the canvas and records in one shared Parts
 * those that the screen needs later. The buttons call the screen directly, so it is made before
 * them, and wired after the last of them. The chat has two forms, a log in the band and bubbles in
 * an overlay.
 */
#include "app/GameScene.h"

#include "app/GameBoard.h"
#include "app/SceneKit.h"
#include "platform/engine/ui/ScrollView.h"
#include "screens/GameScreen.h"

namespace Mirabo::App {
namespace {

using Platform::DrawShape;
using Platform::Stack;
using Platform::StackStyle;
using UI::GameScreen;

constexpr float HeaderHeight = 170;

void BuildHeader(Node& canvas, GameScreen& screen, GameScreen::Parts& parts) {
  Image& header = Backdrop(canvas, "Header", Theme::Bar, Placement::Top(HeaderHeight));
  Node& row = Row(header.GetNode(), "Line", Theme::Gap, Insets::Sides(32, 0));
  // The lambdas here and below capture the component behind the reference, so they can run after
  // the builder has returned. A capture of parts could not, since that is a local of
  // BuildGameScene.
  IconButton(row, "Leave", "Icons/back", [&] { screen.AskToLeave(); });
  parts.Title = &Widen(Text(row, "Title", "", Theme::OneLine(Theme::Centred(Theme::Strong))));
  // A fixed size keeps the title from shifting as the clock's digits change.
  parts.Clock = &Fix(Text(row, "Clock", "", Theme::OneLine(Theme::Centred(Theme::Tinted(Theme::Strong, Theme::Amber)))),
                     {Theme::TouchTarget, Theme::TouchTarget});

  Label& status = Text(canvas, "Status", "", Theme::OneLine(Theme::Centred(Theme::Title)));
  // The top inset of 170 and the height of 340 - 170 = 170 fill the room between the header and
  // the board.
  parts.Status =
      &Place(status, Placement::Top(AboveBoard - HeaderHeight, {Theme::Margin, HeaderHeight, Theme::Margin}));
  parts.Mine = Theme::Mint;
  parts.Theirs = Theme::Muted;
}

/// A view whose column keeps its lines at the bottom. Gives the column.
Node& LinesFromBelow(Node& view, float gap) {
  view.Add<Platform::ScrollView>().ScrollToBottom();
  Node& column = Panel(view, "Lines");
  column.Add<Stack>(StackStyle{.Gap = gap, .Along = Alignment::End});
  return column;
}

void BuildChatBand(Node& canvas, GameScreen& screen, GameScreen::Parts& parts) {
  Node& band = Column(canvas, "ChatBand", Theme::Gap, {32, 32, 32, GameScreen::KeyboardMargin});
  // Starts at 340 + 840 = 1180, where the board ends.
  Place(band, Placement::Fill({.Top = AboveBoard + BoardHeight}));

  Node& hole = Heighten(Panel(band, "ChatHole"));
  hole.Add<Image>(Theme::Bar, DrawShape{.Radius = Theme::ControlRadius});
  hole.Add<Button>([&] { screen.OpenChat(); }, Button::Feedback::None);
  Place(Picture(hole, "Icon", "Icons/chat", {}, Theme::Muted), Placement::At({0, 1}, {36, -32}, {52, 52}));
  Place(Text(hole, "Heading", "Chat", Theme::Tinted(Theme::Heading, Theme::Muted)), Placement::Top(52, {108, 30}));
  parts.Unread = &Hide(Shape(hole, "Unread", Theme::Amber, Theme::Round, Placement::Centred({}))).GetNode();
  // Replaces the empty placement from the line above. The count is a child of the badge and hides
  // with it.
  Place(*parts.Unread, {.AnchorMin = {1, 1}, .Position = {-70, -56}, .Size = {68, 68}});
  Text(*parts.Unread, "Count", "", Theme::OneLine(Theme::Centred(Theme::Tinted(Theme::Heading, Theme::Ink))));

  LabelStyle logStyle = Theme::Body;
  // The style is a copy, so turning on markup for the log leaves Theme::Body as it is.
  logStyle.Markup = true;
  Node& log = LinesFromBelow(Panel(hole, "ChatLogView", Placement::Fill({36, 108, 36, 28})), 0);
  parts.ChatLog = &Text(log, "ChatLog", "", logStyle);

  Node& row = Panel(band, "ChatRow");
  // The screen receives this starting height as ChatRowHeight too, so the two have to change
  // together.
  row.Add<SizeHint>().Height = {Theme::ControlHeight};
  parts.ChatRowHeight = Theme::ControlHeight;
  // The wider padding on the right, 144 against 36, keeps the text clear of the Send button.
  parts.ChatBox =
      &Place(Field(row, "ChatBox", {.Placeholder = "Say something", .Padding = {36, 24, 144, 24}, .Wraps = true}), {});
  // The box holds its own subscription, so the two end together.
  parts.ChatBox->Keep(parts.ChatBox->Submitted.Subscribe([&](const std::string&) { screen.Say(); }));

  // Anchored to the lower right corner, the button keeps its place there whatever the row's
  // height.
  parts.Send = &Hide(Panel(row, "Send", Placement::At({1, 0}, {-8, 8}, {Theme::TouchTarget, Theme::TouchTarget})));
  parts.Send->Add<Image>(Theme::Mint, DrawShape{.Radius = Theme::ControlRadius - 8});
  parts.Send->Add<UI::SendPress>();
  Picture(*parts.Send, "Icon", "Icons/send", {Theme::IconSize, Theme::IconSize}, Theme::Ink);
}

Platform::Template Bubble(Alignment side, Colour fill, Colour words) {
  // Copies the side and the colours, as the template runs after this call has returned. The side
  // decides where a bubble lies across the chat: End for the player's own, Start for the
  // opponent's.
  return [=](Node& chat) -> Node& {
    Node& bubble = Column(chat, "Bubble", 0, Insets::Sides(32, 22));
    bubble.Add<Image>(fill, DrawShape{.Radius = Theme::ControlRadius});
    bubble.Add<SizeHint>().Across = side;
    Text(bubble, "Words", "", Theme::Tinted(Theme::Body, words));
    return bubble;
  };
}

void BuildChatOverlay(Node& canvas, GameScreen& screen, GameScreen::Parts& parts) {
  parts.ChatOverlay = &Hide(Panel(canvas, "ChatOverlay"));
  Node& scrim = Backdrop(*parts.ChatOverlay, "ChatScrim", Theme::Ink.WithAlpha(0.85f)).GetNode();
  scrim.Add<Button>([&] { screen.CloseChat(); }, Button::Feedback::None);
  // The scrim lets a little of the scene through. This cover has no such alpha, so the log in the
  // band does not show behind the overlay.
  Backdrop(scrim, "BandCover", Theme::Ink, Placement::Fill({.Top = AboveBoard + BoardHeight}));

  Image& header = Backdrop(*parts.ChatOverlay, "ChatHeader", Theme::Bar, Placement::Top(HeaderHeight));
  Node& row = Row(header.GetNode(), "Line", Theme::Gap, Insets::Sides(32, 0));
  Widen(Text(row, "Heading", "Chat", Theme::Title));
  IconButton(row, "CloseChat", "Icons/close", [&] { screen.CloseChat(); });

  // Begins level with the board's top edge, 340 down, and stops 180 above the bottom.
  Node& window = Panel(*parts.ChatOverlay, "ChatWindow", Placement::Fill({32, AboveBoard, 32, 180}));
  parts.ChatWindow = window.Get<Box>();
  parts.Chat = &LinesFromBelow(window, 16);
  parts.BubbleMine = Bubble(Alignment::End, Theme::Amber, Theme::Ink);
  parts.BubbleTheirs = Bubble(Alignment::Start, Theme::Raised, Theme::Paper);
}

void BuildGameOver(Node& canvas, GameScreen& screen, GameScreen::Parts& parts) {
  Node& card = Dialog(canvas, "GameOver");
  // The part is the card's parent, so the screen shows or hides the card together with what Dialog
  // puts around it.
  parts.Over = card.Parent();
  Picture(card, "Duel", "Art/duel", {640, 320});
  parts.OverTitle = &Text(card, "OverTitle", "", Theme::Centred(Theme::Display));
  parts.OverNote = &Text(card, "OverNote", "", Theme::Centred(Theme::Note));
  parts.Rematch = &TextButton(card, "Rematch", "Play again", [&] { screen.Rematch(); }).GetNode();
  TextButton(
      card, "BackToMenu", "Back to the menu", [&] { screen.Leave(); }, Theme::Secondary);
}

void BuildConfirmLeave(Node& canvas, GameScreen& screen, GameScreen::Parts& parts) {
  Node& card = Dialog(canvas, "ConfirmLeave");
  parts.ConfirmLeave = card.Parent();
  Text(card, "Question", "Leave the game?", Theme::Centred(Theme::Title));
  Text(card, "Warning", "You cannot come back to it.", Theme::Centred(Theme::Note));
  Node& answers = Row(card, "Answers", Theme::Gap, {.Top = 20});
  Widen(TextButton(
      answers, "LeaveNow", "Leave", [&] { screen.Leave(); }, Theme::Danger));
  Widen(TextButton(answers, "KeepPlaying", "Keep playing", [&] { screen.KeepPlaying(); }));
}

}  // namespace

void BuildGameScene(Node& root) {
  Node& canvas = root.AddChild("Canvas");
  canvas.Add<Platform::Canvas>();
  auto& screen = canvas.Add<GameScreen>();
  GameScreen::Parts parts;

  BuildBoard(root, canvas);
  BuildHeader(canvas, screen, parts);
  BuildChatBand(canvas, screen, parts);
  // Follows the band because its scrim has to cover it; the two dialogs come after both.
  BuildChatOverlay(canvas, screen, parts);
  BuildGameOver(canvas, screen, parts);
  BuildConfirmLeave(canvas, screen, parts);
  // Parts is moved from here, so a builder that fills it has to run earlier.
  screen.Wire(std::move(parts));
}

}  // namespace Mirabo::App
