/*
 * Carries out players' searches and friend actions, and pushes fresh lists to those affected. Act
 * resolves the name, Apply or Request changes the store and words the outcome, and SendLists then
 * reports it. Arrivals, departures, profile edits and invitation changes lead to SendLists as
 * well. It builds the lists anew from the stores each time, so a change must be written before it
 * is called.
 */
#include "server/Friends.h"

#include <fmt/core.h>

#include <map>

#include "platform/runtime/Text.h"

namespace Mirabo::Server {
namespace {

using Net::FriendAction;
using Net::FriendState;

std::string SearchSummary(std::size_t found) {
  if (found == 0) return "No players found.";
  // The search stops at this limit, so a full result may have left players out. Exactly 20 matches
  // read the same way.
  if (found == Friends::MostResults) return fmt::format("Showing the first {} players.", found);
  return found == 1 ? "1 player found." : fmt::format("{} players found.", found);
}

}  // namespace

Friends::Friends(const AccountStore& accounts, FriendStore& store, Sessions& sessions, Profiles& profiles,
                 Invitations& invitations)
    : _accounts(accounts), _store(store), _sessions(sessions), _invitations(invitations) {
  // The handlers capture `this`, so the object must stay where it was built.
  const auto keep = [this](Platform::Subscription subscription) { _subscriptions.push_back(std::move(subscription)); };
  keep(sessions.On<Net::FriendsRequestBroadcast>([this](AccountId sender, auto&) { SendLists(sender); }));
  keep(sessions.On<Net::SearchUsersBroadcast>(
      [this](AccountId sender, auto& search) { Search(sender, Platform::Trim(search.Query.value_or(""))); }));
  keep(sessions.On<Net::FriendActionBroadcast>(
      [this](AccountId sender, auto& request) { Act(sender, request.Action, request.Username.value_or("")); }));

  // An entry shows whether its player is online, so a change of presence concerns the lists of the
  // others, not the player's own.
  keep(sessions.Arrived.Subscribe([this](AccountId account) { TellRelationsOf(account); }));
  keep(sessions.Departed.Subscribe([this](AccountId account) { TellRelationsOf(account); }));
  keep(profiles.Edited.Subscribe([this](const Account& account) {
    SendLists(account.Id);
    TellRelationsOf(account.Id);
  }));
  // Each entry carries a flag for a pending invitation, so both ends need new lists.
  keep(invitations.Changed.Subscribe([this](const Invitation& invitation) {
    SendLists(invitation.From);
    SendLists(invitation.To);
  }));
}

void Friends::Search(AccountId asker, std::string_view query) {
  std::vector<Net::SearchResult> results;
  // An empty text is contained in every name and would match everyone. A refused query still gets
  // an answer, with no results; the size is counted in bytes.
  if (!query.empty() && query.size() <= Profiles::LongestName) {
    for (const Account& found : _accounts.Search(query, asker, MostResults)) {
      results.push_back({found.Name, _sessions.IsOnline(found.Id), _store.StateOf(asker, found.Id), found.AvatarId});
    }
  }
  _sessions.Send(asker, Net::SearchResultsBroadcast{results, SearchSummary(results.size())});
}

void Friends::Act(AccountId actor, FriendAction action, std::string_view name) {
  const auto other = _accounts.FindByName(name);
  if (!other) return SendLists(actor, "No player has that name.");
  const Outcome outcome = Apply(actor, action, *other);
  // The actor gets lists even when nothing changed, which corrects a screen that was out of date.
  // The other player gets them only after a change, and without a message.
  SendLists(actor, outcome.Message);
  if (outcome.Changed) SendLists(other->Id);
}

// The order of the ids tells whose request is meant: accepting and declining concern one from the
// other player, cancelling one from the actor. When the store finds no such open request, control
// falls through to the last line.
Friends::Outcome Friends::Apply(AccountId actor, FriendAction action, const Account& other) {
  if (action == FriendAction::Request) return Request(actor, other);
  if (action == FriendAction::Accept && _store.Accept(other.Id, actor)) {
    return {true, fmt::format("You and {} are now friends.", other.Name)};
  }
  if (action == FriendAction::Decline && _store.DropRequest(other.Id, actor)) return {true, "Friend Request declined."};
  if (action == FriendAction::Cancel && _store.DropRequest(actor, other.Id)) return {true, "Friend Request cancelled."};
  return {false, "That request is no longer open."};
}

Friends::Outcome Friends::Request(AccountId actor, const Account& other) {
  if (other.Id == actor) return {false, "You cannot add yourself."};
  const FriendState state = _store.StateOf(actor, other.Id);
  if (state == FriendState::Friends) return {false, fmt::format("You and {} are already friends.", other.Name)};
  // Requests that cross mean that both are willing.
  if (state == FriendState::RequestReceived) return Apply(actor, FriendAction::Accept, other);
  // With a request already out, the state is RequestSent: nothing is inserted, which would break
  // the primary key, and the answer is the same but with Changed false, so the other player is not
  // told twice.
  if (state == FriendState::Stranger) _store.Request(actor, other.Id);
  return {state == FriendState::Stranger, "Friend Request sent."};
}

void Friends::SendLists(AccountId to, const std::string& message) {
  if (!_sessions.IsOnline(to)) return;
  // Indexing the map creates a missing list, so a state without entries is sent as an empty one.
  std::map<FriendState, std::vector<Net::FriendEntry>> lists;
  for (const auto& [id, state] : _store.RelationsOf(to)) {
    const Account other = _accounts.Get(id);
    lists[state].push_back({other.Name, _sessions.IsOnline(id), other.AvatarId, _invitations.IsPending({to, id})});
  }
  _sessions.Send(to, Net::FriendListBroadcast{lists[FriendState::Friends], lists[FriendState::RequestReceived],
                                              lists[FriendState::RequestSent], message});
}

void Friends::TellRelationsOf(AccountId account) {
  // Open requests count as relations too, since their entries also show name, avatar and presence.
  // SendLists passes over whoever is offline.
  for (const auto& relation : _store.RelationsOf(account)) SendLists(relation.Other);
}

}  // namespace Mirabo::Server
