#pragma once

#include <tuple>

#include "platform/net/Wire.h"

// All that client and server say to each other outside a match. A message goes to the server unless its comment says
// otherwise. Names are part of the protocol: a message's key is made from its namespace and type name.
namespace Mirabo::Net {

using Platform::NullableList;
using Platform::NullableText;

/// Where another user stands with the player.
enum class FriendState { Stranger, RequestSent, RequestReceived, Friends };

enum class FriendAction { Request, Accept, Decline, Cancel };

struct FriendEntry {
  NullableText Username;
  bool Online = false;
  int AvatarId = 0;
  /// An invitation to play is pending with this friend.
  bool Invited = false;
  void Fields(auto& wire) { wire(Username, Online, AvatarId, Invited); }
};

struct SearchResult {
  NullableText Username;
  bool Online = false;
  FriendState State{};
  int AvatarId = 0;
  void Fields(auto& wire) { wire(Username, Online, State, AvatarId); }
};

/// A message whose arrival says it all still carries one byte.
struct WithoutContent {
  bool Unused = false;
  void Fields(auto& wire) { wire(Unused); }
};

// Signing in. The three requests are all that a server takes from a connection it does not know yet.

struct SessionResumeBroadcast {
  NullableText Token;
  void Fields(auto& wire) { wire(Token); }
};

struct LoginRequestBroadcast {
  NullableText Username;
  void Fields(auto& wire) { wire(Username); }
};

/// An empty name asks for a guest account.
struct SignUpRequestBroadcast {
  NullableText Username;
  int AvatarId = 0;
  void Fields(auto& wire) { wire(Username, AvatarId); }
};

/// From the server: the account, or a Reason to show.
struct AuthResponseBroadcast {
  bool Passed = false;
  NullableText Reason;
  NullableText Token;
  NullableText UserId;
  NullableText Username;
  int AvatarId = 0;
  int Wins = 0;
  int Losses = 0;
  void Fields(auto& wire) { wire(Passed, Reason, Token, UserId, Username, AvatarId, Wins, Losses); }
};

// The profile.

struct EditProfileBroadcast {
  NullableText Username;
  int AvatarId = 0;
  void Fields(auto& wire) { wire(Username, AvatarId); }
};

/// From the server: the name and avatar it accepted, or a Reason to show.
struct ProfileEditedBroadcast {
  bool Passed = false;
  NullableText Reason;
  NullableText Username;
  int AvatarId = 0;
  void Fields(auto& wire) { wire(Passed, Reason, Username, AvatarId); }
};

/// From the server, whenever the record changes.
struct ProfileRecordBroadcast {
  int Wins = 0;
  int Losses = 0;
  void Fields(auto& wire) { wire(Wins, Losses); }
};

// Friends.

/// Asks for a FriendListBroadcast.
struct FriendsRequestBroadcast : WithoutContent {};

struct FriendActionBroadcast {
  FriendAction Action{};
  NullableText Username;
  void Fields(auto& wire) { wire(Action, Username); }
};

/// From the server: the three lists whole, and a Message to show unless it is empty.
struct FriendListBroadcast {
  NullableList<FriendEntry> Friends;
  NullableList<FriendEntry> Requests;
  NullableList<FriendEntry> Sent;
  NullableText Message;
  void Fields(auto& wire) { wire(Friends, Requests, Sent, Message); }
};

struct SearchUsersBroadcast {
  NullableText Query;
  void Fields(auto& wire) { wire(Query); }
};

/// From the server.
struct SearchResultsBroadcast {
  NullableList<SearchResult> Results;
  NullableText Message;
  void Fields(auto& wire) { wire(Results, Message); }
};

// Invitations.

struct InviteToPlayBroadcast {
  NullableText Username;
  void Fields(auto& wire) { wire(Username); }
};

struct CancelPlayInviteBroadcast {
  NullableText Username;
  void Fields(auto& wire) { wire(Username); }
};

struct AnswerPlayInviteBroadcast {
  NullableText FromUsername;
  bool Accepted = false;
  void Fields(auto& wire) { wire(FromUsername, Accepted); }
};

struct PendingInvitesRequestBroadcast : WithoutContent {};

/// From the server.
struct PlayInviteBroadcast {
  NullableText FromUsername;
  void Fields(auto& wire) { wire(FromUsername); }
};

/// From the server: the invitation no longer stands.
struct PlayInviteOffBroadcast {
  NullableText FromUsername;
  void Fields(auto& wire) { wire(FromUsername); }
};

/// From the server.
struct PlayNoticeBroadcast {
  NullableText Message;
  void Fields(auto& wire) { wire(Message); }
};

// Around a match. The match itself travels as a networked object.

/// From the server, which then waits for ReadyForMatchBroadcast.
struct MatchStartingBroadcast {
  NullableText OpponentUsername;
  void Fields(auto& wire) { wire(OpponentUsername); }
};

struct ReadyForMatchBroadcast : WithoutContent {};

struct ResumeMatchBroadcast : WithoutContent {};

struct LeaveMatchBroadcast : WithoutContent {};

struct RematchBroadcast : WithoutContent {};

/// From the server, which has called the match off.
struct MatchOffBroadcast {
  NullableText Message;
  void Fields(auto& wire) { wire(Message); }
};

/// Never sent: the computer plays on the phone.
struct PlayAloneBroadcast : WithoutContent {};

// The client's log.

/// A chunk of the spool. A long line spans several.
struct ClientLogBroadcast {
  NullableText Lines;
  void Fields(auto& wire) { wire(Lines); }
};

/// From the server, once for each chunk.
struct LogAckBroadcast : WithoutContent {};

using AllMessages =
    std::tuple<SessionResumeBroadcast, LoginRequestBroadcast, SignUpRequestBroadcast, AuthResponseBroadcast,
               EditProfileBroadcast, ProfileEditedBroadcast, ProfileRecordBroadcast, FriendsRequestBroadcast,
               FriendActionBroadcast, FriendListBroadcast, SearchUsersBroadcast, SearchResultsBroadcast,
               InviteToPlayBroadcast, CancelPlayInviteBroadcast, AnswerPlayInviteBroadcast,
               PendingInvitesRequestBroadcast, PlayInviteBroadcast, PlayInviteOffBroadcast, PlayNoticeBroadcast,
               MatchStartingBroadcast, ReadyForMatchBroadcast, ResumeMatchBroadcast, LeaveMatchBroadcast,
               RematchBroadcast, MatchOffBroadcast, PlayAloneBroadcast, ClientLogBroadcast, LogAckBroadcast>;

/// Makes every message known to the network layer. Client and server each call it at start-up.
void RegisterMessages();

}  // namespace Mirabo::Net
