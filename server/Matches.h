#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/match/MatchController.h"
#include "platform/engine/Engine.h"
#include "server/AccountStore.h"
#include "server/Sessions.h"

namespace Mirabo::Server {

/// Takes two players from an accepted invitation through a match and its rematches. They sit at a table, which waits
/// for both to be ready, then holds the match, and is freed when both have got up from it.
class Matches {
 public:
  /// In real time.
  static constexpr double SecondsToGetReady = 30;

  Matches(Platform::Engine& engine, Platform::ServerManager& server, AccountStore& accounts, Sessions& sessions);

  /// The player is no longer free.
  Platform::Event<AccountId> Engaged;

  /// Neither may be playing.
  void Open(AccountId white, AccountId black);
  /// From Open, or the start of a rematch, until the match is decided or called off.
  bool IsPlaying(AccountId player) const;

 private:
  enum class Stage { Waiting, Playing, Over };

  struct Seat {
    AccountId Player = 0;
    /// Has the game screen open on a live connection.
    bool Present = false;
    bool WantsRematch = false;
  };

  struct Table {
    Seat White;
    Seat Black;
    double CallOffAt = 0;
    Stage At = Stage::Waiting;
    Platform::Handle<Game::MatchController> Match;

    Seat& SeatOf(AccountId player) { return player == White.Player ? White : Black; }
    Seat& Opposite(AccountId player) { return player == White.Player ? Black : White; }
    Game::Side SideOf(AccountId player) const { return player == White.Player ? Game::Side::White : Game::Side::Black; }
    bool BothPresent() const { return White.Present && Black.Present; }
  };

  std::shared_ptr<Table> TableOf(AccountId player) const;
  void Announce(Table& table, AccountId to);
  void Resume(AccountId player);
  void Ready(AccountId player);
  void Rematch(AccountId player);
  void Leave(AccountId player);
  void StepAway(AccountId player);
  void Begin(const std::shared_ptr<Table>& table);
  void Conclude(Table& table, Game::Side winner);
  void CallOffOverdue();
  void CallOff(Table& table, const std::string& why);
  void GetUp(AccountId player);

  Platform::Engine& _engine;
  Platform::ServerManager& _server;
  AccountStore& _accounts;
  Sessions& _sessions;
  /// By seated player. Whoever may unseat one holds on to the table meanwhile.
  std::map<AccountId, std::shared_ptr<Table>> _tables;
  std::vector<Platform::Subscription> _subscriptions;
};

}  // namespace Mirabo::Server
