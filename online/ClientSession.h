#pragma once

#include <optional>
#include <string>

#include "game/core/UserProfile.h"
#include "online/Messages.h"

namespace Mirabo::Net {

/// Who is playing in this run of the app. It outlives scenes. Main thread only.
class ClientSession {
 public:
  ClientSession() = delete;

  /// A refusal that the sign-in screen leaves for the profile page to show once; empty when there is none.
  static inline std::string Notice;

  /// Null before sign-in and after Clear.
  static const Core::UserProfile* Profile() { return _profile ? &*_profile : nullptr; }
  /// The player chose to play without the server.
  static bool Offline() { return _offline; }
  static bool SignedInOnline() { return _profile && !_offline; }

  static void Set(const AuthResponseBroadcast& response);
  static void SetOffline(std::string username, int avatarId);
  /// These two do nothing without a profile.
  static void SetRecord(int wins, int losses);
  static void SetIdentity(std::string username, int avatarId);
  /// Leaves the Notice.
  static void Clear();

 private:
  static inline std::optional<Core::UserProfile> _profile;
  static inline bool _offline = false;
};

}  // namespace Mirabo::Net
