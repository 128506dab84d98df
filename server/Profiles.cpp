/*
 * Answers sign-up, log-in and resume requests with either a refusal and its reason or the
 * account's data and a token, and handles profile edits from signed-in players. Sign-ups with a
 * name and edits share the rules in ObjectionTo, while an empty name at sign-up gets a free guest
 * name instead. A successful edit is stored and answered before Edited is raised, so listeners can
 * read the new profile from the store and compare it with the old one they are given.
 */
#include "server/Profiles.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/core/UserProfile.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Server {
namespace {

using Net::AuthResponseBroadcast;

// Fits the four digits that FreeGuestName writes, 0000 to 9999.
constexpr int GuestNumbers = 10'000;
constexpr int AvatarCount = 12;
// The wording repeats AvatarCount, so the two must change together.
constexpr const char* NoSuchAvatar = "Pick one of the twelve avatars.";

bool IsAvatar(int avatarId) { return avatarId >= 0 && avatarId < AvatarCount; }

/// ASCII alone, so that no name can pass for another by a look-alike letter.
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

AuthResponseBroadcast Refusal(std::string reason) { return {.Passed = false, .Reason = std::move(reason)}; }

AuthResponseBroadcast Welcome(const Account& account, std::string token) {
  return {.Passed = true,
          .Reason = "",
          .Token = std::move(token),
          .UserId = std::to_string(account.Id),
          .Username = account.Name,
          .AvatarId = account.AvatarId,
          .Wins = account.Wins,
          .Losses = account.Losses};
}

}  // namespace

Profiles::Profiles(AccountStore& accounts, Sessions& sessions, const Matches& matches, Platform::Random& random)
    : _accounts(accounts), _sessions(sessions), _matches(matches), _random(random) {
  _edits = sessions.On<Net::EditProfileBroadcast>(
      [this](AccountId sender, const auto& edit) { Edit(sender, edit.Username.value_or(""), edit.AvatarId); });
}

AuthResponseBroadcast Profiles::SignUp(std::string_view name, int avatarId) {
  if (!IsAvatar(avatarId)) return Refusal(NoSuchAvatar);
  if (!name.empty()) {
    if (const auto objection = ObjectionTo(name, nullptr)) return Refusal(*objection);
  }
  // Only the guest branch can come out empty; a chosen name has already passed ObjectionTo.
  const auto given = name.empty() ? FreeGuestName() : std::string(name);
  if (!given) return Refusal("There is no room for another guest.");
  const Account account = _accounts.Create(*given, avatarId);
  return Welcome(account, _accounts.IssueToken(account.Id));
}

AuthResponseBroadcast Profiles::LogIn(std::string_view name) {
  const auto account = _accounts.FindByName(name);
  return account ? Welcome(*account, _accounts.IssueToken(account->Id)) : Refusal("No account has that name.");
}

AuthResponseBroadcast Profiles::Resume(const std::string& token) const {
  const auto account = _accounts.FindByToken(token);
  return account ? Welcome(*account, token) : Refusal("Your session has expired.");
}

void Profiles::Edit(AccountId id, const std::string& name, int avatarId) {
  const Account before = _accounts.Get(id);
  // A bad avatar hides any objection to the name, and the match rule below replaces both.
  auto objection = IsAvatar(avatarId) ? ObjectionTo(name, &before) : NoSuchAvatar;
  // A client finds its side of the board by its name.
  if (name != before.Name && _matches.IsPlaying(id)) objection = "You cannot change your name during a match.";
  // Carries the unchanged name and avatar, so the client learns what still holds.
  if (objection) return _sessions.Send(id, Net::ProfileEditedBroadcast{false, objection, before.Name, before.AvatarId});

  _accounts.Edit(id, name, avatarId);
  _sessions.Send(id, Net::ProfileEditedBroadcast{true, "", name, avatarId});
  Edited.Raise(before);
}

std::optional<std::string> Profiles::ObjectionTo(std::string_view name, const Account* owner) const {
  if (!std::ranges::all_of(name, IsNameCharacter)) return "Use only the letters A to Z, digits, _ and -.";
  // The character test has passed, so each byte is one character and size() counts them correctly.
  // An empty name passes that test and is refused here.
  if (name.size() < ShortestName || name.size() > LongestName) {
    return fmt::format("A name has {} to {} characters.", ShortestName, LongestName);
  }
  if (const auto holder = _accounts.FindByName(name)) {
    // Keeping one's own name is allowed before the reserved names are tested. Otherwise a guest
    // could not change just the avatar, since the guest name would be refused below.
    if (owner && holder->Id == owner->Id) return std::nullopt;
    return "That name is taken.";
  }
  const std::string lowerCase = Platform::ToLowerCase(name);
  // Compared in lower case, so other capitals do not make the computer's name available.
  if (lowerCase == Platform::ToLowerCase(Game::MatchController::BotName)) return "That name belongs to the computer.";
  if (Core::UserProfile{.Username = lowerCase}.IsGuest()) return "Names like that are kept for guests.";
  return std::nullopt;
}

std::optional<std::string> Profiles::FreeGuestName() const {
  const int first = _random.Integer(0, GuestNumbers - 1);
  for (int offset = 0; offset < GuestNumbers; ++offset) {
    // Starts at a random number and goes round once: from 9998 it tries 9998, 9999, 0000, 0001 and
    // so on. After 10,000 taken names there is none left to give.
    std::string name = fmt::format("{}{:04}", Core::UserProfile::GuestPrefix, (first + offset) % GuestNumbers);
    if (!_accounts.FindByName(name)) return name;
  }
  return std::nullopt;
}

}  // namespace Mirabo::Server
