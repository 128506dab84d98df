// The cost of Turn::Legal, over every position that the computer meets in games against itself.

#include <random>
#include <vector>

#include "bench/Allocations.h"
#include "bench/Bench.h"
#include "game/rules/Bot.h"
#include "game/rules/MatchState.h"
#include "game/rules/Turn.h"

namespace {

using namespace Mirabo::Game;

constexpr int Games = 200;
constexpr int Rounds = 20;

// Plays both sides with the same bot and records the position before each move, together with the
// dice still to play. Recording comes before the test for the turn's end, so a turn without a move
// is measured too.
void PlayAGame(std::mt19937& random, std::vector<MatchState>& positions) {
  std::uniform_int_distribution die(1, DieFaces);
  Board board = Board::Start();
  for (Side side = Side::White; !board.Winner(); side = Board::Opponent(side)) {
    Turn turn{board, side, die(random), die(random)};
    do {
      positions.push_back({board, side, turn.Remaining()});
    } while (!turn.IsOver() && turn.Play(Bot::Choose(board, side, turn.Legal())) && !turn.Remaining().empty());
  }
}

void Run() {
  // The fixed seed repeats the same dice, so runs with the same rules and bot measure the same
  // positions.
  std::mt19937 random(1);
  std::vector<MatchState> positions;
  for (int game = 0; game < Games; ++game) PlayAGame(random, positions);

  // Built before the clock starts, so that only Legal is timed and counted.
  std::vector<Turn> turns;
  turns.reserve(positions.size());
  for (MatchState& position : positions) turns.emplace_back(position.Board, position.ToMove, position.Dice);

  std::uint64_t returnedLists = 0;
  const std::uint64_t before = Bench::Allocations();
  const std::chrono::duration<double, std::nano> elapsed = Bench::Timed([&] {
    for (int round = 0; round < Rounds; ++round) {
      // A returned list that has capacity took one allocation for itself, which is subtracted
      // below. A call that allocates three times and returns such a list thus adds two to the
      // search's count.
      for (const Turn& turn : turns) returnedLists += turn.Legal().capacity() > 0 ? 1 : 0;
    }
  });
  const std::uint64_t allocations = Bench::Allocations() - before;

  Bench::Report("positions", static_cast<double>(turns.size()));
  Bench::Report("legal_ns", elapsed.count() / static_cast<double>(Rounds * turns.size()));
  Bench::Report("search_allocations", static_cast<double>(allocations - returnedLists));
}

const Bench::Benchmark Rules("rules", Run);

}  // namespace
