/*
 * Runs the frame around a match: it starts or announces the game, then polls the current match
 * every frame and derives the status, clock, chat and outcome from it. Little is remembered
 * between frames beyond which match was last seen, which one a rematch was asked after, and when
 * the game was decided. A change of match resets that memory. A server message calling the match
 * off is stored and takes precedence over the result.
 */
#include "screens/GameScreen.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/rules/Turn.h"
#include "online/Messages.h"
#include "platform/engine/Engine.h"
#include "screens/Easing.h"
#include "screens/GameInvites.h"
#include "screens/Scenes.h"
#include "screens/Session.h"

namespace Mirabo::UI {

using Game::MatchController;
using Platform::NetworkManager;

namespace {

// Empty when there is no match, it is won or its state cannot be read. Otherwise 65 seconds gives
// "1:05", and a negative count shows as "0:00".
std::string ClockText(const MatchController* match) {
  if (!match || match->Winner() || !match->TryReadState()) return {};
  const int seconds = std::max(match->SecondsLeft(), 0);
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

}  // namespace

void GameScreen::OnStart() {
  const bool signedIn = Net::ClientSession::Profile() != nullptr;
  _parts.Title->SetText(signedIn ? MyName() + "  VS  " + GameInvites::Opponent : "");
  auto* const client = NetworkManager::MainClient();
  if (!signedIn || !client) return Leave();

  _parts.Status->SetText(Waiting);
  _parts.Rematch->SetActive(false);
  _parts.Over->SetActive(false);
  if (GameInvites::VsBot) {
    MatchController::StartLocal(MyName());
    return;
  }

  // Subscribed before the player is reported ready, so an immediate refusal is heard. An empty
  // message is replaced, since the game-over window shows this text as its note.
  Keep(client->Subscribe<Net::MatchOffBroadcast>([this](const auto& off) {
    _off = off.Message.value_or("");
    if (_off->empty()) _off = Gone;
  }));
  client->Send(Net::ReadyForMatchBroadcast{});
}

void GameScreen::Leave() {
  const auto* match = MatchController::Current();
  auto* const client = NetworkManager::MainClient();
  // Only a local match goes unreported. With no match yet the server is still told, as the player
  // may be leaving while waiting for the board.
  if (!(match && match->IsLocal()) && client && client->IsStarted()) client->Send(Net::LeaveMatchBroadcast{});
  GetEngine().LoadScene(Scenes::Menu);
}

void GameScreen::Rematch() {
  auto* const match = MatchController::Current();
  auto* const client = NetworkManager::MainClient();
  if (!match || !match->Winner() || !match->BothHere() || !client) return;

  // Keeps the finished match, not a flag: the request lapses by itself once ShowOutcome sees a
  // different match.
  _asked = match;
  _parts.Rematch->SetActive(false);
  if (match->IsLocal()) {
    MatchController::StartLocal(MyName());
  } else {
    client->Send(Net::RematchBroadcast{});
  }
}

void GameScreen::OnFrame() {
  auto* const match = MatchController::Current();
  _parts.Status->SetText(StatusLine(match));
  _parts.Clock->SetText(ClockText(match));
  // Must follow the status update, because the pulse is chosen by comparing the label's text with
  // YourTurn.
  PulseStatus();
  UpdateChat(match);
  ShowOutcome(match);
}

std::string GameScreen::StatusLine(const Match* match) const {
  auto state = match ? match->TryReadState() : std::nullopt;
  if (!state) return Waiting;
  if (const auto winner = match->Winner()) {
    const std::string wins = match->NameOf(*winner) + " wins";
    return _asked.Get() == match ? wins + " - " + Asked : wins;
  }

  const std::string name = match->NameOf(state->ToMove);
  // Empty dice do not count as having no moves, so the line then stays with whose turn it is.
  const bool noMoves = !state->Dice.empty() && Game::Turn(state->Board, state->ToMove, state->Dice).IsOver();
  if (name == MyName()) return noMoves ? NoMovesMine : YourTurn;
  return name + (noMoves ? NoMovesTheirs : " to move");
}

void GameScreen::PulseStatus() {
  const bool urgent = _parts.Status->Text() == YourTurn;
  _parts.Status->SetTint(urgent ? _parts.Mine : _parts.Theirs);
  _parts.Status->GetNode().SetScale(urgent ? Pulse(Time().Now(), 4, 0.04) : Vec2{1, 1});
}

void GameScreen::ShowOutcome(Match* match) {
  if (match != _watched.Get()) {
    _watched = match;
    _asked = nullptr;
    _decidedAt.reset();
    _parts.Over->SetActive(false);
  }

  if (!_off && !(match && match->Winner())) {
    _decidedAt.reset();
    _parts.Over->SetActive(false);
    _parts.Rematch->SetActive(false);
    return;
  }

  // Set on the first decided frame only, so the delay runs from there: decided at 10.0, the window
  // opens at 12.5.
  if (!_decidedAt) _decidedAt = Time().Now();
  const bool gone = !match || !match->BothHere();
  // A player who has left cannot agree to a rematch, so the request is dropped and the note can
  // say they have gone.
  if (gone) _asked = nullptr;
  if (Time().Now() - *_decidedAt >= OverDelay) ShowGameOver(match, gone);
}

void GameScreen::ShowGameOver(const Match* match, bool gone) {
  _parts.Over->SetActive(true);
  _parts.Rematch->SetActive(!gone && !_asked);
  // Tested first because the match may be null here. Without a call-off, ShowOutcome gets this far
  // only with a match that has a winner.
  if (_off) {
    _parts.OverTitle->SetText("Game over");
    _parts.OverNote->SetText(*_off);
  } else {
    _parts.OverTitle->SetText(match->Winner() == match->SideOf(MyName()) ? "You win" : "You lose");
    _parts.OverNote->SetText(_asked ? Asked : gone ? Gone : "");
  }
}

}  // namespace Mirabo::UI
