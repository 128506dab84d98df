/*
 * Keeps the list of open invitations between friends and changes it on client requests and on
 * events from sessions, matches and profiles. Invite is the one place that adds to the list, and
 * each removal goes through End, which withdraws the invitation from the invited player's screen.
 * Both raise Changed after the list is up to date. Departures and new matches end an account's
 * invitations in both directions.
 */
#include "server/Invitations.h"

#include <fmt/core.h>

#include <algorithm>

namespace Mirabo::Server {

Invitations::Invitations(const AccountStore& accounts, const FriendStore& friends, Sessions& sessions,
                         Profiles& profiles, Matches& matches)
    : _accounts(accounts), _friends(friends), _sessions(sessions), _matches(matches) {
  const auto keep = [this](Platform::Subscription subscription) { _subscriptions.push_back(std::move(subscription)); };
  keep(sessions.On<Net::InviteToPlayBroadcast>(
      [this](AccountId sender, auto& invite) { Invite(sender, invite.Username.value_or("")); }));
  keep(sessions.On<Net::CancelPlayInviteBroadcast>(
      [this](AccountId sender, auto& cancel) { Cancel(sender, cancel.Username.value_or("")); }));
  keep(sessions.On<Net::AnswerPlayInviteBroadcast>(
      [this](AccountId sender, auto& answer) { Answer(sender, answer.FromUsername.value_or(""), answer.Accepted); }));
  keep(sessions.On<Net::PendingInvitesRequestBroadcast>([this](AccountId sender, auto&) { SendPending(sender); }));

  keep(sessions.Departed.Subscribe([this](AccountId account) { EndAllOf(account, "went offline"); }));
  keep(matches.Engaged.Subscribe([this](AccountId account) { EndAllOf(account, "started a match"); }));
  keep(profiles.Edited.Subscribe([this](const Account& before) { ShowNewName(before); }));
}

bool Invitations::IsPending(const Invitation& invitation) const {
  return std::ranges::find(_pending, invitation) != _pending.end();
}

void Invitations::Invite(AccountId from, std::string_view name) {
  const auto to = _accounts.FindByName(name);
  if (const auto objection = to ? ObjectionTo(from, *to) : "No player has that name.") return Notify(from, *objection);

  const Invitation invitation{from, to->Id};
  // Sent before the duplicate test, so inviting the same friend twice repeats this notice but adds
  // no second entry.
  Notify(from, fmt::format("Waiting for {} to answer...", to->Name));
  if (IsPending(invitation)) return;
  _pending.push_back(invitation);
  Show(invitation);
  Changed.Raise(invitation);
}

std::optional<std::string> Invitations::ObjectionTo(AccountId from, const Account& to) const {
  // Friendship is tested first, so someone who is not a friend learns nothing about whether the
  // player is online or in a match.
  if (_friends.StateOf(from, to.Id) != Net::FriendState::Friends) return "You can only invite your friends.";
  if (_matches.IsPlaying(from)) return "You are already in a match.";
  if (!_sessions.IsOnline(to.Id)) return fmt::format("{} is offline.", to.Name);
  if (_matches.IsPlaying(to.Id)) return fmt::format("{} is in a match.", to.Name);
  return std::nullopt;
}

void Invitations::Cancel(AccountId from, std::string_view name) {
  const auto to = _accounts.FindByName(name);
  Notify(from, to && End({from, to->Id}) ? "Invite cancelled." : "That invite is no longer open.");
}

void Invitations::Answer(AccountId to, std::string_view inviterName, bool accepted) {
  const auto from = _accounts.FindByName(inviterName);
  // The invitation must end before the match opens: Open raises Engaged, and EndAllOf would still
  // find it and tell the inviter that the other player started a match.
  if (!from || !End({from->Id, to})) return Notify(to, "That invite is no longer open.");
  if (accepted) return _matches.Open(from->Id, to);
  Notify(from->Id, fmt::format("{} declined your invite.", _accounts.Get(to).Name));
}

void Invitations::SendPending(AccountId to) {
  for (const Invitation& invitation : _pending) {
    if (invitation.To == to) Show(invitation);
  }
}

// A client knows an invitation by the inviter's name.
void Invitations::ShowNewName(const Account& before) {
  for (const Invitation& invitation : _pending) {
    if (invitation.From != before.Id) continue;
    // The account already has its new name here, so the old one must come from `before`. The
    // withdrawal goes first because both names are equal when only the avatar changed, and the
    // other order would finish with the withdrawal.
    _sessions.Send(invitation.To, Net::PlayInviteOffBroadcast{before.Name});
    Show(invitation);
  }
}

void Invitations::EndAllOf(AccountId account, std::string_view why) {
  // Loops over a copy, since End erases from _pending. Only inviters get the notice with the
  // reason; an invited player just sees the invitation withdrawn.
  for (const Invitation& invitation : std::vector(_pending)) {
    if (invitation.To == account) Notify(invitation.From, fmt::format("{} {}.", _accounts.Get(account).Name, why));
    if (invitation.To == account || invitation.From == account) End(invitation);
  }
}

// The argument must not refer to an element of _pending, because it is read again after the erase.
bool Invitations::End(const Invitation& invitation) {
  if (std::erase(_pending, invitation) == 0) return false;
  _sessions.Send(invitation.To, Net::PlayInviteOffBroadcast{_accounts.Get(invitation.From).Name});
  Changed.Raise(invitation);
  return true;
}

void Invitations::Show(const Invitation& invitation) {
  _sessions.Send(invitation.To, Net::PlayInviteBroadcast{_accounts.Get(invitation.From).Name});
}

void Invitations::Notify(AccountId account, std::string notice) {
  _sessions.Send(account, Net::PlayNoticeBroadcast{std::move(notice)});
}

}  // namespace Mirabo::Server
