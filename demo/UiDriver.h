#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/TextField.h"

/// Presses, types into and reads the screens, by the names of their active nodes. Each call looks its node up afresh
/// and answers a miss plainly, so that the caller can put it in its own words. For the engine's thread only.
namespace Mirabo::UI::UiDriver {

bool IsShowing(std::string_view panelName);

/// True when something on the node itself answered the press.
bool Click(std::string_view objectName);

/// Replaces the field's text and ends the edit. False without such a field.
bool Type(std::string_view fieldName, const std::string& text);
/// Gives the field the focus, as a tap on it would. False without such a field.
bool Focus(std::string_view fieldName);
/// Nothing without such a field.
Platform::TextField* Field(std::string_view fieldName);

/// Nothing without such a label.
std::optional<std::string> Text(std::string_view objectName);

/// The user names in the container's rows.
std::vector<std::string> Labels(std::string_view containerName);
/// The same, each followed by " (online)" or " (offline)".
std::vector<std::string> Presence(std::string_view containerName);

/// How many squares are ringed.
int Lit();
/// How many dice are on the board, those that a throw still hides included.
int Dice();

}  // namespace Mirabo::UI::UiDriver
