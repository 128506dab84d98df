/*
 * Keeps the picture of the board in step with the match by polling. Each frame OnFrame turns the
 * board, places the dice and compares the match's state line with the last one seen. A new line
 * goes through Follow, which decodes it, works out what moved and redraws. Taps and buttons only
 * ask the match, and their effect comes back as a new line. Redraw caches the legal moves that the
 * tap and drawing code then reads.
 */
#include "screens/BoardView.h"

#include <algorithm>

#include "game/rules/Turn.h"
#include "screens/Session.h"
#include "screens/Slide.h"

namespace Mirabo::UI {

using Game::MatchController;
using Game::MatchState;
using Game::Side;

namespace {

/// Each die of `some` has its own equal in `all`.
bool AreAmong(std::vector<int> some, std::vector<int> all) {
  // Both are sorted because includes needs sorted ranges. It also respects repeats: {3, 3} is not
  // among {3, 5}.
  std::ranges::sort(some);
  std::ranges::sort(all);
  return std::ranges::includes(all, some);
}

}  // namespace

std::optional<Side> BoardView::Mine() const {
  const auto* match = MatchController::Current();
  return match ? MySide(*match) : _preview;
}

std::optional<Side> BoardView::Winner() const {
  if (const auto* match = MatchController::Current()) return match->Winner();
  return _state ? _state->Board.Winner() : std::nullopt;
}

bool BoardView::MyTurn() const { return _state && Mine() == _state->ToMove && !Winner(); }

// The chosen die stands while it has a legal move; after that the first playable one in dice order
// takes over.
int BoardView::TopDie() const {
  if (!_state) return 0;
  if (Playable(_top)) return _top;
  const auto first = std::ranges::find_if(_state->Dice, [this](int die) { return Playable(die); });
  return first == _state->Dice.end() ? 0 : *first;
}

bool BoardView::Playable(int die) const { return std::ranges::count(_legal, die, &Game::Move::Die) > 0; }

bool BoardView::CanPlay(int square) const { return std::ranges::count(_legal, Game::Move{square, TopDie()}) > 0; }

std::vector<Game::Move> BoardView::Legal() const {
  if (!MyTurn()) return {};
  // The turn works on a clone, so _state keeps the position that was decoded.
  Game::Board board = _state->Board.Clone();
  return Game::Turn(board, _state->ToMove, _state->Dice).Legal();
}

void BoardView::Tap(int square) {
  if (!CanPlay(square)) return;
  if (auto* match = MatchController::Current()) match->Move(square, TopDie());
  Redraw();
}

void BoardView::PickDie(int die) {
  if (Playable(die)) _top = die;
  Redraw();
}

void BoardView::Undo() {
  if (auto* match = MatchController::Current()) match->Undo();
}

void BoardView::Done() {
  if (auto* match = MatchController::Current()) match->Done();
}

void BoardView::Preview(const std::string& line, Side asSide) {
  _preview = asSide;
  Orient();
  _drawn = line;
  _state = MatchState::Decode(line);
  _top = 0;
  Redraw();
}

void BoardView::OnCreated() {
  _current = this;
  _undoBeside = _parts.Undo->Position().X;
}

void BoardView::OnFrame() {
  Orient();
  PlaceDice();
  LightLanded();

  static const std::string NoLine;
  const auto* match = MatchController::Current();
  const std::string& line = match ? match->State() : NoLine;
  if (line != _drawn) {
    Follow(line);
  } else if (Winner() != _winner) {
    // A forfeit decides the match without touching its state line.
    Redraw();
  }
}

void BoardView::Orient() {
  const bool turned = Mine() == Side::White;
  const float facing = turned ? -1 : 1;
  GetNode().SetRotation(turned ? 180 : 0);
  _parts.Strip->SetScale({facing, 1});
  for (BoardSquare* square : _parts.Squares) square->Upright(facing);
}

void BoardView::Follow(const std::string& line) {
  _drawn = line;
  // Remember needs the positions before and after, so the exchange hands over the old one while
  // storing the new. KeepRoll then reads the _rolled that Remember sets.
  Remember(std::exchange(_state, MatchState::Decode(line)));
  KeepRoll();
  Redraw();
}

void BoardView::Remember(const std::optional<MatchState>& previous) {
  _slides.clear();
  _rolled = !previous || !_state || previous->ToMove != _state->ToMove;
  if (!previous || !_state) return;

  for (const Side side : {previous->ToMove, Game::Board::Opponent(previous->ToMove)}) {
    if (const auto move = SingleMove(previous->Board, _state->Board, side)) _slides.push_back(*move);
  }
}

void BoardView::KeepRoll() {
  if (_rolled) {
    _top = 0;
    _roll.clear();
  }
  // Played dice leave the state's list but stay in _roll. After a 6 is played from {6, 3}, the
  // list {3} is still among the roll, so both dice stay on show.
  if (_state && !AreAmong(_state->Dice, _roll)) _roll = _state->Dice;
}

void BoardView::Redraw() {
  // The winner and legal moves come first, since the drawing below asks CanPlay, TopDie and
  // CanFinish, which read _legal.
  _winner = Winner();
  _legal = Legal();
  _landing.clear();
  _landsAt = Time().Now() + Slide::Seconds;

  for (BoardSquare* square : _parts.Squares) Draw(*square);
  DrawDice();
  DrawActions();

  // Spent here, so that a later redraw, such as one from PickDie, does not repeat the animation.
  _rolled = false;
  _slides.clear();
}

void BoardView::DrawActions() {
  _parts.Undo->GetNode().SetActive(CanUndo());
  _parts.Done->GetNode().SetActive(CanFinish());
  _parts.Undo->SetPosition({CanFinish() ? _undoBeside : 0, _parts.Undo->Position().Y});
}

}  // namespace Mirabo::UI
