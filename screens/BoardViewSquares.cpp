/*
 * Rebuilds the checkers on each square from the decoded position and rings those that can move.
 * Stack lays the checkers out and lets the top one slide in from its old square when the last
 * change of line moved it. A point's ring whose checker is still sliding waits in _landing until
 * LightLanded, called each frame, finds that the slide's time is over.
 */
#include <algorithm>

#include "screens/BoardView.h"
#include "screens/Slide.h"

namespace Mirabo::UI {

using Game::Board;
using Game::Side;

namespace {

/// Writes on a checker how many more its point holds than it shows.
void Tally(Node& checker, std::int64_t howMany) {
  Node* const count = checker.Child("Count");
  if (!count) return;
  count->SetActive(howMany > 0);
  if (howMany <= 0) return;
  count->SetRotation(0);
  if (auto* label = count->GetBelow<Platform::WorldLabel>()) label->SetText(std::to_string(howMany));
}

}  // namespace

void BoardView::Draw(BoardSquare& square) {
  square.Show(false);
  square.Checkers().DestroyChildren();
  if (!_state) return square.Tally(0);

  const bool ringed = square.Takes(_state->ToMove) && CanPlay(square.Square());
  square.Square() >= 0 ? DrawPoint(square, ringed) : DrawBarOrTray(square, ringed);
}

void BoardView::DrawPoint(BoardSquare& point, bool ringed) {
  // A negative entry means Black. An empty point falls to White with a count of zero, and Stack
  // then draws nothing.
  const Side side = _state->Board.At(point.Square()) < 0 ? Side::Black : Side::White;
  const Vec2 top = Stack(point, side, _state->Board.CountOf(side, point.Square()));
  if (!ringed) return;
  if (Arriving(point.Square())) {
    _landing.push_back({&point, top});
  } else {
    point.LightOn(top);
  }
}

void BoardView::DrawBarOrTray(BoardSquare& square, bool ringed) {
  const Side side = square.Shows() == BoardSquare::Owner::Black ? Side::Black : Side::White;
  // Bar squares and trays exist once for each side, so the side comes from the square's owner and
  // not from the sign of a board entry.
  const std::int64_t count = CheckersOn(_state->Board, side, square.Square());
  if (square.Counts()) {
    square.Tally(static_cast<int>(count));
    square.Show(ringed && count > 0);
  } else {
    Stack(square, side, count);
  }
}

Vec2 BoardView::Stack(BoardSquare& square, Side side, std::int64_t count) {
  // With 7 checkers and a capacity of 5, five are drawn and the top one is labelled 2.
  const std::int64_t shown = std::min<std::int64_t>(count, square.Capacity());
  if (shown <= 0) return square.Place(0);

  Node* top = nullptr;
  for (int index = 0; index < shown; ++index) {
    top = &square.Checkers().Instantiate(Piece(square.Square(), side));
    top->SetWorldPosition(square.Place(static_cast<float>(index)));
    top->SetWorldRotation(0);
    Tally(*top, index == shown - 1 ? count - shown : 0);
  }
  // An overfull stack does not slide, because its top checker stands for several. SlideIn starts
  // the slide as it answers, so it must be asked before the test for the tray, or only borne-off
  // checkers would slide.
  if (shown == count && SlideIn(*top, square.Square(), side) && square.Square() == Board::Off) {
    TipOver::From(*top, Checker(side));
  }
  return square.Place(static_cast<float>(shown - 1));
}

bool BoardView::SlideIn(Node& checker, int square, Side side) {
  const auto slide =
      std::ranges::find_if(_slides, [&](const CheckerMove& move) { return move.To == square && move.Side == side; });
  // The board already shows the move as made: with two checkers left behind, Place(2) is the third
  // spot, which the mover has just left.
  const BoardSquare* source = slide == _slides.end() ? nullptr : SquareOf(slide->From, side);
  if (!source) return false;

  // It stood just above the checkers that it left behind.
  Slide::From(checker, source->Place(static_cast<float>(CheckersOn(_state->Board, side, slide->From))));
  return true;
}

bool BoardView::Arriving(int square) const { return std::ranges::count(_slides, square, &CheckerMove::To) > 0; }

void BoardView::LightLanded() {
  // Redraw sets _landsAt one slide's length ahead and empties _landing, so no ring from an earlier
  // drawing is lit late.
  if (Time().Now() < _landsAt) return;
  for (const auto& [square, at] : _landing) square->LightOn(at);
  _landing.clear();
}

BoardSquare* BoardView::SquareOf(int square, Side side) const {
  // The number alone does not settle it, as both sides' bars share one and so do both trays. Takes
  // picks the right side's.
  const auto found = std::ranges::find_if(
      _parts.Squares, [&](const BoardSquare* each) { return each->Square() == square && each->Takes(side); });
  return found == _parts.Squares.end() ? nullptr : *found;
}

const Template& BoardView::Checker(Side side) const {
  return side == Side::White ? _parts.CheckerWhite : _parts.CheckerBlack;
}

const Template& BoardView::Piece(int square, Side side) const {
  if (square != Board::Off) return Checker(side);
  return side == Side::White ? _parts.SlabWhite : _parts.SlabBlack;
}

}  // namespace Mirabo::UI
