#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screens/Widgets.h"

namespace Mirabo::UI {

/// The ways into a game: invitations received and sent, the server's notices about them, and playing alone.
class GameInvites final : public Component {
 public:
  struct Parts {
    /// Shows the newest invitation.
    Node* Prompt = nullptr;
    Label* PromptText = nullptr;
    Label* Status = nullptr;
    /// Optional. A notice fades through its Group and folds through its SizeHint, each if it has one. It stays active.
    Node* StatusRow = nullptr;
    /// Disabled offline.
    Button* PlayFriend = nullptr;
  };

  static constexpr double NoticeSeconds = 4.5;
  static constexpr double FadeSeconds = 0.45;
  static constexpr float NoticeHeight = 234;

  /// The next game, for the game screen to read.
  static inline std::string Opponent;
  static inline bool VsBot = false;

  void Wire(const Parts& parts) { _parts = parts; }

  void PlayAlone();
  /// Both answer the newest invitation. Accepting drops the older ones; declining brings up the next.
  void Accept() { Answer(true); }
  void Decline() { Answer(false); }

  void Invite(const std::string& username);
  void CancelInvite(const std::string& username);

 private:
  void OnStart() override;

  void Listen();
  void OnInvite(const std::string& inviter);
  void Answer(bool accepted);
  void Redraw();
  void StartGame(std::string opponent, bool vsBot);

  void Say(std::string_view text);
  void ShowNotice(float level);
  Routine Fade();

  Parts _parts;
  /// Inviters, oldest first.
  std::vector<std::string> _waiting;
  bool _listening = false;
  RoutineHandle _fading;
};

}  // namespace Mirabo::UI
