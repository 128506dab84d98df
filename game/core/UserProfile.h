#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Text.h"

namespace Mirabo::Core {

/// A player as the phone knows them: the account's name, avatar and record. A plain value.
struct UserProfile {
  static constexpr std::string_view GuestPrefix = "user";

  /// The server's name for the account; empty in an offline profile.
  std::string UserId;
  std::string Username;
  /// 0 to 11.
  int AvatarId = 0;
  int Wins = 0;
  int Losses = 0;

  /// Whether the name has the form that the server gives to guests: the prefix, then a number in four characters.
  bool IsGuest() const {
    return Username.size() == GuestPrefix.size() + 4 && Username.starts_with(GuestPrefix) &&
           Platform::ParseInteger(std::string_view(Username).substr(GuestPrefix.size()));
  }

  bool operator==(const UserProfile&) const = default;
};

}  // namespace Mirabo::Core
