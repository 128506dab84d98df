#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/rules/MatchState.h"
#include "game/rules/Turn.h"
#include "platform/engine/Resources.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/Synced.h"
#include "platform/runtime/Event.h"

namespace Mirabo::Game {

/// A match. The instance on which Begin was called is the authority: the server's in an online match, the phone's own
/// in one against the computer. It holds the board, rolls the dice, runs the clock and plays for the computer.
/// A client's copy only shows what the authority publishes, and passes its player's actions on.
///
/// A request that is illegal, or comes from the wrong connection, is ignored without an answer. Times are seconds of
/// game time. Main thread only.
class MatchController final : public Platform::NetworkObject {
 public:
  /// The resource that a server spawns; see AddTemplate.
  static constexpr const char* TemplateName = "Match";
  static constexpr const char* BotName = "Bot";
  static constexpr double DefaultTurnSeconds = 60;
  static constexpr int DefaultTimeoutsLost = 3;
  /// Lines kept, UTF-16 units kept of one message, and messages taken from each side in one turn.
  static constexpr std::size_t ChatLines = 200;
  static constexpr std::size_t ChatLimit = 500;
  static constexpr int ChatPerTurn = 100;

  // Settings of every match that this process runs.
  static inline double TurnSeconds = DefaultTurnSeconds;
  /// So many turns in a row that run out with a move left, and none played in between, lose the match.
  static inline int TimeoutsLost = DefaultTimeoutsLost;
  /// A state line whose board replaces the start position, if it decodes.
  static inline std::string StartPosition;
  /// Two dice, as "3,1", that replace every roll. Any other text leaves the dice random.
  static inline std::string FixedDice;
  /// The two dice of a FixedDice text, when it holds two die faces and nothing else.
  static std::optional<std::array<int, 2>> ReadFixedDice(std::string_view text);

  /// Every engine that runs or shows matches needs this once.
  static void AddTemplate(Platform::Resources& resources);

  /// The match that the screens show, or null.
  static MatchController* Current();

  /// Starts a match in the current scene, with the player as White against the computer, and makes it Current.
  /// It takes the place of an earlier local match.
  static MatchController& StartLocal(const std::string& username);

  /// What the side's chat lines begin with.
  static constexpr char SideLetter(Side side) { return side == Side::Black ? 'B' : 'W'; }

  // What any copy knows.
  bool IsLocal() const { return !IsSpawned(); }
  const std::string& WhiteUsername() const { return _whiteUsername.Get(); }
  const std::string& BlackUsername() const { return _blackUsername.Get(); }
  const std::string& NameOf(Side side) const { return side == Side::Black ? BlackUsername() : WhiteUsername(); }
  std::optional<Side> SideOf(std::string_view username) const;
  /// The state line; empty until the match has begun.
  const std::string& State() const { return _state.Get(); }
  std::optional<MatchState> TryReadState() const { return MatchState::Decode(State()); }
  int SecondsLeft() const { return _secondsLeft.Get(); }
  bool BothHere() const { return _bothHere.Get(); }
  /// On the board, by forfeit or on time.
  std::optional<Side> Winner() const;
  /// Oldest first; each line is the speaker's SideLetter, then the message.
  const std::vector<std::string>& Chat() const { return _chat.Items(); }

  // The player's actions. A local match acts at once; a client's copy asks the server.
  void Move(int from, int die);
  /// Takes back the last move of this turn.
  void Undo();
  /// Passes the dice, once no legal move is left.
  void Done();
  void Say(std::string_view text);

  // For the authority's host.
  /// White moves first. The computer's side has no connection.
  void Begin(const std::string& whiteUsername, const std::string& blackUsername, Platform::Connection white,
             Platform::Connection black, std::optional<Side> bot = std::nullopt);
  /// A forfeit by the other side. Nothing once the match has a winner.
  void AwardTo(Side side);
  void SetBothHere(bool bothHere) { _bothHere.Set(bothHere); }
  /// From now on the side is played by this connection.
  void Reattach(Side side, Platform::Connection connection) { SeatOf(side).Connection = std::move(connection); }
  /// Raised at most once, with the winner. A handler may destroy the match.
  Platform::Event<Side> Decided;

 private:
  enum class Award { None, White, Black };

  /// What the authority keeps about one side.
  struct Seat {
    Platform::Connection Connection;
    /// Since the side's last move.
    int Timeouts = 0;
    /// Chat messages in this turn.
    int Said = 0;
  };

  static constexpr double BotWatchesTheRoll = 2.6;
  static constexpr double BotThinksFor = 0.8;
  static constexpr double BotAnswersAfter = 1.5;

  void OnFrame() override;
  void OnClientStarted() override;
  void OnClientStopped() override;

  bool Running() const { return _turn && !_decided; }
  Seat& SeatOf(Side side) { return _seats[static_cast<std::size_t>(side)]; }
  const Platform::Connection& ConnectionOf(Side side) { return SeatOf(side).Connection; }
  bool PlayerIsToMove() const { return Running() && _turn->Side() != _bot; }
  bool IsToMove(const Platform::Connection& sender) { return Running() && sender == ConnectionOf(_turn->Side()); }

  void MoveChecker(const Platform::Connection& sender, int from, int die);
  void UndoMove(const Platform::Connection& sender);
  void FinishTurn(const Platform::Connection& sender);
  void SayToServer(const Platform::Connection& sender, std::string_view text);

  void StartTurn(Side side);
  Turn Rolled(Side side);
  int Roll();
  void Play(Game::Move move);
  void Rewind();
  void Finish();
  void Publish();
  void RunClock();
  void Decide(Side winner);

  void Said(Side side, std::string_view text);
  void AddToChat(Side side, std::string_view message);
  void BotSpeaks();
  bool PlayedForTheBot();

  Platform::Synced<std::string> _whiteUsername{*this, 0};
  Platform::Synced<std::string> _blackUsername{*this, 1};
  Platform::Synced<std::string> _state{*this, 2};
  Platform::Synced<int> _secondsLeft{*this, 3};
  Platform::Synced<Award> _awarded{*this, 4};
  Platform::Synced<bool> _bothHere{*this, 5, true};
  Platform::SyncedList<std::string> _chat{*this, 6};

  Platform::RemoteCall<int, int> _moveChecker{*this, 0, std::bind_front(&MatchController::MoveChecker, this)};
  Platform::RemoteCall<> _undoMove{*this, 1, std::bind_front(&MatchController::UndoMove, this)};
  Platform::RemoteCall<> _finishTurn{*this, 2, std::bind_front(&MatchController::FinishTurn, this)};
  Platform::RemoteCall<std::string> _sayToServer{*this, 3, std::bind_front(&MatchController::SayToServer, this)};

  // The rest is the authority's alone.
  Board _board = Board::Empty();
  /// Plays on _board. None before Begin, and once the match is awarded.
  std::optional<Turn> _turn;
  std::array<Seat, 2> _seats;
  double _deadline = 0;
  bool _decided = false;

  // The turn as it began, and its moves since: a take-back replays all but the last.
  Board _dealt = Board::Empty();
  std::vector<int> _rolled;
  std::vector<Game::Move> _played;

  std::optional<Side> _bot;
  double _botPlaysAt = 0;
  std::optional<std::string_view> _botLine;
  double _botSaysAt = 0;
  std::size_t _botLinesSaid = 0;
};

}  // namespace Mirabo::Game
