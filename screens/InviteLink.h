#pragma once

#include <string>
#include <string_view>

namespace Platform {
class Engine;
}

namespace Mirabo::UI {

/// Add-friend links, such as "mirabo://add/ann".
class InviteLink {
 public:
  /// The name in the last link that reached the app, until the friends page takes it.
  static inline std::string Pending;

  /// Empty when the text is not an add-friend link.
  static std::string UsernameFrom(std::string_view url);

  /// A start-up hook: takes the link that launched the app, and every later one for as long as the engine lives.
  static void Listen(Platform::Engine& engine);
};

}  // namespace Mirabo::UI
