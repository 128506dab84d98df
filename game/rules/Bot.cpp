/*
 * Rates each legal move by itself against the board as it stands before the move, and picks the
 * highest total. Nothing is played out, so the danger left behind on the point of departure does
 * not count.
 */
#include "game/rules/Bot.h"

#include <algorithm>

namespace Mirabo::Game::Bot {
namespace {

constexpr int ForBearingOff = 100;
constexpr int ForHitting = 40;
constexpr int ForEntering = 20;
constexpr int ForMakingAPoint = 15;
constexpr int ForStandingAlone = -10;

bool Blot(const Board& board, int point, Side side) { return board.CountOf(Board::Opponent(side), point) == 1; }

int Score(const Board& board, Side side, Move move) {
  const int target = Board::Destination(side, move);
  if (target == Board::Off) return ForBearingOff;

  // The distance favours the rearmost checkers: a 5 from distance 24 starts at 29, from distance 8
  // at 13.
  int score = move.Die + (move.From == Board::Bar ? ForEntering : Board::DistanceOff(side, move.From));
  if (Blot(board, target, side)) score += ForHitting;
  // One checker already there becomes two, which the opponent cannot land on.
  if (board.CountOf(side, target) == 1) score += ForMakingAPoint;
  if (board.CountOf(side, target) == 0) score += ForStandingAlone;
  return score;
}

}  // namespace

Move Choose(const Board& board, Side side, std::span<const Move> legal) {
  return std::ranges::max(legal, {}, [&](Move move) { return Score(board, side, move); });
}

}  // namespace Mirabo::Game::Bot
