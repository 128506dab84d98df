#pragma once

#include <string>
#include <string_view>

#include "game/rules/Board.h"

/// What the autopilot can tell about the app at this moment. None of these changes anything.
namespace Mirabo::UI::Readers {

/// The label's text, empty without such a label.
std::string Shown(std::string_view label);
bool Contains(std::string_view text, std::string_view part);
std::string SideName(Game::Side side);

bool OnTheMenu();
bool InAGame();

/// The friend list with each friend's presence, joined by commas.
std::string Friends();
/// The label holds a refusal, not just the note that a change is on its way.
bool Complained(std::string_view label);

std::string Status();
bool BoardArrived();
bool GameOver();
bool MyTurn();
/// The state line, empty without a match.
std::string Position();
std::string Opponent();

}  // namespace Mirabo::UI::Readers
