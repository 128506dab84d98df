#include <fmt/core.h>

#include <stdexcept>

#include "platform/runtime/Workers.h"
#include "transport/core/ManagerCore.h"

namespace RavlinSocket::inline Core {

Future<ConnectionPtr> ManagerCore::Connect(const EndPoint& target, const std::stop_token& stop) {
  if (!IsRunning()) throw std::logic_error("Engine not started.");
  const auto run = _run.Get();
  const auto endPoint = run->Sender->AsSeenBySocket(target);
  const auto signature = Security.ComputeSignature(endPoint);
  if (Security.IsBlacklisted(signature)) {
    OnConnectionFailed({target, ConnectionRejectedReason::Blacklisted, std::nullopt});
    throw std::logic_error("Remote endpoint is blacklisted.");
  }

  const auto connection = Connections.CreateNew(endPoint, signature, NowTicks(*_clock));
  const auto sent = run->Sender->SendHandshakeAsync(endPoint, {connection->Life()}, stop);
  return sent.Then([this, keepAlive = shared_from_this(), run, connection, stop] {
    if (Config->NatTraversal.Mode == NatTraversalMode::FullCone) {
      Launch(*run, [this, run, connection, stop] { NatPunch(*run, *connection, stop); });
    }
    // NOLINTNEXTLINE(performance-no-automatic-move): a continuation is called as const, so it copies what it holds.
    return connection;
  });
}

Future<> ManagerCore::Send(RavlinConnection& connection, ByteView payload, bool isReliable,
                           const std::stop_token& stop) {
  const auto run = EnsureRunning();
  auto& sender = *run->Sender;
  Future<> sent;
  if (std::ssize(payload) > _maximumUnsegmentedPayload) {
    isReliable = SegmentsReliably(payload.size(), isReliable);
    sent = sender.SendSegmentedAsync(connection, payload, isReliable, *connection.GetOrRentSplitter(*Config), stop);
  } else if (isReliable) {
    sent = sender.SendReliableUnsegmentedAsync(connection, payload, stop);
  } else {
    sent = sender.SendUnreliableUnsegmentedAsync(connection, payload, stop);
  }
  return RaisePacketSentAfter(sent, {connection.RemoteEndPoint(), payload, isReliable});
}

bool ManagerCore::SegmentsReliably(std::size_t payloadSize, bool isReliable) const {
  if (!_isSegmentingEnabled) {
    throw std::logic_error(fmt::format(
        "Payload ({0} bytes) exceeds the MTU-based limit ({1} bytes). Set MaximumSegments to enable segmentation.",
        payloadSize, _maximumUnsegmentedPayload));
  }
  const UnreliableSegmentMode mode = Config->UnreliableSegmentMode;
  if (!isReliable && mode == UnreliableSegmentMode::Disabled) {
    throw std::logic_error(
        fmt::format("Unreliable payload ({0} bytes) exceeds the MTU-based limit ({1} bytes). "
                    "Set UnreliableSegmentMode or reduce payload size.",
                    payloadSize, _maximumUnsegmentedPayload));
  }
  return isReliable || mode == UnreliableSegmentMode::SegmentReliable;
}

Future<> ManagerCore::RaisePacketSentAfter(const Future<>& sent, const PacketSentEventArgs& packet) {
  if (sent.IsReady()) return sent.Then([&] { OnPacketSent(packet); });
  // By then the caller may have reused its buffer.
  PooledVector<std::uint8_t> copy(packet.Payload.begin(), packet.Payload.end());
  return sent.Then([self = shared_from_this(), packet, copy = std::move(copy)] {
    self->OnPacketSent({packet.EndPoint, copy, packet.IsReliable});
  });
}

Future<> ManagerCore::SendRaw(const EndPoint& target, ByteView data, const std::stop_token& stop) {
  return EnsureRunning()->Sender->SendRawAsync(data, target, stop);
}

Future<> ManagerCore::Disconnect(const ConnectionPtr& connection, const std::stop_token& stop) {
  // The peer would take an old record's goodbye for that of its successor.
  const auto current = Connections.Find(connection->RemoteEndPoint());
  const bool isReplaced = current && current != connection;
  const auto run = _run.Get();
  const auto sent = run && !isReplaced ? run->Sender->SendDisconnectAsync(*connection, stop) : Future<>();
  return sent.Then([self = shared_from_this(), connection] {
    self->Connections.Remove(connection);
    connection->Close();
    self->OnConnectionClosed(connection);
  });
}

std::shared_ptr<ManagerCore::Run> ManagerCore::EnsureRunning() const {
  if (!IsRunning()) throw std::logic_error("Engine is not running.");
  return _run.Get();
}

void ManagerCore::NatPunch(Run& run, RavlinConnection& connection, const std::stop_token& callerStop) {
  std::stop_source either;
  const auto stopEither = [&] { either.request_stop(); };
  const std::stop_callback byCaller(callerStop, stopEither);
  const std::stop_callback byManager(run.Stopper.get_token(), stopEither);
  try {
    const bool isExhausted = PunchUntilExhausted(*run.Sender, connection, either.get_token());
    if (isExhausted && connection.State() != ConnectionState::Connected) {
      OnConnectionFailed({connection.RemoteEndPoint(), ConnectionRejectedReason::NatTraversalFailed, std::nullopt});
    }
  } catch (const Platform::Cancelled&) {
    // Stopped while the simulator held a datagram back.
  } catch (const std::system_error&) {
    // The socket is closed or the peer unreachable; the record times out like any silent one.
  } catch (...) {
    OnUnhandledException(std::current_exception());
  }
}

bool ManagerCore::PunchUntilExhausted(TransmissionEngine& sender, RavlinConnection& connection,
                                      const std::stop_token& stop) {
  const auto& nat = Config->NatTraversal;
  const auto& target = connection.RemoteEndPoint();
  const auto isStillWantedAfter = [&](std::uint32_t milliseconds) {
    return Platform::SleepFor(std::chrono::milliseconds(milliseconds), stop) &&
           connection.State() == ConnectionState::Pending && connection.IsRegistered();
  };

  if (!isStillWantedAfter(nat.FullCone.DirectAttemptMilliseconds)) return false;
  for (std::uint32_t attempt = 0; attempt < nat.MaximumAttempts; ++attempt) {
    if (attempt > 0 && !isStillWantedAfter(nat.IntervalMilliseconds)) return false;
    for (std::uint32_t probe = 0; probe < nat.ProbeCount; ++probe) sender.SendNatProbeAsync(target, stop).Get();
    sender.SendHandshakeAsync(target, {connection.Life()}, stop).Get();
  }
  return true;
}

}  // namespace RavlinSocket::inline Core
