#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "transport/engines/IngressEngine.h"

namespace RavlinSocket::inline Core {

/// What a RavlinManager is a handle to, and where its operations are described. Every background thread holds it, so
/// it lives until the last of them has ended.
class ManagerCore final : public IIngressListener, public std::enable_shared_from_this<ManagerCore> {
 public:
  static constexpr auto ViolationReliableExhausted = "Connection exceeded the maximum reliable packet retry limit.";
  /// Assemblies never expire.
  static constexpr Ticks UnsetSegmentAssemblyTimeoutTicks = 0;

  ManagerCore(std::shared_ptr<const RavlinConfig> config, std::shared_ptr<const Platform::Clock> clock);

  // ManagerCore.cpp: the life cycle.
  bool IsRunning() const { return _isStarted; }
  std::vector<EndPoint> LocalEndPoints() const;
  void Start(const std::stop_token& stop);
  /// Ready when the background threads have ended, however long that takes.
  Future<> Stop();
  Future<> Dispose();

  // ManagerCoreTraffic.cpp. These throw what the manager's futures fail with.
  Future<ConnectionPtr> Connect(const EndPoint& target, const std::stop_token& stop);
  Future<> Send(RavlinConnection& connection, ByteView payload, bool isReliable, const std::stop_token& stop);
  Future<> SendRaw(const EndPoint& target, ByteView data, const std::stop_token& stop);
  Future<> Disconnect(const ConnectionPtr& connection, const std::stop_token& stop);

  const std::shared_ptr<const RavlinConfig> Config;
  const std::shared_ptr<Telemetry> Counters;
  SecurityProvider Security;
  ConnectionManager Connections;

  PacketReceivedEvent PacketReceived;
  PacketSentEvent PacketSent;
  ConnectionEvent ConnectionEstablished;
  ConnectionEvent ConnectionClosed;
  ConnectionFailedEvent ConnectionFailed;
  ViolationEvent ViolationDetected;
  UnhandledExceptionEvent UnhandledException;
  UnknownPacketEvent UnknownPacketReceived;

 private:
  /// From one start to its stop.
  struct Run {
    std::vector<SocketPtr> Sockets;
    std::shared_ptr<TransmissionEngine> Sender;
    std::stop_source Stopper;
    /// Passes the starter's token on to the stopper.
    std::optional<std::stop_callback<std::function<void()>>> Link;
    std::mutex TasksMutex;
    std::vector<Future<>> Tasks;
  };

  std::vector<SocketPtr> BindSockets();
  void StartLoops(const std::shared_ptr<Run>& run);
  /// Runs the task on a thread of its own, which a stop waits for.
  void Launch(Run& run, std::function<void()> task);

  std::shared_ptr<Run> EnsureRunning() const;
  bool SegmentsReliably(std::size_t payloadSize, bool isReliable) const;
  Future<> RaisePacketSentAfter(const Future<>& sent, const PacketSentEventArgs& packet);
  void NatPunch(Run& run, RavlinConnection& connection, const std::stop_token& callerStop);
  /// False when it was stopped, or the connection stopped being Pending before the attempts ran out.
  bool PunchUntilExhausted(TransmissionEngine& sender, RavlinConnection& connection, const std::stop_token& stop);

  // ManagerCoreEvents.cpp
  void PayloadDelivered(const PacketReceivedEventArgs& packet) override;
  void OnConnectionEstablished(const ConnectionPtr& connection) override;
  void OnConnectionClosed(const ConnectionPtr& connection) override;
  void OnConnectionFailed(const ConnectionFailedEventArgs& failure) override;
  void ViolationOccurred(ViolationEventArgs violation) override { HandleViolation(std::move(violation)); }
  void OnUnhandledException(std::exception_ptr error) override;
  FilterResult OnUnknownPacketReceived(const EndPoint& from, ByteView packet) override;
  void OnPacketSent(const PacketSentEventArgs& packet);
  /// Asks the handlers and applies their answer. A kick hits the violation's own connection and no other.
  void HandleViolation(ViolationEventArgs violation);
  /// Closes the connection and says so; false when someone else had removed it first.
  bool CloseIfRegistered(const ConnectionPtr& connection);
  /// A kick. With `canBlacklist` it also blacklists the endpoint's plain signature, which no violation asks for: the
  /// policy blacklists the signature that the violation names.
  void DisconnectAndBlacklist(const ConnectionPtr& connection, bool canBlacklist);

  // ManagerCoreLoops.cpp
  /// Visits every connection about once in each period, a few at a time so that no pass is long.
  void VisitInTurn(std::size_t periodMilliseconds, const std::stop_token& stop, const auto& visit);
  void MaintenanceLoop(TransmissionEngine& sender, const std::stop_token& stop);
  void PendingAckLoop(TransmissionEngine& sender, std::uint32_t intervalMilliseconds, const std::stop_token& stop);
  /// Whether the connection is still alive.
  bool PerformKeepAlive(Ticks nowTicks, const ConnectionPtr& connection, TransmissionEngine& sender,
                        const std::stop_token& stop);
  void RetransmitReliable(Ticks nowTicks, const ConnectionPtr& connection, TransmissionEngine& sender,
                          const std::stop_token& stop);
  void TimeoutAssembledSegments(Ticks nowTicks, RavlinConnection& connection) const;

  const std::shared_ptr<const Platform::Clock> _clock;
  const Ticks _connectionKeepAliveTicks;
  const Ticks _connectionTimeoutTicks;
  const Ticks _reliableResendTicks;
  const std::uint32_t _maximumReliableRetries;
  const bool _isAckBatchingEnabled;
  const bool _isSegmentingEnabled;
  const bool _isRateLimited;
  const Ticks _segmentAssemblyTimeoutTicks;
  const std::int64_t _maximumUnsegmentedPayload;

  std::atomic<bool> _isStarted = false;
  std::atomic<bool> _isDisposed = false;
  /// The current run or, after a stop, the last one, whose sockets are closed.
  Live<std::shared_ptr<Run>> _run;
};

}  // namespace RavlinSocket::inline Core
