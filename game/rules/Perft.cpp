/*
 * Walks depth first through the positions that the dice can lead to, and collects the boards on
 * which no legal move is left.
 */
#include "game/rules/Perft.h"

#include <set>
#include <unordered_set>

#include "game/rules/Turn.h"

namespace Mirabo::Game {

std::vector<std::string> FinalBoards(const MatchState& state) {
  std::set<std::string> boards;
  std::unordered_set<std::string> seen;
  std::vector<MatchState> open{state};

  while (!open.empty()) {
    MatchState position = std::move(open.back());
    open.pop_back();

    const auto legal = Turn(position.Board, position.ToMove, position.Dice).Legal();
    if (legal.empty()) boards.insert(MatchState::EncodeBoard(position.Board));
    for (const Move move : legal) {
      // Play moves on the board that the turn is given, so each move gets a copy.
      Board board = position.Board;
      Turn turn(board, position.ToMove, position.Dice);
      turn.Play(move);
      // Different orders of play often meet in the same board, side and dice, which is then
      // searched once.
      if (seen.insert(MatchState::Encode(board, turn.Side(), turn.Remaining(), 0)).second) {
        open.push_back({board, turn.Side(), turn.Remaining()});
      }
    }
  }
  return {boards.begin(), boards.end()};
}

}  // namespace Mirabo::Game
