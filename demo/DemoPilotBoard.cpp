/*
 * Plays the board half of a scripted run: moving checkers, ending turns, taking moves back,
 * chatting, and checking what the board shows. Moves are judged by the match's state line: a step
 * keeps `Position()` from before its press, and `WaitForChange` waits for it to differ. `PlayGame`
 * repeats `PlayTurn` until there is a winner, while `UndoMove` depends on the `_beforeMove` that
 * an earlier `PlayOne` left behind. The chat steps act once and then give the overlay a frame to
 * follow.
 */
#include <fmt/core.h>

#include <algorithm>

#include "demo/DemoPilot.h"
#include "demo/Readers.h"
#include "demo/UiDriver.h"
#include "game/match/MatchController.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Text.h"
#include "screens/BoardView.h"
#include "screens/GameScreen.h"

namespace Mirabo::UI {

using namespace Readers;
using Game::Board;
using Game::MatchState;
using Game::Side;
using Platform::Routine;

namespace {

// This and the next are upper limits and not fixed delays: the wait ends as soon as its condition
// holds. Running out is no failure by itself, and the caller carries on or checks the position.
constexpr double ThrowSeconds = 3;
constexpr double AnswerSeconds = 5;
/// How long a whole game waits for the other side's turn before its next turn waits on its own.
constexpr double OtherTurnSeconds = 30;
constexpr double ChatShare = 0.4;

// Without a board there is nothing to wait for, so this says true. Callers must therefore test
// `BoardView::Current()` again before using it.
bool DiceSettled() { return !BoardView::Current() || !BoardView::Current()->Rolling(); }

// Gives the name of the control to click: "Point7" for square 7, or "CounterWhite" on the bar when
// the player is White. The bar case reads the board view, so one must exist.
std::string Named(int square) {
  if (square == Board::Bar) return "Counter" + SideName(BoardView::Current()->Mine().value_or(Side::White));
  return "Point" + std::to_string(square);
}

// Goes through the squares in order from the bar and stops at the first one that can be played and
// also takes the click. A click that fails moves on to the next square. A board must be present,
// which `PlayTurn` and `PlayOne` check before they get here.
bool PlayOneMove() {
  for (int square = Board::Bar; square < Board::Points; ++square) {
    if (BoardView::Current()->CanPlay(square) && UiDriver::Click(Named(square))) return true;
  }
  return false;
}

/// `wanted` is a side's letter and a count, as in "W3"; any letter but "B" stands for White.
bool Barred(std::string_view wanted) {
  if (wanted.empty()) return false;
  // Skips the letter by its length in bytes and reads the rest, so "B2" gives the count 2 for
  // Black.
  const auto count = Platform::ParseInteger(wanted.substr(Platform::FirstCharacter(wanted).Bytes));
  const auto state = MatchState::Decode(Position());
  // A count that is no number, or a position that cannot be decoded, gives false, so `WaitForBar`
  // goes on waiting.
  return count && state && state->Board.BarOf(wanted.front() == 'B' ? Side::Black : Side::White) == *count;
}

/// A state line without its count of moves played.
std::string Placing(const std::string& line) {
  // "a|b|12" becomes "a|b". A line without a bar gives an empty string, which `UndoMove` takes to
  // mean that there is nothing to undo.
  const auto last = line.rfind('|');
  return last == std::string::npos ? "" : line.substr(0, last);
}

bool Heard(std::string_view text) { return Contains(Shown("ChatLog"), text); }

}  // namespace

Routine DemoPilot::WaitForBoard(Arguments) { return WaitFor(BoardArrived, "no board ever arrived"); }

Routine DemoPilot::WaitForStatus(Arguments step) {
  // The failure text is passed as a function so that it can quote what the board says when the
  // wait fails, and not what it said at the start.
  co_await WaitFor([&] { return Contains(Status(), step.First); },
                   [&] {
                     return fmt::format("the board never said '{}' - it said '{}', position {}", step.First, Status(),
                                        Position());
                   });
}

Routine DemoPilot::WaitForBar(Arguments step) {
  co_await WaitFor([&] { return Barred(step.First); },
                   fmt::format("the bar never read '{}', position {}", step.First, Position()));
}

Routine DemoPilot::WaitForLit(Arguments) {
  return WaitFor([] { return UiDriver::Lit() > 0; }, "no checker was ever ringed as one that could move");
}

// Counts over the whole scene, so a scene without board squares passes as well.
Routine DemoPilot::NoLit(Arguments) {
  return WaitFor(
      [] { return UiDriver::Lit() == 0; },
      [] { return fmt::format("checkers stayed ringed when nothing could move - {} of them", UiDriver::Lit()); });
}

Routine DemoPilot::CountDice(Arguments step) {
  const int wanted = Platform::ParseInteger(step.First).value_or(2);
  // Both functions copy `wanted`, because this method returns the routine at once and its locals
  // are gone by the time the wait runs.
  return WaitFor([=] { return UiDriver::Dice() == wanted; },
                 [=] { return fmt::format("the board was showing {} dice, not {}", UiDriver::Dice(), wanted); });
}

// Any current match at all counts as a board here. The watch lasts 15 seconds when the script
// gives no number.
Routine DemoPilot::NoBoard(Arguments step) {
  return Forbid(Platform::ParseReal(step.First).value_or(15), Game::MatchController::Current,
                "a board reached a player who is not in the game");
}

// Returns both when the position has changed and when time has run out. A caller that needs to
// know which one compares the position again, as `PlayOne` and `DoneTurn` do.
Routine DemoPilot::WaitForChange(std::string before) {
  // A local match changes inside the press, but the board view only shows it in the next frame.
  co_await Platform::NextFrame();
  co_await WaitUpTo(AnswerSeconds, [&] { return Position() != before; });
}

bool DemoPilot::MoveOrGiveUp() {
  const bool moved = PlayOneMove();
  if (!moved) GiveUp("no checker on the board could be moved, position " + Position());
  return moved;
}

// Moves one checker each time round the loop, until the board lets the turn be finished. The loop
// also ends when the turn passes by itself or the board goes away, since `MyTurn` is false without
// a board.
Routine DemoPilot::PlayTurn(Arguments) {
  co_await WaitFor(MyTurn, "the turn never came round");
  if (_gaveUp) co_return;
  while (MyTurn()) {
    co_await WaitUpTo(ThrowSeconds, DiceSettled);
    // The game scene may have closed during the wait for the dice, and the code below uses the
    // board directly.
    if (!BoardView::Current()) co_return;

    const std::string before = Position();
    // Finishing is tested before moving. The other way round, a turn with no playable checker left
    // would count as a failure in `MoveOrGiveUp` and not as a turn to end.
    if (BoardView::Current()->CanFinish()) {
      Press("Done", "ending the turn");
      co_await WaitForChange(before);
      co_return;
    }
    if (!MoveOrGiveUp()) co_return;
    // If nothing has changed when this returns, the loop just tries again for as long as the turn
    // lasts.
    co_await WaitForChange(before);
    co_await Pause(0.5);
  }
}

Routine DemoPilot::PlayOne(Arguments) {
  co_await WaitFor(MyTurn, "the turn never came round");
  if (_gaveUp) co_return;
  co_await WaitUpTo(ThrowSeconds, DiceSettled);
  if (!BoardView::Current()) co_return;

  // Kept in a member because `UndoMove`, a later step, needs it. `PlayTurn` keeps its own copy in
  // a local, so its moves do not set what undo compares with.
  _beforeMove = Position();
  if (!MoveOrGiveUp()) co_return;
  co_await WaitForChange(_beforeMove);
  if (Position() == _beforeMove) GiveUp("the move was never taken, position " + Position());
}

Routine DemoPilot::UndoMove(Arguments) {
  // The count of moves played is left out, so the undo is judged by the rest of the line alone.
  const std::string wanted = Placing(_beforeMove);
  if (wanted.empty()) co_return GiveUp("undo was asked for before anything had been played");
  Press("Undo", "taking the move back");
  co_await Platform::NextFrame();
  co_await WaitOrGiveUp(
      AnswerSeconds, [&] { return Placing(Position()) == wanted; },
      [&] { return fmt::format("the board did not come back: wanted {}, got {}", wanted, Position()); });
}

Routine DemoPilot::DoneTurn(Arguments) {
  const std::string before = Position();
  Press("Done", "ending the turn");
  co_await WaitForChange(before);
  if (Position() == before) GiveUp("the turn never ended, position " + Position());
}

Routine DemoPilot::PutOnTop(Arguments step) {
  const auto die = Platform::ParseInteger(step.First);
  const auto state = MatchState::Decode(Position());
  if (!die || !state) co_return GiveUp("there was no die " + step.First + " to put on top");

  // Looks the board up at every check, so the wait below copes with a board that closes in the
  // meantime.
  const auto onTop = [&] { return BoardView::Current() && BoardView::Current()->TopDie() == *die; };
  // With the wanted die already on top, a press is not needed and the step is done.
  if (onTop()) co_return;
  const auto found = std::ranges::find(state->Dice, *die);
  if (found == state->Dice.end()) co_return GiveUp(fmt::format("no die in {} was showing a {}", Position(), *die));

  // The die's place in the state gives the control's name: with dice 3 and 5, asking for 5 finds
  // place 1 and presses "Die1". Of two equal dice the first is taken.
  Press(fmt::format("Die{}", found - state->Dice.begin()), fmt::format("putting the {} on top", *die));
  co_await WaitOrGiveUp(1, onTop, [&] { return fmt::format("the {} would not go on top", *die); });
}

Routine DemoPilot::PlayGame(Arguments step) {
  while (!GameOver() && !_gaveUp) {
    co_await PlayTurn(step);
    // The game scene has closed under the turn: there is no game left to play.
    if (!BoardView::Current()) co_return;
    // When this runs out, the loop goes back into `PlayTurn`, whose own wait for the turn then
    // reports the failure.
    co_await WaitUpTo(OtherTurnSeconds, [] { return GameOver() || MyTurn(); });
  }
}

Routine DemoPilot::SayIt(Arguments step) {
  co_await WaitForBoard(step);
  if (_gaveUp) co_return;
  std::string text = step.First;
  // Script words carry underscores where the message has spaces: "good_luck" is sent as "good
  // luck".
  std::ranges::replace(text, '_', ' ');
  co_await Enter("ChatBox", text, "typing '" + text + "'");
  co_await Pause(ChatShare);
  Press("Send", "sending it");
}

Routine DemoPilot::WaitForSaid(Arguments step) {
  co_await WaitFor([&] { return Heard(step.First); },
                   [&] {
                     return fmt::format("nothing on the board ever said '{}' - the lines are '{}'", step.First,
                                        Shown("ChatLog"));
                   });
}

// Watches for the number of seconds in the second argument, or 10 without one.
Routine DemoPilot::NoneSaid(Arguments step) {
  co_await Forbid(
      Platform::ParseReal(step.Second).value_or(10), [&] { return Heard(step.First); },
      "'" + step.First + "' reached a player it was not said to");
}

Routine DemoPilot::WaitForChat(Arguments) {
  return WaitFor(Showing("ChatOverlay"), "the chat never opened over the board");
}

Routine DemoPilot::NoChat(Arguments) {
  return WaitFor(std::not_fn(Showing("ChatOverlay")), "the chat never went away");
}

/// The chat opens and closes in the frame after a tap, also with the pauses off.
Routine DemoPilot::LetTheChatFollow() {
  co_await Platform::NextFrame();
  co_await Pause(ChatShare);
}

Routine DemoPilot::TapChat(Arguments) {
  Step("tapping the send box", [] { return UiDriver::Focus("ChatBox"); });
  co_await LetTheChatFollow();
}

Routine DemoPilot::TapAway(Arguments) {
  Press("ChatScrim", "tapping away from the chat");
  co_await LetTheChatFollow();
}

Routine DemoPilot::TapBand(Arguments) {
  Press("ChatHole", "tapping the empty band under the board");
  co_await LetTheChatFollow();
}

Routine DemoPilot::CloseChat(Arguments) {
  // There is no control to press for this, so the game screen is called directly. The step counts
  // as done whenever a game screen exists, whether or not the chat was open.
  Step("pressing back", [this] {
    auto* screen = GetEngine().FindComponent<GameScreen>();
    if (screen) screen->CloseChat();
    return screen != nullptr;
  });
  co_await LetTheChatFollow();
}

}  // namespace Mirabo::UI
