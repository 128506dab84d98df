// The authority's work: dice, moves, the clock and the result.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/match/MatchController.h"
#include "game/rules/Bot.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Game {
namespace {

int WholeSeconds(double seconds) {
  // Rounding up shows 0.2 seconds as 1, so 0 appears only when the time is gone. The clamp turns
  // negative times into 0 and keeps the cast within the range of int.
  return static_cast<int>(std::clamp<double>(std::ceil(seconds), 0, std::numeric_limits<int>::max()));
}

}  // namespace

std::optional<std::array<int, 2>> MatchController::ReadFixedDice(std::string_view text) {
  const auto entries = Platform::Split(text, ',');
  if (entries.size() != 2) return std::nullopt;
  // An entry that is no number becomes 0, which is no die face, so one test rejects both faults:
  // "3,x" gives 3 and 0, and is refused.
  const std::array dice{Platform::ParseInteger(entries[0]).value_or(0), Platform::ParseInteger(entries[1]).value_or(0)};
  return std::ranges::all_of(dice, IsDieFace) ? std::optional(dice) : std::nullopt;
}

void MatchController::Begin(const std::string& whiteUsername, const std::string& blackUsername,
                            Platform::Connection white, Platform::Connection black, std::optional<Side> bot) {
  _whiteUsername.Set(whiteUsername);
  _blackUsername.Set(blackUsername);
  Reattach(Side::White, std::move(white));
  Reattach(Side::Black, std::move(black));
  _bot = bot;

  const auto start = MatchState::Decode(StartPosition);
  // Only the board of the line is used; its side and dice are passed over. It must stand before
  // StartTurn, which rolls for it and copies it.
  _board = start ? start->Board : Board::Start();
  StartTurn(Side::White);
}

void MatchController::AwardTo(Side side) {
  if (Winner()) return;
  _awarded.Set(side == Side::White ? Award::White : Award::Black);
  // Without a turn Running is false, which stops the clock and all further moves. Code that has
  // called this must not touch _turn again.
  _turn.reset();
  _secondsLeft.Set(0);
  Decide(side);
}

void MatchController::OnFrame() {
  if (!Running()) return;
  BotSpeaks();
  // Nothing may follow a bot's move in this frame: it can win the match, and a handler of Decided
  // may then destroy this object.
  if (!PlayedForTheBot()) RunClock();
}

void MatchController::StartTurn(Side side) {
  _turn = Rolled(side);
  // The copy and the dice are taken before any move, as Rewind rebuilds the turn from them.
  _dealt = _board;
  _rolled = _turn->Remaining();
  _played.clear();

  _deadline = Time().Now() + TurnSeconds;
  _secondsLeft.Set(WholeSeconds(TurnSeconds));
  _botPlaysAt = Time().Now() + BotWatchesTheRoll;
  for (Seat& seat : _seats) seat.Said = 0;
  Publish();
}

Turn MatchController::Rolled(Side side) {
  const auto fixed = ReadFixedDice(FixedDice);
  const auto [first, second] = fixed ? *fixed : std::array{Roll(), Roll()};
  return {_board, side, first, second};
}

int MatchController::Roll() { return GetEngine().Random().Integer(1, DieFaces); }

void MatchController::Play(Game::Move move) {
  // A move that the turn refuses is neither recorded nor published, and does not clear the side's
  // timeouts.
  if (!_turn->Play(move)) return;
  _played.push_back(move);
  SeatOf(_turn->Side()).Timeouts = 0;
  Publish();
  // Comes last, after the final board is published, because the handler may destroy the match.
  if (const auto winner = _board.Winner()) Decide(*winner);
}

void MatchController::Rewind() {
  if (_played.empty()) return;
  _played.pop_back();
  // After moves A, B and C, a take-back restores the dealt board and plays A and B again. The
  // board is reset before the new Turn is made on it. The replay calls the turn directly, so
  // nothing is recorded twice or published halfway.
  _board = _dealt;
  _turn = Turn(_board, _turn->Side(), _rolled);
  for (const Game::Move move : _played) _turn->Play(move);
  Publish();
}

void MatchController::Finish() {
  // Ignored while the turn still has a move to play.
  if (_turn->IsOver()) StartTurn(Board::Opponent(_turn->Side()));
}

void MatchController::Publish() {
  _state.Set(MatchState::Encode(_board, _turn->Side(), _turn->Remaining(), static_cast<int>(_played.size())));
}

void MatchController::RunClock() {
  // (now + 60) - now can round to a hair above 60, which would show as 61.
  const double left = std::min(_deadline - Time().Now(), TurnSeconds);
  _secondsLeft.Set(WholeSeconds(left));
  if (left > 0) return;

  const Side side = _turn->Side();
  // A turn with no move left to play is simply passed on and not counted. With a limit of 3, the
  // third counted timeout awards the match, unless a move by that side has set the count back to
  // 0.
  if (!_turn->IsOver() && ++SeatOf(side).Timeouts >= TimeoutsLost) {
    AwardTo(Board::Opponent(side));
  } else {
    StartTurn(Board::Opponent(side));
  }
}

bool MatchController::PlayedForTheBot() {
  // Without a bot the optional is empty and equals no side, so this returns false and the clock
  // runs.
  if (_turn->Side() != _bot || Time().Now() < _botPlaysAt) return false;
  if (_turn->IsOver()) {
    Finish();
  } else {
    // Set before the move, since Play may end the match and the object with it.
    _botPlaysAt = Time().Now() + BotThinksFor;
    Play(Bot::Choose(_board, *_bot, _turn->Legal()));
  }
  return true;
}

void MatchController::Decide(Side winner) {
  // The flag is set before the event is raised, so a handler that calls back in cannot raise it
  // again.
  if (!std::exchange(_decided, true)) Decided.Raise(winner);
}

}  // namespace Mirabo::Game
