// A state line, as a server publishes it and as -start-position takes it: decoded, encoded again, and played as the
// screens and the match play it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/rules/MatchState.h"
#include "game/rules/Turn.h"

namespace {

using namespace Mirabo::Game;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "state_line: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  auto state = MatchState::Decode(line);
  if (!state) return 0;

  const std::string again = MatchState::Encode(state->Board, state->ToMove, state->Dice, state->Played);
  if (MatchState::Decode(again) != state) Fail("a decoded line does not come back the same");

  (void)state->Board.Winner();
  (void)state->Board.Outcome();
  // Plays the first legal move until none is left, as the computer would, checking each answer against the next.
  Turn turn(state->Board, state->ToMove, state->Dice);
  for (std::size_t moves = 0; !turn.IsOver(); ++moves) {
    const auto legal = turn.Legal();
    if (legal.empty()) Fail("a turn that is not over has no legal move");
    if (moves > state->Dice.size()) Fail("a turn plays more moves than it has dice");
    if (!turn.Play(legal.front())) Fail("a legal move does not play");
  }
  return 0;
}
