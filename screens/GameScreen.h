#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ui/PointerTarget.h"
#include "screens/Widgets.h"

namespace Mirabo::Game {
class MatchController;
}

namespace Mirabo::UI {

/// All that surrounds the board: the status line, the clock, the chat, leaving, the game-over window and the rematch.
/// It starts the offline game, or tells the server that the player is ready, and from then on follows the live match.
class GameScreen final : public Component {
 public:
  struct Parts {
    Label* Title = nullptr;
    Label* Status = nullptr;
    Label* Clock = nullptr;
    Node* ConfirmLeave = nullptr;
    /// The status line's colour on the player's turn, and otherwise.
    Colour Mine;
    Colour Theirs{0.5f, 0.5f, 0.5f, 1};
    Node* Rematch = nullptr;
    Node* Over = nullptr;
    Label* OverTitle = nullptr;
    Label* OverNote = nullptr;

    /// With markup switched on.
    Label* ChatLog = nullptr;
    /// Carries a SendPress. Shown while the box holds text.
    Node* Send = nullptr;
    /// The column that holds the bubbles and nothing else.
    Node* Chat = nullptr;
    /// Each builds a label whose parent is the bubble, padded by its stack.
    Template BubbleMine;
    Template BubbleTheirs;
    /// Its parent is the box row, which lies in a canvas and floats above the keyboard while the chat is open.
    TextField* ChatBox = nullptr;
    /// Shown while the chat is open.
    Node* ChatOverlay = nullptr;
    /// Has a scroll view, and its lower anchor at its parent's bottom. Its bottom edge follows the box row.
    Box* ChatWindow = nullptr;
    float BubbleMax = 700;
    float ChatRowHeight = 107;
    /// The badge, with a label somewhere under it.
    Node* Unread = nullptr;
  };

  static constexpr const char* Waiting = "Waiting for the board...";
  static constexpr const char* YourTurn = "Your turn";
  static constexpr const char* NoMovesMine = "No moves - press Done";
  static constexpr const char* NoMovesTheirs = " has no moves";
  static constexpr const char* Asked = "Waiting for the other player...";
  static constexpr const char* Gone = "The other player has gone.";
  /// How long the final position shows before the game-over window covers it.
  static constexpr double OverDelay = 2.5;
  static constexpr float ChatToBoxGap = 24;
  static constexpr float KeyboardMargin = 20;

  void Wire(Parts parts) { _parts = std::move(parts); }

  void AskToLeave() { _parts.ConfirmLeave->SetActive(true); }
  void KeepPlaying() { _parts.ConfirmLeave->SetActive(false); }
  void Leave();
  void Rematch();

  void OpenChat();
  void CloseChat();
  /// Sends what the chat box holds, and keeps the focus there for the next line.
  void Say();

 private:
  using Match = Game::MatchController;

  /// Where the box row goes back to when it stops floating.
  struct Home {
    Node* Parent;
    int Index;
    Platform::Placement Placed;
    /// Keeps the row's room meanwhile.
    Node* Gap;
  };

  void OnStart() override;
  void OnFrame() override;

  std::string StatusLine(const Match* match) const;
  void PulseStatus();
  void ShowOutcome(Match* match);
  void ShowGameOver(const Match* match, bool gone);

  // GameScreenChat.cpp
  void UpdateChat(const Match* match);
  void ShowLines(const Match* match);
  void AddBubble(std::string_view text, bool own);
  void CountUnread(const Match* match);
  void FollowKeys();
  void FitBoxRow();
  void FloatBoxRow(Box& row);
  void ReturnBoxRow(Box& row);
  void ShowChat();
  Box& BoxRow() const;
  float BoxHeight() const;

  Parts _parts;

  /// The match seen in the last frame, and the one after which the player asked for a rematch.
  Platform::Handle<Match> _watched;
  Platform::Handle<Match> _asked;
  std::optional<double> _decidedAt;
  /// Why the server called the match off.
  std::optional<std::string> _off;

  bool _chatOpen = false;
  /// As the last frame left them.
  bool _keyboardWas = false;
  bool _focusedWas = false;
  std::optional<Home> _home;
  /// The lines that the log and the bubbles show, and the side letter that was the player's when they were built.
  std::optional<std::vector<std::string>> _bubbled;
  std::optional<char> _ownLetter;
  /// The player has seen the chat's lines before this one. It moves back as the oldest lines go.
  std::size_t _seen = 0;
};

/// Sends the chat line as the finger comes down: by the time it lifts, the keyboard may have moved the control away.
class SendPress final : public Component, public Platform::PointerTarget {
 private:
  void OnPointerDown(Vec2 at) override;

  Platform::Handle<GameScreen> _screen;
};

}  // namespace Mirabo::UI
