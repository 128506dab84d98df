#pragma once

#include <string>
#include <vector>

#include "game/rules/MatchState.h"

namespace Mirabo::Game {

/// The distinct boards that playing the dice to the end can leave, encoded and sorted: the figure by which move
/// generators are compared. A turn without a move leaves the board as it is.
std::vector<std::string> FinalBoards(const MatchState& state);

}  // namespace Mirabo::Game
