/*
 * Shows the signed-in player's profile and runs the two panels over it, one for editing and one
 * for logging in. An edit changes nothing locally until the server accepts it; then the session
 * and the stored credentials are updated and the page is redrawn. Logging in, logging out and
 * going online all end the same way, by clearing the session and loading the boot scene.
 */
#include "screens/ProfileView.h"

#include <fmt/core.h>

#include "online/LocalCredentials.h"
#include "online/Messages.h"
#include "platform/engine/ui/Ui.h"
#include "platform/runtime/Text.h"
#include "screens/AuthScreen.h"
#include "screens/AvatarSet.h"
#include "screens/Scenes.h"
#include "screens/Session.h"

namespace Mirabo::UI {

using Net::ClientSession;

std::string ProfileView::Many(int count, std::string_view one, std::string_view more) {
  return fmt::format("{} {}", count, count == 1 ? one : more);
}

void ProfileView::OnStart() {
  if (!ClientSession::Profile()) return GetEngine().LoadScene(Scenes::Boot);

  Draw();
  _parts.EditPanel->SetActive(false);
  _parts.LoginPanel->SetActive(false);
  const bool offline = ClientSession::Offline();
  _parts.Edit->SetEnabled(!offline);
  _parts.LogIn->SetEnabled(!offline);
  _parts.GoOnline->SetActive(offline);

  if (auto* client = OnlineClient()) {
    _listening = true;
    Keep(client->Subscribe<Net::ProfileEditedBroadcast>([this](const auto& answer) { OnEdited(answer); }));
  }
  // The exchange empties the notice as it is taken, so it opens the login panel once and not on
  // every return to this page.
  if (!ClientSession::Notice.empty()) OpenLoginWith(std::exchange(ClientSession::Notice, {}));
}

void ProfileView::OnFrame() {
  // Polled each frame, so a change in wins or losses shows without any message to this page.
  DrawRecord();
  if (_parts.EditPanel->Active() && Platform::Ui::Of(*this).BackPressed()) {
    // The back key undoes one step at a time: first the avatar grid, then the whole edit.
    _parts.AvatarGrid->Active() ? ShowAvatars(false) : CancelEdit();
  }
}

void ProfileView::Draw() {
  const auto* profile = ClientSession::Profile();
  if (!profile) return;
  _parts.Username->SetText(profile->Username);
  _parts.Avatar->SetPicture(AvatarSet::Of(profile->AvatarId));
  _parts.LogIn->GetNode().SetActive(profile->IsGuest());
  _parts.LogOut->GetNode().SetActive(!profile->IsGuest());
  DrawRecord();
}

void ProfileView::DrawRecord() {
  if (const auto* profile = ClientSession::Profile()) {
    _parts.Record->SetText(Many(profile->Wins, "win", "wins") + " / " + Many(profile->Losses, "loss", "losses"));
  }
}

void ProfileView::EditProfile() {
  const auto* profile = ClientSession::Profile();
  if (!profile) return;
  // Must be set before ShowAvatars, which reads it to decide whether to offer the login button.
  _editingGuest = profile->IsGuest();
  _parts.EditText->SetText(GuestWelcome);
  _parts.EditName->SetText(profile->Username);
  Complain({});
  PickAvatar(profile->AvatarId);
  ShowAvatars(false);
  _parts.LoginPanel->SetActive(false);
  _parts.EditPanel->SetActive(true);
}

void ProfileView::PickAvatar(int id) {
  // Wraps any id into range. The second remainder is for negative ids, which % leaves negative: if
  // there were 10 avatars, -1 would become 9 and 12 would become 2.
  _avatarId = (id % AvatarSet::Count + AvatarSet::Count) % AvatarSet::Count;
  _parts.EditThumb->SetPicture(AvatarSet::Of(_avatarId));
  // Buttons are matched to avatars by position, so their order must be that of the ids, starting
  // from 0.
  for (int number = 0; Image * ring : _parts.AvatarButtons) {
    const bool chosen = number++ == _avatarId;
    ring->GetNode().SetScale(Vec2{1, 1} * (chosen ? ChosenScale : 1));
    ring->SetTint(chosen ? ChosenRing : Colour{});
  }
}

void ProfileView::ShowAvatars(bool open) {
  _parts.AvatarGrid->SetActive(open);
  _parts.Choose->SetActive(open);
  // Hides the thumbnail's parent, and with it whatever else lies in that node, while the grid is
  // open.
  _parts.EditThumb->GetNode().Parent()->SetActive(!open);
  _parts.GoLogin->SetActive(!open && _editingGuest);
}

void ProfileView::SaveProfile() {
  // Without the subscription no answer would be heard, and "Saving..." would stay up.
  if (!_listening) return;
  Say("Saving...", Working, _parts.NoteBadge);
  SendToServer(Net::EditProfileBroadcast{std::string(Platform::Trim(_parts.EditName->Text())), _avatarId});
}

void ProfileView::OnEdited(const Net::ProfileEditedBroadcast& answer) {
  // A refusal returns before the identity is touched, so the old name and avatar stay in use.
  if (!answer.Passed) return Complain(answer.Reason.value_or(""));

  const std::string username = answer.Username.value_or("");
  // Takes the name and avatar from the answer, not from the fields. Both the session and the
  // stored credentials must change, and before Draw, which reads the session.
  ClientSession::SetIdentity(username, answer.AvatarId);
  Net::LocalCredentials::Rename(username, answer.AvatarId);
  Draw();
  CancelEdit();
}

void ProfileView::Say(std::string_view text, Colour colour, const std::string& icon) {
  _parts.EditBadge->SetPicture(icon);
  _parts.EditMessage->SetTint(colour);
  _parts.EditMessage->SetText(text);
  _parts.EditBanner->SetActive(!text.empty());
}

void ProfileView::OpenLoginWith(std::string_view message) {
  const auto* profile = ClientSession::Profile();
  _parts.LoginText->SetText(GuestWelcome);
  // This panel can open without a profile, in which case avatar 0 stands in.
  _parts.LoginThumb->SetPicture(AvatarSet::Of(profile ? profile->AvatarId : 0));
  _parts.LoginName->SetText({});
  SayInLogin(message);
  _parts.EditPanel->SetActive(false);
  _parts.LoginPanel->SetActive(true);
}

void ProfileView::SayInLogin(std::string_view message) {
  _parts.LoginMessage->SetText(message);
  _parts.LoginBanner->SetActive(!message.empty());
}

void ProfileView::LogIn() {
  const std::string_view name = Platform::Trim(_parts.LoginName->Text());
  if (name.empty()) return SayInLogin("Type the name of the account.");
  // Left in a static field because this page goes away with its scene.
  AuthScreen::LogInAs = name;
  StopConnection();
  SignInAnew();
}

void ProfileView::LogOut() {
  StopConnection();
  // Only logging out forgets the stored credentials; LogIn leaves them in place.
  Net::LocalCredentials::Forget();
  SignInAnew();
}

void ProfileView::GoOnline() { SignInAnew(); }

void ProfileView::SignInAnew() {
  // Cleared before the boot scene loads, so that it does not start with the old profile.
  ClientSession::Clear();
  GetEngine().LoadScene(Scenes::Boot);
}

}  // namespace Mirabo::UI
