/*
 * Takes a scripted run into and out of games: invites, games against the bot, leaving, rematches
 * and the win-loss record. Invite steps work on the friends page or the invite card, and later
 * steps follow the scene, the game's status text and the winner held by the current match. Waits
 * that depend on another player use `WaitForTheOtherPhone` or `OtherPhoneSeconds`. A rematch is
 * split into asking and waiting for the next game, so that a script can run the halves apart or
 * together through `Rematch`.
 */
#include <fmt/core.h>

#include "demo/DemoPilot.h"
#include "demo/Readers.h"
#include "demo/UiDriver.h"
#include "game/match/MatchController.h"
#include "platform/runtime/Text.h"
#include "screens/ProfileView.h"

namespace Mirabo::UI {

using namespace Readers;
using Platform::Routine;

namespace {

std::string Invited() { return Shown("InviteText"); }

// Needs both the card on screen and the name in its text. No card at all is therefore as good as
// another player's invite to `NoInvite`.
bool IsInvitedBy(std::string_view username) {
  return UiDriver::IsShowing("InvitePrompt") && Contains(Invited(), username);
}

// Gathers the match, the window and the board's text into one sentence for a failure message. The
// winner part stays empty while the match has none.
std::string DescribeTheEnd() {
  std::string held = "this screen is holding no match at all";
  if (const auto* match = Game::MatchController::Current()) {
    const auto winner = match->Winner();
    held = fmt::format("both still here: {}, winner: {}", match->BothHere() ? "True" : "False",
                       winner ? SideName(*winner) : "");
  }
  return fmt::format("{}, the game over window is {}, and the board says '{}'", held,
                     UiDriver::IsShowing("GameOver") ? "up" : "not up", Status());
}

}  // namespace

// Callers make sure of the menu first, because this starts by pressing a tab. The texts are taken
// by value, as they are still needed after the waits.
Routine DemoPilot::PressWhenOffered(std::string button, std::string what, std::string neverOffered) {
  co_await Tab("FriendsTab");
  co_await WaitFor(Showing(button), neverOffered);
  if (_gaveUp) co_return;
  co_await Pause(1);
  Press(button, what);
}

Routine DemoPilot::InviteToPlay(Arguments step) {
  const std::string& username = step.First;
  co_await WaitFor(OnTheMenu, "there was no menu to invite from");
  if (_gaveUp) co_return;
  co_await PressWhenOffered("Play:" + username, "inviting " + username + " to play",
                            username + " never appeared on the friend list to invite");
}

Routine DemoPilot::TakeBackInvite(Arguments step) {
  const std::string& username = step.First;
  co_await WaitFor(OnTheMenu, "there was no menu to cancel an invite on");
  if (_gaveUp) co_return;
  co_await PressWhenOffered("Uninvite:" + username, "cancelling the invite to " + username,
                            "the row for " + username + " never offered Cancel Invite");
}

Routine DemoPilot::WaitForInvite(Arguments step) {
  co_await WaitForTheOtherPhone(
      [&] { return IsInvitedBy(step.First); },
      [&] { return fmt::format("the invite card never said '{}' - it said '{}'", step.First, Invited()); });
}

Routine DemoPilot::NoInvite(Arguments step) {
  // An invite needs time to arrive. Without this pause the check below would pass at once, before
  // an unwanted card had any chance to appear.
  co_await Pause(2);
  co_await WaitFor([&] { return !IsInvitedBy(step.First); }, "the invite card still said '" + step.First + "'");
}

Routine DemoPilot::AnswerInvite(std::string button) {
  co_await WaitFor(OnTheMenu, "there was no menu to be invited on");
  if (_gaveUp) co_return;
  co_await WaitFor(Showing("InvitePrompt"), "no invite ever arrived");
  if (_gaveUp) co_return;
  co_await Pause(1);
  Press(button, "answering the invite with " + button);
}

Routine DemoPilot::AcceptInvite(Arguments) { return AnswerInvite("Accept"); }
Routine DemoPilot::DeclineInvite(Arguments) { return AnswerInvite("Decline"); }

Routine DemoPilot::PlayAlone(Arguments step) {
  co_await WaitFor(OnTheMenu, "there was no menu to start a game from");
  if (_gaveUp) co_return;
  co_await Tab("GamesTab");
  Press("PlayBot", "starting a game alone");
  co_await WaitForGame(step);
}

// Waits for the game scene only. The board may still be on its way, which is what `WaitForBoard`
// is for.
Routine DemoPilot::WaitForGame(Arguments) { return WaitFor(InAGame, "the game never started"); }

Routine DemoPilot::WaitForNotice(Arguments step) {
  co_await WaitForTheOtherPhone([&] { return Contains(Shown("GameStatus"), step.First); },
                                [&] {
                                  // Reads the label directly, and not through `Shown`, so that the
                                  // message can tell a missing label from an empty one.
                                  return fmt::format("the game line never said '{}' - it said '{}'", step.First,
                                                     UiDriver::Text("GameStatus").value_or("nothing at all"));
                                });
}

Routine DemoPilot::LeaveGame(Arguments) {
  co_await WaitFor(BoardArrived, "no board ever arrived to leave");
  if (_gaveUp) co_return;
  Press("Leave", "leaving the game");
  // The question is not put in every case, so it is confirmed only when it is up. It is looked for
  // once, straight after the press.
  if (UiDriver::IsShowing("ConfirmLeave")) Press("LeaveNow", "confirming");
  co_await WaitFor(OnTheMenu, "the menu never came back");
}

Routine DemoPilot::WaitForTheEnd(Arguments) { return WaitForTheOtherPhone(GameOver, "the game never ended"); }

Routine DemoPilot::AskRematch(Arguments) {
  // The match can have a winner before the window offers its button, so the two are waited for one
  // after the other, the button for at most 10 seconds.
  co_await WaitForTheOtherPhone(GameOver, "there was no finished game to play again");
  if (_gaveUp) co_return;
  co_await WaitOrGiveUp(10, Showing("Rematch"),
                        [] { return "there was no Play again to press - " + DescribeTheEnd(); });
  if (!_gaveUp) Press("Rematch", "asking for another game");
}

Routine DemoPilot::WaitForTheNextGame(Arguments) {
  // `GameOver` is also false when there is no match, so a board with a real status text is asked
  // for as well.
  co_await WaitUpTo(OtherPhoneSeconds, [] { return !GameOver() && BoardArrived(); });
  if (GameOver()) GiveUp("the next game never started");
}

Routine DemoPilot::Rematch(Arguments step) {
  co_await AskRematch(step);
  if (_gaveUp) co_return;
  // A local rematch begins inside the press; the screens catch up with it in the next frame.
  co_await Platform::NextFrame();
  co_await WaitForTheNextGame(step);
}

// Waits for the window first, because a missing button proves nothing until the window is up.
Routine DemoPilot::NoRematch(Arguments) {
  co_await WaitFor(Showing("GameOver"), "the game never said it was over");
  if (!_gaveUp && UiDriver::IsShowing("Rematch")) GiveUp("another game was offered against a player who had left");
}

Routine DemoPilot::WaitForRecord(Arguments step) {
  // "3-1" splits into 3 wins and 1 loss, which are worded separately and joined with " / ". The
  // `Record` label must equal that text in full. "3" or "3-1-0" is refused before any waiting, and
  // a part that is no number counts as 0.
  const auto counts = Platform::Split(step.First, '-');
  if (counts.size() != 2) co_return GiveUp("a record is written wins-losses, not '" + step.First + "'");
  const std::string wanted = ProfileView::Many(Platform::ParseInteger(counts[0]).value_or(0), "win", "wins") + " / " +
                             ProfileView::Many(Platform::ParseInteger(counts[1]).value_or(0), "loss", "losses");

  co_await WaitFor(OnTheMenu, "there was no menu to read a profile on");
  if (_gaveUp) co_return;
  co_await WaitFor([&] { return Shown("Record") == wanted; },
                   fmt::format("the profile says '{}', not '{}'", Shown("Record"), wanted));
}

}  // namespace Mirabo::UI
