/*
 * Answers questions about the app from two sources: the text of labels on screen, and the current
 * match or board view. Everything is looked up again at each call and nothing is kept, so the
 * functions can be handed to a wait as its condition. A missing label, match or board gives empty
 * text or false and is not an error.
 */
#include "demo/Readers.h"

#include <fmt/format.h>

#include "demo/UiDriver.h"
#include "game/match/MatchController.h"
#include "online/ClientSession.h"
#include "platform/engine/Engine.h"
#include "screens/BoardView.h"
#include "screens/GameScreen.h"
#include "screens/Scenes.h"

namespace Mirabo::UI::Readers {

using Game::MatchController;

std::string Shown(std::string_view label) { return UiDriver::Text(label).value_or(""); }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
std::string SideName(Game::Side side) { return side == Game::Side::Black ? "Black" : "White"; }

bool OnTheMenu() { return Platform::Engine::Current().SceneName() == Scenes::Menu; }
bool InAGame() { return Platform::Engine::Current().SceneName() == Scenes::Game; }

std::string Friends() { return fmt::format("{}", fmt::join(UiDriver::Presence("Friends"), ", ")); }

// The saving note is matched word for word, so any other wording of it would be taken for a
// refusal.
bool Complained(std::string_view label) {
  const std::string text = Shown(label);
  return !text.empty() && text != "Saving...";
}

std::string Status() { return Shown("Status"); }

// The status line is there before the board is, so its waiting text does not count.
bool BoardArrived() {
  const std::string status = Status();
  return !status.empty() && status != GameScreen::Waiting;
}

// False also when there is no match, so it does not prove that a game is still going on.
bool GameOver() { return MatchController::Current() && MatchController::Current()->Winner(); }
bool MyTurn() { return BoardView::Current() && BoardView::Current()->MyTurn(); }
std::string Position() { return MatchController::Current() ? MatchController::Current()->State() : ""; }

std::string Opponent() {
  const MatchController* match = MatchController::Current();
  if (!match) return "in the game scene, but no board arrived";
  const auto* profile = Net::ClientSession::Profile();
  // The player's own name decides which side is the other one: when ann plays White against bob,
  // her phone says "in a game with bob".
  const bool white = match->WhiteUsername() == (profile ? profile->Username : "");
  return "in a game with " + (white ? match->BlackUsername() : match->WhiteUsername());
}

}  // namespace Mirabo::UI::Readers
