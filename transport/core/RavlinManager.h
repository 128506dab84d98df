#pragma once

#include <memory>
#include <stop_token>
#include <vector>

#include "transport/connections/ConnectionManager.h"
#include "transport/core/Events.h"
#include "transport/core/RavlinConfig.h"
#include "transport/diagnostics/Telemetry.h"
#include "transport/security/SecurityProvider.h"

namespace RavlinSocket::inline Core {

class ManagerCore;

/// One UDP peer, client or server. Construct it, subscribe, start it, then connect or wait for handshakes.
///
/// Any thread may connect, send and disconnect, also from a handler; start, stop and disposal must not overlap.
/// Misuse is a std::logic_error, and whatever happens on the wire is an event, raised on the thread that finds it. A
/// slow handler holds up its socket.
///
/// The background threads share what they work on, so a manager may be stopped and dropped at once, even by one of
/// its own handlers. A handler may then still be running: let it own what it touches, or wait for the stop.
class RavlinManager {
  std::shared_ptr<ManagerCore> _core;

 public:
  /// Keeps the record itself, not a copy, and opens no socket. Throws when the record is missing or unusable.
  explicit RavlinManager(std::shared_ptr<const RavlinConfig> config,
                         std::shared_ptr<const Platform::Clock> clock = Platform::Clock::System());
  RavlinManager(const RavlinManager&) = delete;
  RavlinManager& operator=(const RavlinManager&) = delete;
  /// Disposes. It waits only for a manager that is still running, and never on a background thread.
  ~RavlinManager();

  const RavlinConfig& Config() const;
  const Diagnostics::Telemetry& Telemetry() const;
  ConnectionManager& Connections() const;
  SecurityProvider& Security() const;
  bool IsRunning() const;
  /// Where the sockets are bound, with the ports that the system chose. Empty unless running.
  std::vector<EndPoint> LocalEndPoints() const;

  /// Binds and starts everything before it returns, and throws when no endpoint binds. Stopping the token ends the
  /// loops.
  Future<> StartAsync(const std::stop_token& stop = {});

  /// Frees the ports at once; ready when the loops have ended, or after five seconds. Peers are not told. The
  /// connections, the blacklist and the counters carry over to the next start.
  Future<> StopAsync();

  /// Sends a handshake and gives the connection, still Pending; ConnectionEstablished tells of the answer.
  Future<ConnectionPtr> ConnectAsync(const EndPoint& endPoint, const std::stop_token& stop = {});

  /// The payload is copied before this returns. Like ConnectAsync and DisconnectAsync it fails through its future,
  /// which is ready on return unless the latency simulator holds a datagram back.
  Future<> SendAsync(const ConnectionPtr& connection, ByteView payload, bool isReliable,
                     const std::stop_token& stop = {});

  /// Sends the bytes without a header. Throws when not running.
  Future<> SendRawAsync(const EndPoint& target, ByteView data, const std::stop_token& stop = {});

  /// Tells the peer, once and unreliably, then closes the connection.
  Future<> DisconnectAsync(const ConnectionPtr& connection, const std::stop_token& stop = {});

  /// Stops for good, blocking for up to five seconds. Not for handlers, which it would wait for.
  void Dispose();
  Future<> DisposeAsync();

  /// Reliable payloads come once and in order. A handler's exception goes to UnhandledException.
  PacketReceivedEvent& PacketReceived;
  PacketSentEvent& PacketSent;
  ConnectionEvent& ConnectionEstablished;
  ConnectionEvent& ConnectionClosed;
  ConnectionFailedEvent& ConnectionFailed;
  /// The last handler's answer is applied; the proposed action when there is none, or it throws.
  ViolationEvent& ViolationDetected;
  /// Its handlers must not throw: that ends the loop that raised it.
  UnhandledExceptionEvent& UnhandledException;
  /// With AllowUnknownPackets. Any answer but Allowed makes the datagram a violation.
  UnknownPacketEvent& UnknownPacketReceived;
};

}  // namespace RavlinSocket::inline Core
