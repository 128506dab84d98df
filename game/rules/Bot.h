#pragma once

#include <span>

#include "game/rules/Board.h"

namespace Mirabo::Game::Bot {

/// The computer's choice of one checker move, by a fixed score and without look-ahead. A tie goes to the earlier move.
/// `legal` is the turn's list, and must not be empty.
Move Choose(const Board& board, Side side, std::span<const Move> legal);

}  // namespace Mirabo::Game::Bot
