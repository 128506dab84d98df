#include "game/rules/Turn.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Mirabo::Game {
namespace {

/// The most dice that a roll gives. Looking no further ahead keeps the search small whatever a state line lists.
constexpr int MostDice = 4;

/// The dice still to play, as each face once, in order of first appearance, with the times that it shows.
class Dice {
 public:
  explicit Dice(std::span<const int> values) {
    for (const int value : values) {
      if (!IsDieFace(value)) continue;
      if (_times[value]++ == 0) _faces[_faceCount++] = value;
      _lookAhead = std::min(_lookAhead + 1, MostDice);
    }
  }

  std::span<const int> Faces() const { return std::span(_faces).first(_faceCount); }
  bool Has(int face) const { return _times[face] > 0; }
  /// How many of the dice the search tries to play.
  int LookAhead() const { return _lookAhead; }

  Dice Without(int face) const {
    Dice rest = *this;
    --rest._times[face];
    --rest._lookAhead;
    return rest;
  }

 private:
  std::array<int, DieFaces> _faces{};
  std::array<int, DieFaces + 1> _times{};
  std::size_t _faceCount = 0;
  int _lookAhead = 0;
};

/// Offers each move that the board allows for some die, in the legal list's order, until `found` says true.
bool AnyPlayable(const Board& board, Side side, const Dice& dice, const auto& found) {
  for (const int die : dice.Faces()) {
    if (!dice.Has(die)) continue;
    const auto offer = [&](int from) { return board.CanMove(side, {from, die}) && found(Move{from, die}); };
    if (board.BarOf(side) > 0) {
      if (offer(Board::Bar)) return true;
      continue;
    }
    for (int point = 0; point < Board::Points; ++point) {
      if (board.CountOf(side, point) > 0 && offer(point)) return true;
    }
  }
  return false;
}

/// The largest number of dice that can be played in a row, beginning with the given move.
int MostPlayable(Board board, Side side, const Dice& dice, Move first) {
  const Dice rest = dice.Without(first.Die);
  if (rest.LookAhead() == 0) return 1;

  board.Apply(side, first);
  int best = 0;
  AnyPlayable(board, side, rest, [&](Move next) {
    best = std::max(best, MostPlayable(board, side, rest, next));
    return best == rest.LookAhead();
  });
  return 1 + best;
}

/// Of two first moves, the rules force the one that ranks higher.
struct Rank {
  int DicePlayed = 0;
  /// Counts only when it is the one die played.
  int Die = 0;

  auto operator<=>(const Rank&) const = default;
};

}  // namespace

Turn::Turn(Board& board, Game::Side side, int firstDie, int secondDie)
    : _board(&board), _side(side), _remaining{firstDie, secondDie} {
  if (firstDie == secondDie) _remaining.assign(MostDice, firstDie);
}

Turn::Turn(Board& board, Game::Side side, std::span<const int> remaining)
    : _board(&board), _side(side), _remaining(remaining.begin(), remaining.end()) {}

std::vector<Move> Turn::Legal() const {
  const Dice dice(_remaining);
  std::array<Move, DieFaces * Board::Points> moves;
  std::size_t count = 0;
  Rank best;

  AnyPlayable(*_board, _side, dice, [&](Move move) {
    const int played = MostPlayable(*_board, _side, dice, move);
    const Rank rank{played, played == 1 ? move.Die : 0};
    if (rank > best) {
      best = rank;
      count = 0;
    }
    if (rank == best) moves[count++] = move;
    return false;
  });
  return {moves.data(), moves.data() + count};
}

// Whenever a move is playable, some move is legal: no search is needed.
bool Turn::IsOver() const {
  return !AnyPlayable(*_board, _side, Dice(_remaining), [](Move) { return true; });
}

bool Turn::Play(Move move) {
  if (std::ranges::count(Legal(), move) == 0) return false;
  _board->Apply(_side, move);
  _remaining.erase(std::ranges::find(_remaining, move.Die));
  return true;
}

}  // namespace Mirabo::Game
