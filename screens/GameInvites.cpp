/*
 * Turns server messages into an invitation prompt, a fading notice or a change of scene, and sends
 * the player's answers back. The subscriptions are made at start, and only when there is an online
 * client; without one, inviting and cancelling do nothing. Changes to the waiting list are
 * followed by a redraw, so the prompt names its last entry. Solo and online games start through
 * the same method, which leaves the opponent in static fields that outlive this scene.
 */
#include "screens/GameInvites.h"

#include "online/Messages.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Stack.h"
#include "screens/Scenes.h"
#include "screens/Session.h"

namespace Mirabo::UI {

void GameInvites::OnStart() {
  Redraw();
  Say({});
  _parts.PlayFriend->SetEnabled(!Net::ClientSession::Offline());
  Listen();
}

void GameInvites::Listen() {
  auto* const client = OnlineClient();
  if (!client) return;

  _listening = true;
  Keep(client->Subscribe<Net::PlayInviteBroadcast>(
      [this](const auto& invite) { OnInvite(invite.FromUsername.value_or("")); }));
  Keep(client->Subscribe<Net::PlayInviteOffBroadcast>([this](const auto& off) {
    if (std::erase(_waiting, off.FromUsername.value_or("")) > 0) Redraw();
  }));
  Keep(client->Subscribe<Net::MatchStartingBroadcast>(
      [this](const auto& starting) { StartGame(starting.OpponentUsername.value_or(""), false); }));
  Keep(client->Subscribe<Net::PlayNoticeBroadcast>([this](const auto& notice) { Say(notice.Message.value_or("")); }));

  // These requests go out after the handlers are in place, so that no reply can arrive unheard.
  client->Send(Net::ResumeMatchBroadcast{});
  client->Send(Net::PendingInvitesRequestBroadcast{});
}

void GameInvites::OnInvite(const std::string& inviter) {
  if (inviter.empty()) return;
  // A repeated invitation moves its sender to the end instead of listing them twice: with ann and
  // bob waiting, another from ann gives bob, ann.
  std::erase(_waiting, inviter);
  _waiting.push_back(inviter);
  Redraw();
}

void GameInvites::Answer(bool accepted) {
  if (_waiting.empty()) return;
  // The answer names the last entry, so it must be built before the list shrinks.
  SendToServer(Net::AnswerPlayInviteBroadcast{_waiting.back(), accepted});
  accepted ? _waiting.clear() : _waiting.pop_back();
  Redraw();
}

void GameInvites::Redraw() {
  _parts.Prompt->SetActive(!_waiting.empty());
  if (!_waiting.empty()) _parts.PromptText->SetText(Platform::SingleLine(_waiting.back()) + " wants to play.");
}

void GameInvites::PlayAlone() { StartGame(Game::MatchController::BotName, true); }

void GameInvites::StartGame(std::string opponent, bool vsBot) {
  Opponent = std::move(opponent);
  VsBot = vsBot;
  _waiting.clear();
  Redraw();
  GetEngine().LoadScene(Scenes::Game);
}

void GameInvites::Invite(const std::string& username) {
  if (!_listening) return;
  Say("Inviting " + username + "...");
  SendToServer(Net::InviteToPlayBroadcast{username});
  SendToServer(Net::FriendsRequestBroadcast{});
}

void GameInvites::CancelInvite(const std::string& username) {
  if (!_listening) return;
  Say("Cancelling the invite to " + username + "...");
  SendToServer(Net::CancelPlayInviteBroadcast{username});
  SendToServer(Net::FriendsRequestBroadcast{});
}

void GameInvites::Say(std::string_view text) {
  _parts.Status->SetText(text);
  if (!_parts.StatusRow) return;
  // A fade still running from the last notice would go on dimming this one.
  _fading.Stop();
  ShowNotice(text.empty() ? 0 : 1);
  if (!text.empty()) _fading = StartRoutine(Fade());
}

void GameInvites::ShowNotice(float level) {
  if (auto* group = _parts.StatusRow->Get<Platform::Group>()) group->Opacity = level;
  if (auto* hint = _parts.StatusRow->Get<Platform::SizeHint>()) {
    // The row keeps its full height while it fades and folds only at level 0, so the layout moves
    // once.
    hint->Height.Preferred = hint->Height.Least = level > 0 ? NoticeHeight : 0;
  }
}

Routine GameInvites::Fade() {
  co_await Platform::RealSeconds(NoticeSeconds);
  // At 0.18 s a frame the levels are 1, 0.6 and 0.2. The loop ends without reaching 0, so the call
  // after it folds the row.
  for (double faded = 0; faded < 1; faded += Time().UnscaledDelta() / FadeSeconds) {
    ShowNotice(static_cast<float>(1 - faded));
    co_await Platform::NextFrame();
  }
  ShowNotice(0);
}

}  // namespace Mirabo::UI
