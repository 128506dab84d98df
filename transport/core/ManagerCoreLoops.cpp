#include <algorithm>

#include "platform/runtime/Workers.h"
#include "transport/core/ManagerCore.h"

namespace RavlinSocket::inline Core {
namespace {

constexpr std::size_t MaintenancePeriodMilliseconds = 50;

}  // namespace

void ManagerCore::VisitInTurn(std::size_t periodMilliseconds, const std::stop_token& stop, const auto& visit) {
  std::size_t cursor = 0;
  std::chrono::milliseconds pause{0};
  PooledVector<ConnectionPtr> turns;
  while (Platform::SleepFor(pause, stop)) {
    const auto count = std::max<std::size_t>(1, Connections.Count());
    pause = std::chrono::milliseconds(std::max<std::size_t>(1, periodMilliseconds / count));
    const Ticks nowTicks = NowTicks(*_clock);
    // One lock for the batch; a connection removed meanwhile is visited once more, and finds itself closed.
    Connections.GetConnectionsAndIncreaseIndex(cursor, std::max<std::size_t>(1, count / periodMilliseconds), turns);
    try {
      for (const auto& connection : turns) visit(nowTicks, connection);
    } catch (...) {
      OnUnhandledException(std::current_exception());
    }
    turns.clear();
  }
}

void ManagerCore::MaintenanceLoop(TransmissionEngine& sender, const std::stop_token& stop) {
  VisitInTurn(MaintenancePeriodMilliseconds, stop, [&](Ticks nowTicks, const ConnectionPtr& connection) {
    if (!PerformKeepAlive(nowTicks, connection, sender, stop)) return;
    RetransmitReliable(nowTicks, connection, sender, stop);
    TimeoutAssembledSegments(nowTicks, *connection);
    if (_isRateLimited) connection->ResetInboundRateCounters(nowTicks);
  });
}

void ManagerCore::PendingAckLoop(TransmissionEngine& sender, std::uint32_t intervalMilliseconds,
                                 const std::stop_token& stop) {
  const auto period = std::clamp(intervalMilliseconds, ReliableConfig::MinimumAckBatchIntervalMilliseconds,
                                 ReliableConfig::MaximumAckBatchIntervalMilliseconds);
  PooledVector<TransmissionEngine::Ack> acks;
  VisitInTurn(period, stop, [&](Ticks, const ConnectionPtr& connection) {
    const auto sequences = connection->Reliable.TakePendingAcks();
    if (sequences.empty() || connection->State() != ConnectionState::Connected) return;
    for (const auto sequence : sequences) acks.push_back({connection, sequence});
    sender.SendAcks(acks, stop);
    acks.clear();
  });
}

bool ManagerCore::PerformKeepAlive(Ticks nowTicks, const ConnectionPtr& connection, TransmissionEngine& sender,
                                   const std::stop_token& stop) {
  if (connection->State() == ConnectionState::Disconnected) return false;
  if (nowTicks - connection->LastReceivedTicks() > _connectionTimeoutTicks) {
    if (CloseIfRegistered(connection)) {
      HandleViolation({.EndPoint = connection->RemoteEndPoint(),
                       .Signature = connection->Signature(),
                       .Reason = ViolationReason::Timeout,
                       .Action = ViolationAction::Kick});
    }
    return false;
  }
  if (connection->TakeKeepAliveTurn(nowTicks, _connectionKeepAliveTicks)) sender.SendKeepAliveAsync(*connection, stop);
  return true;
}

void ManagerCore::RetransmitReliable(Ticks nowTicks, const ConnectionPtr& connection, TransmissionEngine& sender,
                                     const std::stop_token& stop) {
  if (connection->State() != ConnectionState::Connected || connection->Reliable.PendingCount() == 0) return;
  const auto overdue = connection->Reliable.TakeOverdue(nowTicks, _reliableResendTicks, _maximumReliableRetries);
  for (const auto& message : overdue.Resend) {
    Counters->OnReliableResend();
    sender.SendDatagramsAsync(*connection, *message, stop);
  }
  if (!overdue.IsExhausted) return;
  Counters->OnLost();
  HandleViolation({connection->RemoteEndPoint(), connection->Signature(), ViolationReason::ReliableExhausted,
                   connection, 0, ViolationReliableExhausted, ViolationAction::Kick});
}

void ManagerCore::TimeoutAssembledSegments(Ticks nowTicks, RavlinConnection& connection) const {
  if (_segmentAssemblyTimeoutTicks == UnsetSegmentAssemblyTimeoutTicks) return;
  if (const auto reassembler = connection.Reassembler()) {
    reassembler->RemoveExpiredSegments(nowTicks, _segmentAssemblyTimeoutTicks);
  }
}

}  // namespace RavlinSocket::inline Core
