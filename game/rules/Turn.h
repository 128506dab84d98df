#pragma once

#include <span>
#include <vector>

#include "game/rules/Board.h"

namespace Mirabo::Game {

/// One side's dice on a board that the caller owns, and that must outlive the turn.
///
/// It enforces what a whole roll demands: as many dice as possible are played, and when only one can be, the higher.
/// Nothing is cached, so the answers follow the board. The search itself allocates nothing.
class Turn {
 public:
  /// A fresh roll; doubles give four dice.
  Turn(Board& board, Game::Side side, int firstDie, int secondDie);
  /// A turn part-way through. Values that no die shows are kept, and never played.
  Turn(Board& board, Game::Side side, std::span<const int> remaining);

  Game::Side Side() const { return _side; }
  const std::vector<int>& Remaining() const { return _remaining; }

  /// Grouped by die in the order of Remaining, with points ascending in each group. The computer relies on that order.
  std::vector<Move> Legal() const;
  /// Also true when dice remain that cannot be played.
  bool IsOver() const;

  /// Moves on the caller's board and uses up the die; false, with nothing changed, when the move is not legal now.
  bool Play(Move move);

 private:
  Board* _board;
  Game::Side _side;
  std::vector<int> _remaining;
};

}  // namespace Mirabo::Game
