/*
 * Ties friend messages and events from sessions, profiles and invitations to the lists that
 * players see. All the work starts from subscriptions made in the constructor, so there is nothing
 * else to call. The stores and services are held by reference and must outlive the object.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/FriendStore.h"
#include "server/Invitations.h"
#include "server/Profiles.h"
#include "server/Sessions.h"

namespace Mirabo::Server {

/// Answers searches and friend actions, and sends a player fresh lists whenever something that they show changes.
class Friends {
 public:
  static constexpr int MostResults = 20;

  Friends(const AccountStore& accounts, FriendStore& store, Sessions& sessions, Profiles& profiles,
          Invitations& invitations);

 private:
  // Changed decides whether the other player is sent lists too; Message goes to the actor either
  // way.
  struct Outcome {
    bool Changed = false;
    std::string Message;
  };

  void Search(AccountId asker, std::string_view query);
  void Act(AccountId actor, Net::FriendAction action, std::string_view name);
  Outcome Apply(AccountId actor, Net::FriendAction action, const Account& other);
  Outcome Request(AccountId actor, const Account& other);
  void SendLists(AccountId to, const std::string& message = "");
  void TellRelationsOf(AccountId account);

  const AccountStore& _accounts;
  FriendStore& _store;
  Sessions& _sessions;
  const Invitations& _invitations;
  // Kept as long as the object, whose handlers they stand for.
  std::vector<Platform::Subscription> _subscriptions;
};

}  // namespace Mirabo::Server
