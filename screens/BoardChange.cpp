/*
 * Compares two positions square by square to find the one checker that moved.
 */
#include "screens/BoardChange.h"

namespace Mirabo::UI {

using Game::Board;
using Game::Side;

std::int64_t CheckersOn(const Board& board, Side side, int square) {
  if (square == Board::Bar) return board.BarOf(side);
  if (square == Board::Off) return board.OffOf(side);
  return board.CountOf(side, square);
}

std::optional<CheckerMove> SingleMove(const Board& before, const Board& after, Side side) {
  CheckerMove move{.Side = side};
  int sources = 0;
  int destinations = 0;
  static_assert(Board::Off == -2 && Board::Bar == -1);
  // Runs from the tray at -2 through the bar at -1 to the last point.
  for (int square = Board::Off; square < Board::Points; ++square) {
    const std::int64_t gained = CheckersOn(after, side, square) - CheckersOn(before, side, square);
    if (gained == 1) {
      move.To = square;
      ++destinations;
    } else if (gained == -1) {
      move.From = square;
      ++sources;
    } else if (gained != 0) {
      // A change of two or more on one square cannot be a single checker's move.
      return std::nullopt;
    }
  }
  if (sources != 1 || destinations != 1) return std::nullopt;
  return move;
}

}  // namespace Mirabo::UI
