/*
 * Finds an avatar's picture by number and remembers it for later calls.
 */
#include "screens/AvatarSet.h"

#include <fmt/core.h>

#include "platform/engine/Engine.h"

namespace Mirabo::UI {

const std::string& AvatarSet::Of(int avatarId) {
  if (avatarId < 0 || avatarId >= Count) avatarId = 0;
  std::string& sprite = Sprites[avatarId];
  // A miss leaves the entry empty, so the next call looks again.
  if (sprite.empty()) {
    const auto path = fmt::format("Avatars/avatar-{:02}", avatarId + 1);
    if (const auto* found = Platform::Engine::Current().Resources().Find<std::string>(path)) sprite = *found;
  }
  return sprite;
}

}  // namespace Mirabo::UI
