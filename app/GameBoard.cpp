/*
 * Builds the board as sprites in the world, and the dice and turn buttons as boxes on the canvas,
 * then hands both to BoardView. Places follow from a few measures in world units, mirrored between
 * the halves by a factor of 1 or -1. Checkers, slabs and dice are not made here: the view receives
 * templates that make one at each call. Points, bar counters and trays all pass through AddSquare,
 * which gives them their anchor and a node for their checkers.
 */
#include "app/GameBoard.h"

#include <fmt/core.h>

#include "app/SceneKit.h"
#include "screens/BoardCamera.h"
#include "screens/BoardView.h"

namespace Mirabo::App {
namespace {

using Game::Board;
using Platform::HitArea;
using Platform::Rect;
using Platform::Sprite;
using Platform::Template;
using Platform::WorldLabel;
using UI::BoardSquare;
using UI::BoardView;
using Owner = BoardSquare::Owner;

// World units from the middle of the board, as Black sees it. They match the picture "Board/board".
constexpr float CanvasUnits = 100;
// 840 canvas units at 100 to the world unit give a height of 8.4. The measures below do not follow
// a change of it.
constexpr Vec2 BoardSize{10.8f, BoardHeight / CanvasUnits};
constexpr float PointPitch = 0.75f;
constexpr float HomeFieldX = 2.23f;
constexpr float OuterFieldX = -3.01f;
constexpr float BarX = -0.39f;
constexpr float TrayX = 4.94f;
constexpr float FirstCheckerY = 3.63f;
constexpr float CheckerStep = 0.68f;
constexpr float FirstSlabY = 3.86f;
constexpr float SlabStep = 0.228f;
constexpr Vec2 CheckerSize{0.9f, 0.9f};
constexpr Vec2 SlabSize{0.6f, 0.22f};
constexpr Platform::Font CountFont{0.32f, Platform::FontWeight::Bold};

enum Layer { BoardLayer, PieceLayer, RingLayer, CountLayer };

struct Pieces {
  Owner Side;
  const char* Name;
  const char* PictureEnding;
  Colour Marks;  ///< Of the pips and the numbers on them.
  float Half;    ///< 1 for the side whose tray is in the upper half, -1 for the other.

