#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screens/Widgets.h"

namespace Mirabo::Net {
struct ProfileEditedBroadcast;
}

namespace Mirabo::UI {

/// The player's name, avatar and record, the panel that edits them, and the ways to another account.
class ProfileView final : public Component {
 public:
  struct Parts {
    Label* Username = nullptr;
    Label* Record = nullptr;
    Image* Avatar = nullptr;
    Button* Edit = nullptr;
    /// Guests see the first of these, everyone else the second.
    Button* LogIn = nullptr;
    Button* LogOut = nullptr;
    /// Shown offline.
    Node* GoOnline = nullptr;

    Node* EditPanel = nullptr;
    Label* EditText = nullptr;
    TextField* EditName = nullptr;
    Node* EditBanner = nullptr;
    Label* EditMessage = nullptr;
    Image* EditBadge = nullptr;
    /// The pictures for that badge.
    std::string NoteBadge;
    std::string RefusalBadge;
    /// Its parent makes way for the grid while that is open.
    Image* EditThumb = nullptr;
    Node* AvatarGrid = nullptr;
    /// In avatar order: the ring of each button, whose node is scaled and whose colour is set.
    std::vector<Image*> AvatarButtons;
    /// Closes the grid.
    Node* Choose = nullptr;
    /// Takes a guest from the edit panel to the log-in panel.
    Node* GoLogin = nullptr;

    Node* LoginPanel = nullptr;
    Label* LoginText = nullptr;
    Image* LoginThumb = nullptr;
    TextField* LoginName = nullptr;
    Node* LoginBanner = nullptr;
    Label* LoginMessage = nullptr;
  };

  static constexpr const char* GuestWelcome =
      "You can continue offline, but log in/sign up to access your profile and friends.";
  static constexpr float ChosenScale = 1.1090909f;
  static constexpr Colour ChosenRing = Colour::Hex(0x6BFFD6);
  static constexpr Colour Refusal = Colour::Hex(0xFF3030);
  static constexpr Colour Working = Colour::Hex(0x1A1A25);

  /// As "1 win" or "3 wins".
  static std::string Many(int count, std::string_view one, std::string_view more);

  void Wire(Parts parts) { _parts = std::move(parts); }

  void EditProfile();
  void ToggleAvatars() { ShowAvatars(!_parts.AvatarGrid->Active()); }
  void ChooseAvatar() { ShowAvatars(false); }
  /// The number wraps around.
  void PickAvatar(int id);
  void SaveProfile();
  void CancelEdit() { _parts.EditPanel->SetActive(false); }
  /// Shows a refusal in the edit panel.
  void Complain(std::string_view text) { Say(text, Refusal, _parts.RefusalBadge); }

  void OpenLogin() { OpenLoginWith({}); }
  void GoLogin() { OpenLogin(); }
  void GoSignUp() { EditProfile(); }

  /// Each of these ends the session and goes back to the sign-in screen.
  void LogIn();
  void LogOut();
  void GoOnline();

 private:
  void OnStart() override;
  void OnFrame() override;

  void Draw();
  void DrawRecord();
  void ShowAvatars(bool open);
  void OnEdited(const Net::ProfileEditedBroadcast& answer);
  void Say(std::string_view text, Colour colour, const std::string& icon);
  void OpenLoginWith(std::string_view message);
  void SayInLogin(std::string_view message);
  void SignInAnew();

  Parts _parts;
  /// Chosen in the edit panel, and not yet saved.
  int _avatarId = 0;
  bool _listening = false;
  bool _editingGuest = false;
};

}  // namespace Mirabo::UI
