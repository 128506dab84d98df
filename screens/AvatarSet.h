#pragma once

#include <array>
#include <string>

namespace Mirabo::UI {

/// The avatars' pictures, by avatar number.
class AvatarSet {
 public:
  static constexpr int Count = 12;

  /// A number out of range counts as 0. Empty while the current engine's resources lack the picture.
  static const std::string& Of(int avatarId);

 private:
  static inline std::array<std::string, Count> Sprites;
};

}  // namespace Mirabo::UI
