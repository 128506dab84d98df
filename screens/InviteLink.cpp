/*
 * Cuts a link down to the username in its last path segment and keeps that, or an empty string, as
 * the pending name.
 */
#include "screens/InviteLink.h"

#include "platform/engine/Engine.h"

namespace Mirabo::UI {

std::string InviteLink::UsernameFrom(std::string_view url) {
  constexpr std::string_view Verb = "add";
  url = url.substr(0, url.find('?'));
  while (url.ends_with('/')) url.remove_suffix(1);

  const auto slash = url.rfind('/');
  if (slash == std::string_view::npos || url.find(Verb) == std::string_view::npos) return {};
  const auto name = url.substr(slash + 1);
  return name == Verb ? std::string() : std::string(name);
}

void InviteLink::Listen(Platform::Engine& engine) {
  Pending = UsernameFrom(engine.Settings().LaunchLink);
  engine.LinkOpened.Subscribe([](const std::string& url) { Pending = UsernameFrom(url); }).Detach();
}

}  // namespace Mirabo::UI
