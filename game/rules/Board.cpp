/*
 * Judges and carries out single checker moves on one array of signed counts, with the bar and the
 * borne-off checkers counted separately for each side. CanMove is the gate; Apply relies on it and
 * makes no checks of its own. Questions about home and bearing off are put as distances from 1 to
 * 24, so the same code serves both directions of play.
 */
#include "game/rules/Board.h"

#include <limits>
#include <utility>

namespace Mirabo::Game {
namespace {

/// Stops at the ends of the range, where wrapping round would change a stack's colour.
void Add(int& count, int step) {
  const int end = step > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  if (count != end) count += step;
}

}  // namespace

std::string Move::ToString() const {
  return (From == Board::Bar ? "bar" : std::to_string(From)) + '/' + std::to_string(Die);
}

Board Board::Start() {
  // Pairs of distance and count, 15 checkers in all. Distance 24 is point 0 for White and point 23
  // for Black.
  constexpr std::array<std::pair<int, int>, 4> Stacks{{{24, 2}, {13, 5}, {8, 3}, {6, 5}}};
  Board board;
  for (const Side side : {Side::White, Side::Black}) {
    for (const auto& [distanceOff, count] : Stacks) board.Place(PointAt(side, distanceOff), side, count);
  }
  return board;
}

bool Board::CanMove(Side side, Move move) const {
  if (!IsDieFace(move.Die)) return false;
  const bool entering = move.From == Bar;
  // A side with a checker on the bar must enter it first, and one without cannot enter: either
  // mismatch is refused.
  if (entering != (BarOf(side) > 0)) return false;
  // The range is tested first, because CountOf indexes the array with the point.
  if (!entering && (!IsPoint(move.From) || CountOf(side, move.From) == 0)) return false;

  const int target = Destination(side, move);
  // Two opposing checkers block a point, while a single one can be hit.
  return target == Off ? CanBearOff(side, move.From, move.Die) : OpponentOn(target, side) < 2;
}

void Board::Apply(Side side, Move move) {
  if (move.From == Bar) {
    --_bar[Index(side)];
  } else {
    _points[move.From] -= SignOf(side);
  }

  const int target = Destination(side, move);
  if (target == Off) {
    Add(_off[Index(side)], 1);
    return;
  }
  if (OpponentOn(target, side) == 1) {
    // Cleared before the mover is added: White hitting a lone Black checker goes from -1 to 0 to
    // 1. Without this the two would cancel out and leave the point empty.
    _points[target] = 0;
    Add(_bar[Index(Opponent(side))], 1);
  }
  Add(_points[target], SignOf(side));
}

// Home is the last six distances, so for White nothing may stand before point 18.
bool Board::AllHome(Side side) const { return BarOf(side) <= 0 && NothingFurtherBack(side, PointAt(side, HomePoints)); }

std::optional<Side> Board::Winner() const {
  for (const Side side : {Side::White, Side::Black}) {
    // Decoded counts may exceed 15, hence no test for equality.
    if (OffOf(side) >= CheckersPerSide) return side;
  }
  return std::nullopt;
}

WinKind Board::Outcome() const {
  const auto winner = Winner();
  if (!winner) return WinKind::None;
  const Side loser = Opponent(*winner);
  if (OffOf(loser) > 0) return WinKind::Single;
  return BarOf(loser) > 0 || AnyIn(loser, *winner) ? WinKind::Backgammon : WinKind::Gammon;
}

bool Board::CanBearOff(Side side, int from, int die) const {
  if (from == Bar || !AllHome(side)) return false;
  const int distance = DistanceOff(side, from);
  // From distance 4 a 4 always bears off, but a 6 does so only with no checker at distance 5 or 6.
  return die == distance || (die > distance && NothingFurtherBack(side, from));
}

bool Board::NothingFurtherBack(Side side, int from) const {
  for (int distance = DistanceOff(side, from) + 1; distance <= Points; ++distance) {
    if (CountOf(side, PointAt(side, distance)) > 0) return false;
  }
  return true;
}

bool Board::AnyIn(Side side, Side whoseHome) const {
  for (int distance = 1; distance <= HomePoints; ++distance) {
    if (CountOf(side, PointAt(whoseHome, distance)) > 0) return true;
  }
  return false;
}

}  // namespace Mirabo::Game
