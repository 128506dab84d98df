/*
 * Seats two players at a shared table and moves it from Waiting to Playing to Over, and back to
 * Playing for a rematch. Client messages, departures and the engine's update drive these steps.
 * _tables holds the table once under each player, and GetUp takes a player out of it. A player who
 * steps away before the end keeps the seat and can return through Ready, but once the match is
 * over, stepping away gives up the seat.
 */
#include "server/Matches.h"

#include <fmt/core.h>

#include "online/Messages.h"

namespace Mirabo::Server {

using Game::MatchController;
using Game::Side;

Matches::Matches(Platform::Engine& engine, Platform::ServerManager& server, AccountStore& accounts, Sessions& sessions)
    : _engine(engine), _server(server), _accounts(accounts), _sessions(sessions) {
  const auto keep = [this](Platform::Subscription subscription) { _subscriptions.push_back(std::move(subscription)); };
  keep(sessions.On<Net::ResumeMatchBroadcast>([this](AccountId sender, auto&) { Resume(sender); }));
  keep(sessions.On<Net::ReadyForMatchBroadcast>([this](AccountId sender, auto&) { Ready(sender); }));
  keep(sessions.On<Net::RematchBroadcast>([this](AccountId sender, auto&) { Rematch(sender); }));
  keep(sessions.On<Net::LeaveMatchBroadcast>([this](AccountId sender, auto&) { Leave(sender); }));
  keep(sessions.Departed.Subscribe([this](AccountId player) { StepAway(player); }));
  keep(engine.On(Platform::Phase::Update).Subscribe([this] { CallOffOverdue(); }));
}

void Matches::Open(AccountId white, AccountId black) {
  const auto table = std::make_shared<Table>(Table{{white}, {black}, _engine.Time().Real() + SecondsToGetReady});
  for (const AccountId player : {white, black}) {
    // The player may still sit at a finished table, waiting for a rematch. Seating comes before
    // Engaged, so its handlers already find the player playing.
    GetUp(player);
    _tables[player] = table;
    Engaged.Raise(player);
    Announce(*table, player);
  }
}

bool Matches::IsPlaying(AccountId player) const {
  const auto table = TableOf(player);
  return table && table->At != Stage::Over;
}

std::shared_ptr<Matches::Table> Matches::TableOf(AccountId player) const {
  const auto found = _tables.find(player);
  return found == _tables.end() ? nullptr : found->second;
}

void Matches::Announce(Table& table, AccountId to) {
  _sessions.Send(to, Net::MatchStartingBroadcast{_accounts.Get(table.Opposite(to).Player).Name});
}

// The menu asks this every time it opens, so it also says that the player is not at the board.
void Matches::Resume(AccountId player) {
  StepAway(player);
  // A table is left here only while its match is waiting or running, because StepAway has just
  // taken the player away from a finished one.
  if (const auto table = TableOf(player)) Announce(*table, player);
}

void Matches::Ready(AccountId player) {
  const auto table = TableOf(player);
  // The match ended while the game screen was loading, too early for the screen to hear of it.
  if (!table) return _sessions.Send(player, Net::MatchOffBroadcast{"This match is no longer on."});
  // A repeated message changes nothing: exchange gives back the old value, which is true for a
  // player already present.
  if (std::exchange(table->SeatOf(player).Present, true)) return;

  if (table->At == Stage::Waiting) {
    if (table->BothPresent()) Begin(table);
    return;
  }
  // Only a running match gets here, since no absent player keeps a seat at a finished one. The
  // player may be back on a new connection, so the match is given the current one.
  table->Match->Reattach(table->SideOf(player), _sessions.ConnectionOf(player));
  table->Match->SetBothHere(table->BothPresent());
  _server.AddObserver(*table->Match, _sessions.ConnectionOf(player));
}

void Matches::Rematch(AccountId player) {
  const auto table = TableOf(player);
  if (!table || table->At != Stage::Over) return;
  table->SeatOf(player).WantsRematch = true;
  // The first request only sets the flag, and the second starts the match. An opponent who got up
  // is no longer present, so nobody gets a rematch against an empty seat.
  if (!table->BothPresent() || !table->Opposite(player).WantsRematch) return;

  // Begin overwrites the table's handle, so the old match has to be despawned first.
  _server.Despawn(*table->Match);
  Begin(table);
  Engaged.Raise(table->White.Player);
  Engaged.Raise(table->Black.Player);
}

void Matches::Leave(AccountId player) {
  const auto table = TableOf(player);
  if (!table) return;
  if (table->At == Stage::Waiting) return CallOff(*table, fmt::format("{} left.", _accounts.Get(player).Name));
  // The win is awarded before GetUp, which can despawn the match if the opponent has left the
  // table too.
  if (table->At == Stage::Playing) table->Match->AwardTo(table->SideOf(table->Opposite(player).Player));
  GetUp(player);
}

void Matches::StepAway(AccountId player) {
  const auto table = TableOf(player);
  if (!table) return;
  if (table->At == Stage::Over) return GetUp(player);
  table->SeatOf(player).Present = false;
  if (table->Match) table->Match->SetBothHere(false);
}

void Matches::Begin(const std::shared_ptr<Table>& table) {
  auto& match = _server.Spawn<MatchController>(MatchController::TemplateName);
  table->Match = match;
  table->At = Stage::Playing;
  for (Seat* seat : {&table->White, &table->Black}) {
    seat->WantsRematch = false;
    _server.AddObserver(match, _sessions.ConnectionOf(seat->Player));
  }
  // The match keeps this handler, so a strong pointer in it would hold the table alive after both
  // players had got up. Subscribing before the match begins means that no decision is missed.
  match.Keep(match.Decided.Subscribe([this, weakTable = std::weak_ptr(table)](Side winner) {
    if (const auto decided = weakTable.lock()) Conclude(*decided, winner);
  }));

  const AccountId white = table->White.Player;
  const AccountId black = table->Black.Player;
  match.Begin(_accounts.Get(white).Name, _accounts.Get(black).Name, _sessions.ConnectionOf(white),
              _sessions.ConnectionOf(black));
}

void Matches::Conclude(Table& table, Side winner) {
  table.At = Stage::Over;
  // Present players stay seated for a possible rematch. If both are away, both map entries go
  // here, and the table lives on only through the caller's pointer.
  for (const Seat* seat : {&table.White, &table.Black}) {
    if (!seat->Present) GetUp(seat->Player);
  }

  const AccountId won = (winner == Side::White ? table.White : table.Black).Player;
  const AccountId lost = table.Opposite(won).Player;
  _accounts.RecordResult(won, lost);
  for (const AccountId player : {won, lost}) {
    // Read after RecordResult, so the totals include this match.
    const Account account = _accounts.Get(player);
    _sessions.Send(player, Net::ProfileRecordBroadcast{account.Wins, account.Losses});
  }
}

void Matches::CallOffOverdue() {
  const double now = _engine.Time().Real();
  std::vector<std::shared_ptr<Table>> overdue;
  for (const auto& [player, table] : _tables) {
    // Each table is in the map twice, so only White's entry counts. One opened at 100 seconds is
    // called off by the first update at 130 or later. They are collected first because CallOff
    // erases from the map being walked.
    if (player == table->White.Player && table->At == Stage::Waiting && now >= table->CallOffAt) {
      overdue.push_back(table);
    }
  }
  for (const auto& table : overdue) CallOff(*table, "The other player was not ready in time.");
}

void Matches::CallOff(Table& table, const std::string& why) {
  for (const Seat* seat : {&table.White, &table.Black}) {
    // Must come before GetUp, which clears Present. An absent player gets no message now, but is
    // told on sending Ready.
    if (seat->Present) _sessions.Send(seat->Player, Net::MatchOffBroadcast{why});
    GetUp(seat->Player);
  }
}

void Matches::GetUp(AccountId player) {
  const auto table = TableOf(player);
  if (!table) return;
  _tables.erase(player);
  table->SeatOf(player).Present = false;
  if (!table->Match) return;

  table->Match->SetBothHere(false);
  _server.RemoveObserver(*table->Match, _sessions.ConnectionOf(player));
  // The opponent has left if their entry is gone or points to another table, as when both move
  // from a finished match to a new one. The last to get up removes the match.
  if (TableOf(table->Opposite(player).Player) != table) _server.Despawn(*table->Match);
}

}  // namespace Mirabo::Server
