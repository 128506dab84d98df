// The match's life, what every copy can tell, and how a player's actions reach the authority.

#include "game/match/MatchController.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace Mirabo::Game {
namespace {

using Platform::Connection;
using Platform::Node;

Platform::Handle<MatchController> current;

}  // namespace

void MatchController::AddTemplate(Platform::Resources& resources) {
  // One recipe serves both kinds of match: the copies spawned for a network match and the local
  // one that StartLocal builds.
  resources.Add<Platform::Template>(TemplateName, [](Node& parent) -> Node& {
    return parent.AddChild(TemplateName).Add<MatchController>().GetNode();
  });
}

MatchController* MatchController::Current() { return current.Get(); }

MatchController& MatchController::StartLocal(const std::string& username) {
  // Only a local match is destroyed here. A spawned one is left standing and merely stops being
  // Current.
  if (current && current->IsLocal()) current->GetNode().Destroy();

  auto& engine = Platform::Engine::Current();
  const auto* const recipe = engine.Resources().Find<Platform::Template>(TemplateName);
  if (!recipe) throw std::logic_error("The resources have no match template.");

  current = engine.SceneRoot().Instantiate(*recipe).Get<MatchController>();
  // Neither side gets a connection, since a local match calls its own methods directly. Naming
  // Black as the bot is what lets PlayerIsToMove turn the player away during the computer's turn.
  current->Begin(username, BotName, {}, {}, Side::Black);
  return *current;
}

void MatchController::OnClientStarted() { current = this; }

void MatchController::OnClientStopped() {
  // The test keeps a copy that stops late from clearing a newer match that has already taken its
  // place.
  if (Current() == this) current = nullptr;
}

std::optional<Side> MatchController::SideOf(std::string_view username) const {
  for (const Side side : {Side::White, Side::Black}) {
    if (username == NameOf(side)) return side;
  }
  return std::nullopt;
}

std::optional<Side> MatchController::Winner() const {
  // The award is asked first, because a forfeit or a loss on time leaves no winner on the board.
  // Both sources are published values, so a client's copy gets the same answer as the authority.
  if (_awarded.Get() == Award::White) return Side::White;
  if (_awarded.Get() == Award::Black) return Side::Black;
  const auto state = TryReadState();
  return state ? state->Board.Winner() : std::nullopt;
}

void MatchController::Move(int from, int die) {
  if (IsSpawned()) {
    _moveChecker(from, die);
  } else if (PlayerIsToMove()) {
    // PlayerIsToMove also vouches that a turn exists, which Play takes for granted.
    Play({from, die});
  }
}

void MatchController::Undo() {
  if (IsSpawned()) {
    _undoMove();
  } else if (PlayerIsToMove()) {
    Rewind();
  }
}

void MatchController::Done() {
  if (IsSpawned()) {
    _finishTurn();
  } else if (PlayerIsToMove()) {
    Finish();
  }
}

void MatchController::Say(std::string_view text) {
  if (IsSpawned()) {
    _sayToServer(std::string(text));
  } else {
    // The speaker is whichever side the bot does not hold.
    Said(_bot == Side::White ? Side::Black : Side::White, text);
  }
}

void MatchController::MoveChecker(const Connection& sender, int from, int die) {
  // IsToMove compares the sender with the connection seated for the side to move, so the other
  // player's request is dropped, as is one that arrives once the match is decided.
  if (IsToMove(sender)) Play({from, die});
}

void MatchController::UndoMove(const Connection& sender) {
  if (IsToMove(sender)) Rewind();
}

void MatchController::FinishTurn(const Connection& sender) {
  if (IsToMove(sender)) Finish();
}

void MatchController::SayToServer(const Connection& sender, std::string_view text) {
  // Talking does not depend on whose turn it is. The side follows from the connection and not from
  // anything the client sends, so a player cannot speak as the other; a sender without a seat is
  // ignored.
  if (sender == ConnectionOf(Side::White)) {
    Said(Side::White, text);
  } else if (sender == ConnectionOf(Side::Black)) {
    Said(Side::Black, text);
  }
}

}  // namespace Mirabo::Game
