/*
 * Screens incoming handshakes, then sets up, answers or restarts connections. Screening comes
 * before GetOrAdd, so a refused peer leaves no connection behind. A connection that is not yet
 * connected goes to Establish; a connected one goes to ProcessFurtherHandshake, which decides what
 * the new handshake means.
 */
#include "transport/engines/IngressEngine.h"

namespace RavlinSocket::inline Transport {

void IngressEngine::ProcessHandshake(const Inbound& datagram, ByteView payload) {
  const auto signature = _security.ComputeSignature(datagram.From, payload);
  if (const auto refusal = ScreenHandshake(datagram, signature, payload)) return _listener.OnConnectionFailed(*refusal);

  const auto [connection, isFound] = _connections.GetOrAdd(datagram.From, signature, datagram.NowTicks);
  if (!isFound) {
    // The peer may know us already, from the handshake that its challenge earned.
    if (const auto life = _nat.TakeInvitation(datagram.From)) connection->SetLife(*life);
  }
  if (connection->State() == ConnectionState::Connected) {
    return ProcessFurtherHandshake(connection, payload, datagram.NowTicks);
  }
  // A record that was there already is our own connect, and this is its answer.
  Establish(connection, payload, !isFound);
}

std::optional<ConnectionFailedEventArgs> IngressEngine::ScreenHandshake(const Inbound& datagram,
                                                                        std::uint64_t signature, ByteView payload) {
  using enum ConnectionRejectedReason;
  const auto& from = datagram.From;
  if (_security.IsBlacklisted(signature)) return {{from, Blacklisted, std::nullopt}};

  const std::uint32_t limit = _config.MaximumConcurrentConnections;
  // A peer that already has a record takes no new place, so it passes even when the limit is
  // reached. A limit of 0 means none.
  if (limit != 0 && !datagram.Connection && _connections.Count() >= limit) {
    return {{from, ServerFull, "Connection limit reached"}};
  }
  // The check also records the handshake, so its place matters. One refused for a full server is
  // not recorded and may come again unchanged; one that the validator refuses is recorded, and a
  // repeat is then reported as a replay.
  if (IsReplay(signature, payload, datagram.NowTicks)) return {{from, SignatureRejected, "Handshake replay detected"}};

  const auto validator = _config.Security.SignatureValidator.Get();
  if (validator && !validator->Validate(from, signature, payload)) {
    return {{from, SignatureRejected, "Validator returned false"}};
  }
  return std::nullopt;
}

bool IngressEngine::IsReplay(std::uint64_t signature, ByteView payload, Ticks nowTicks) {
  const auto key = DefaultSignatureProvider::Mix(signature, payload);
  // A failed emplace keeps the time of the first sighting, so repeats do not prolong an entry.
  if (!_config.Security.DisableHandshakeReplayProtection && !_seenHandshakes.emplace(key, nowTicks).second) return true;
  if (_handshakeEviction.TakeTurn(nowTicks)) {
    // With a timeout of 10,000 ms, a sweep removes entries older than 20 seconds. They may stay
    // longer, as sweeps are at least a minute apart and need a handshake to set them off.
    const Ticks staleTicks = 2 * TicksFromMilliseconds(_config.Connection.TimeoutMilliseconds);
    std::erase_if(_seenHandshakes, [&](const auto& entry) { return nowTicks - entry.second > staleTicks; });
  }
  return false;
}

void IngressEngine::ProcessFurtherHandshake(const ConnectionPtr& connection, ByteView payload, Ticks nowTicks) {
  using enum HandshakeTracker::Meaning;
  connection->NoteReceived(nowTicks);
  switch (
      connection->JudgeHandshake(payload, nowTicks, TicksFromMilliseconds(_config.Connection.TimeoutMilliseconds))) {
    case RepeatedAnswer: return;
    // The connection stands as it is; only the answer goes out again.
    case RepeatedRequest: return Answer(*connection);
    // The peer last reset on an answer of ours, as we did when we sent it: our own numbering already agrees.
    case Echo: return connection->ResetInbound();
    // The listener hears of the close before Establish reports the same connection as new.
    case Restart:
      connection->ResetForReconnect();
      _listener.OnConnectionClosed(connection);
      return Establish(connection, payload, true);
  }
}

void IngressEngine::Establish(const ConnectionPtr& connection, ByteView payload, bool shouldAnswer) {
  // If the connection declines, nothing is answered or reported. Otherwise the answer leaves
  // first, ahead of whatever the listener sends when told.
  if (!connection->Establish(payload, NowTicks(_clock))) return;
  if (shouldAnswer) Answer(*connection);
  _listener.OnConnectionEstablished(connection);
}

void IngressEngine::Answer(RavlinConnection& connection) {
  // SendHandshakeAsync knows only the endpoint and cannot note the sending on the connection, so
  // it is done here.
  connection.NoteSent(NowTicks(_clock));
  _sender->SendHandshakeAsync(connection.RemoteEndPoint(), {.Life = connection.Life(), .IsAnswer = true}, _stop);
}

}  // namespace RavlinSocket::inline Transport
