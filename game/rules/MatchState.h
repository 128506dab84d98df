#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/Board.h"

namespace Mirabo::Game {

/// A match's position as its players see it. It travels as one line of text, "points|bar|off|side|dice|played":
///
///     2,0,0,0,0,-5,0,-3,0,0,0,5,-5,0,0,0,3,0,5,0,0,0,0,-2|0,0|0,0|W|3,1|0
struct MatchState {
  Game::Board Board = Game::Board::Empty();
  Side ToMove = Side::White;
  /// Those still to play.
  std::vector<int> Dice;
  /// Moves made so far in this turn.
  int Played = 0;

  static std::string Encode(const Game::Board& board, Side toMove, std::span<const int> dice, int played);
  /// The first three fields alone.
  static std::string EncodeBoard(const Game::Board& board);

  /// Nothing for a malformed line; the last field may be left out. It checks form, not sense: every number may be any
  /// 32-bit value, and the dice any number of them.
  static std::optional<MatchState> Decode(std::string_view line);

  bool operator==(const MatchState&) const = default;
};

}  // namespace Mirabo::Game