  std::string Picture(std::string_view piece) const { return fmt::format("Board/{}-{}", piece, PictureEnding); }
};
constexpr Pieces White{Owner::White, "White", "white", Theme::Ink, 1};
constexpr Pieces Black{Owner::Black, "Black", "black", Theme::Paper, -1};

Node& ChildAt(Node& parent, std::string name, Vec2 position) {
  Node& child = parent.AddChild(std::move(name));
  child.SetPosition(position);
  return child;
}

// The lambda refers to the pieces without copying them, and runs after this call has returned.
// White and Black last as long as the program; a temporary would not. The same holds for Slab and
// Die.
Template Checker(const Pieces& side) {
  return [&side](Node& parent) -> Node& {
    Node& checker = parent.AddChild("Checker");
    checker.Add<Sprite>(side.Picture("checker"), CheckerSize, PieceLayer);
    Hide(checker.AddChild("Count").Add<WorldLabel>("", CountFont, side.Marks, CountLayer));
    return checker;
  };
}

Template Slab(const Pieces& side) {
  return [&side](Node& parent) -> Node& {
    return parent.AddChild("Slab").Add<Sprite>(side.Picture("slab"), SlabSize, PieceLayer).GetNode();
  };
}

Template Die(const Pieces& side) {
  return [&side](Node& parent) -> Node& {
    Node& die = Panel(parent, "Die", Placement::Centred({BoardView::DieSize, BoardView::DieSize}));
    die.Add<Image>(side.Picture("die"));
    constexpr Vec2 Reach{0.085f, 0.085f};
    // Places are fractions of the die, so the pips scale with it: a reach of 0.085 each way makes
    // a pip 0.17 of the side.
    for (int number = 0; const Vec2 place : UI::PipPlaces) {
      Shape(die, fmt::format("Pip{}", number++), side.Marks, Theme::Round, {place - Reach, place + Reach});
    }
    return die;
  };
}

Sprite& Ring(Node& square) {
  auto& ring = square.AddChild("Ring").Add<Sprite>("Board/ring", Vec2{1, 1}, RingLayer);
  // Only the sprite is switched off, not its node, so a square lights up by enabling what
  // Highlight points to.
  ring.SetEnabled(false);
  return ring;
}

/// The square's node is its anchor.
BoardSquare* AddSquare(Node& node, BoardSquare::Parts parts) {
  parts.Anchor = &node;
  parts.Checkers = &node.AddChild("Checkers");
  return &node.Add<BoardSquare>(parts);
}

// Points 0 to 11 run leftwards along the bottom, and 12 to 23 back along the top.
BoardSquare* Point(Node& board, int number) {
  const float half = number < 12 ? -1 : 1;
  // Points that face each other share a column: 0 and 23 have column 0 at the right, 11 and 12
  // column 11 at the left. Column 0 gives x = 2.23 + 2.5 * 0.75 = 4.105, and column 11 gives -3.01
  // - 2.5 * 0.75 = -4.885.
  const int column = number < 12 ? number : 23 - number;
  const float x = (column < 6 ? HomeFieldX : OuterFieldX) + (2.5f - static_cast<float>(column % 6)) * PointPitch;
  Node& node = ChildAt(board, fmt::format("Point{}", number), {x, half * FirstCheckerY});
  // Reaches from 0.49 behind the first checker's middle to 3.21 towards the middle of the board.
  // That covers a stack of five, whose last checker lies at 4 * 0.68 = 2.72 and ends at 3.17.
  node.Add<HitArea>(Rect::Around({0, -half * 2 * CheckerStep}, {PointPitch, 3.7f}));
  return AddSquare(node, {.Square = number, .Step = {0, -half * CheckerStep}, .Highlight = &Ring(node)});
}

BoardSquare* Tray(Node& board, const Pieces& side) {
  // Slabs step towards the middle. The fifteenth lies at 3.86 - 14 * 0.228 = 0.668, so a full tray
  // stays in its own half.
  Node& node = ChildAt(board, fmt::format("Tray{}", side.Name), {TrayX, side.Half * FirstSlabY});
  return AddSquare(node,
                   {.Square = Board::Off, .Shows = side.Side, .Step = {0, -side.Half * SlabStep}, .Capacity = 15});
}

BoardSquare* BarCounter(Node& strip, const Pieces& side) {
  Node& node = ChildAt(strip, fmt::format("Counter{}", side.Name), {BarX, side.Half * 0.62f});
  // At 0.62 from the middle and 1.2 high, each area ends 0.02 short of the middle, so the two
  // counters do not overlap.
  node.Add<HitArea>(Rect::Around({}, {PointPitch, 1.2f}));
  Node& face = node.AddChild("Face");
  face.Add<Sprite>(side.Picture("checker"), CheckerSize, PieceLayer);
  auto& count = face.AddChild("Count").Add<WorldLabel>("", CountFont, side.Marks, CountLayer);
  return AddSquare(
      node, {.Square = Board::Bar, .Shows = side.Side, .Count = &count, .Face = &face, .Highlight = &Ring(node)});
}

Box* TurnButton(Node& actions, const std::string& name, float x, Action action, Theme::ButtonLook look) {
  Node& button = Hide(TextButton(actions, name, name, std::move(action), look)).GetNode();
  // Buttons 204 wide at -110 and 110 leave a gap of 16.
  return Place(button, Placement::Centred({204, Theme::TouchTarget}, {x, 0})).Get<Box>();
}

}  // namespace

void BuildBoard(Node& root, Node& canvas) {
  Node& camera = root.AddChild("Camera");
  camera.Add<Platform::Camera>();
  camera.Add<UI::BoardCamera>().SetHangs({BoardSize.Y / 2, AboveBoard / CanvasUnits});

  Node& board = root.AddChild("Board");
  board.Add<Sprite>("Board/board", BoardSize, BoardLayer);
  auto& view = board.Add<BoardView>();
  Node& strip = root.AddChild("Strip");

  std::vector<BoardSquare*> squares;
  squares.reserve(24 + 4);
  // The points go in first, so index and point number agree from 0 to 23. White's bar and tray
  // follow, then Black's.
  for (int number = 0; number < 24; ++number) squares.push_back(Point(board, number));
  for (const Pieces* side : {&White, &Black}) {
    squares.push_back(BarCounter(strip, *side));
    squares.push_back(Tray(board, *side));
  }

  Node& dice = Panel(canvas, "Dice", Placement::Centred({}));
  Node& actions = Panel(canvas, "Actions", Placement::Centred({}));
  view.Wire({.Squares = std::move(squares),
             .CheckerWhite = Checker(White),
             .CheckerBlack = Checker(Black),
             .SlabWhite = Slab(White),
             .SlabBlack = Slab(Black),
             .Dice = dice.Get<Box>(),
             .DiceBlack = &ChildAt(board, "SeatBlack", {HomeFieldX, 0}),
             .DiceWhite = &ChildAt(board, "SeatWhite", {OuterFieldX, 0}),
             .DieWhite = Die(White),
             .DieBlack = Die(Black),
             .Actions = actions.Get<Box>(),
             .Undo = TurnButton(
                 actions, "Undo", -110, [&] { view.Undo(); }, Theme::Secondary),
             .Done = TurnButton(
                 actions, "Done", 110, [&] { view.Done(); }, Theme::Primary),
             .Strip = &strip});
}

}  // namespace Mirabo::App
