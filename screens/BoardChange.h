#pragma once

#include <cstdint>
#include <optional>

#include "game/rules/Board.h"

// The server sends positions, not moves; what to animate is worked out from two positions in a row.
namespace Mirabo::UI {

/// One checker's way between two squares: points, Board::Bar or Board::Off.
struct CheckerMove {
  int From = 0;
  int To = 0;
  Game::Side Side{};

  bool operator==(const CheckerMove&) const = default;
};

/// The side's checkers on a point, the bar or its tray.
std::int64_t CheckersOn(const Game::Board& board, Game::Side side, int square);

/// Nothing unless the side's checkers differ by exactly one, gone from one square and come to another.
std::optional<CheckerMove> SingleMove(const Game::Board& before, const Game::Board& after, Game::Side side);

}  // namespace Mirabo::UI
