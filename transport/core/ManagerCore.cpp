/*
 * Runs the transport from start to stop: it checks the configuration, binds the sockets, launches
 * the background loops and ends them. Start gathers sockets, sender, stop source and tasks in a
 * Run of its own, which Stop later winds down. Each socket gets its own ingress loop, while the
 * sender, the security and the connections are shared. The manager must be owned by a shared_ptr,
 * because Launch calls shared_from_this.
 */
#include "transport/core/ManagerCore.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/Workers.h"

namespace RavlinSocket::inline Core {
namespace {

std::shared_ptr<const RavlinConfig> Validated(std::shared_ptr<const RavlinConfig> config) {
  if (!config) throw std::invalid_argument("config");
  if (config->BindEndPoints.empty()) throw std::invalid_argument("At least one bind endpoint is required.");
  // Exactly 300000 still passes. The limit holds even when segmenting is disabled.
  if (config->SegmentAssemblyTimeoutMilliseconds > 300'000) {
    throw std::out_of_range("SegmentAssemblyTimeoutMilliseconds must not exceed 300000 (5 minutes).");
  }
  return config;
}

std::shared_ptr<ISignatureProvider> ProviderOf(const SecurityConfig& config) {
  return config.SignatureProvider ? config.SignatureProvider : std::make_shared<DefaultSignatureProvider>();
}

/// A dual-stack wildcard claims its port for IPv4 too, so it cannot stand beside an IPv4 socket on that port.
bool MustLeaveIpv4Alone(const EndPoint& local, const std::vector<EndPoint>& all) {
  const auto isRival = [&](const EndPoint& other) { return !other.Address.IsV6() && other.Port == local.Port; };
  return local.Address == Platform::IpAddress::AnyV6() && local.Port != 0 && std::ranges::any_of(all, isRival);
}

SocketPtr LastOfFamily(const std::vector<SocketPtr>& sockets, bool isV6) {
  // Searches from the back, so the endpoint configured last wins within its family. Null when the
  // family has no socket.
  const auto last = std::find_if(sockets.rbegin(), sockets.rend(), [&](const SocketPtr& socket) {
    return socket->LocalEndPoint().Address.IsV6() == isV6;
  });
  return last == sockets.rend() ? nullptr : *last;
}

}  // namespace

// The other initializers read Config, so it has to be declared ahead of those members. Validated
// throws before any of them is computed. The largest unsegmented payload is worked out in signed
// 64 bits, so a transmission unit smaller than the header gives a negative number instead of
// wrapping to a huge one.
ManagerCore::ManagerCore(std::shared_ptr<const RavlinConfig> config, std::shared_ptr<const Platform::Clock> clock)
    : Config(Validated(std::move(config))),
      Counters(std::make_shared<Telemetry>(Config->EnableTelemetry)),
      Security(ProviderOf(Config->Security), Config->Security.MaximumPacketsPerSecond,
               Config->Security.MaximumBytesPerSecond, Config->MaximumPacketSize),
      _clock(std::move(clock)),
      _connectionKeepAliveTicks(TicksFromMilliseconds(Config->Connection.KeepAliveIntervalMilliseconds)),
      _connectionTimeoutTicks(TicksFromMilliseconds(Config->Connection.TimeoutMilliseconds)),
      _reliableResendTicks(TicksFromMilliseconds(Config->Reliable.ResendMilliseconds)),
      _maximumReliableRetries(Config->Reliable.MaximumRetries),
      _isAckBatchingEnabled(Config->Reliable.AckBatchingEnabled),
      _isSegmentingEnabled(Config->MaximumSegments != RavlinConfig::DisabledMaximumSegments),
      _isRateLimited(Config->Security.MaximumPacketsPerSecond != SecurityConfig::DisabledMaximumPacketsPerSecond ||
                     Config->Security.MaximumBytesPerSecond != SecurityConfig::DisabledMaximumBytesPerSecond),
      _segmentAssemblyTimeoutTicks(_isSegmentingEnabled
                                       ? TicksFromMilliseconds(Config->SegmentAssemblyTimeoutMilliseconds)
                                       : UnsetSegmentAssemblyTimeoutTicks),
      _maximumUnsegmentedPayload(std::int64_t{Config->MaximumTransmissionUnit} -
                                 std::int64_t{PacketHeader::ComputeHeaderSize(PacketType::Reliable)}) {}

std::vector<EndPoint> ManagerCore::LocalEndPoints() const {
  std::vector<EndPoint> endPoints;
  if (!IsRunning()) return endPoints;
  // This copy keeps the run and its sockets alive for the loop, even if the manager lets go of it
  // meanwhile.
  const auto run = _run.Get();
  for (const auto& socket : run->Sockets) endPoints.push_back(socket->LocalEndPoint());
  return endPoints;
}

void ManagerCore::Start(const std::stop_token& stop) {
  if (_isStarted) throw std::logic_error("Engine is already running.");
  if (_isDisposed) throw std::logic_error("Cannot access a disposed object: RavlinManager.");

  const auto run = std::make_shared<Run>();
  run->Sockets = BindSockets();
  // Some endpoints may fail to bind; only the loss of all of them stops the start.
  if (run->Sockets.empty()) throw std::runtime_error("Failed to bind any configured endpoints.");
  // Without an IPv4 socket the first one bound takes its place, which is then an IPv6 socket.
  const auto ipv4Socket = LastOfFamily(run->Sockets, false);
  run->Sender = std::make_shared<TransmissionEngine>(ipv4Socket ? ipv4Socket : run->Sockets.front(),
                                                     LastOfFamily(run->Sockets, true), *Config, Counters, *_clock);
  // Passes an outside stop request on to the run's own stopper. The lambda holds a copy of the
  // stop source, not the run, so the run does not keep itself alive through its link.
  run->Link.emplace(stop, [stopper = run->Stopper]() mutable { stopper.request_stop(); });

  // Before the loops: a handler may answer the very first datagram.
  _run = run;
  // Set after _run, because Stop reads _run as soon as it has seen this flag.
  _isStarted = true;
  try {
    StartLoops(run);
  } catch (...) {
    // Some loops may be running already when a later one fails to launch, so they are told to stop
    // and the sockets are closed before the error goes on.
    Stop();
    throw;
  }
}

std::vector<SocketPtr> ManagerCore::BindSockets() {
  std::vector<SocketPtr> sockets;
  for (const auto& local : Config->BindEndPoints) {
    const Platform::UdpOptions options{.V6Only = MustLeaveIpv4Alone(local, Config->BindEndPoints),
                                       .ReceiveBufferBytes = Config->SocketReceiveBufferBytes,
                                       .SendBufferBytes = Config->SocketSendBufferBytes};
    try {
      sockets.push_back(std::make_shared<Platform::UdpSocket>(local, options));
    } catch (const std::system_error& error) {
      // A failed bind is reported and the remaining endpoints are still tried.
      OnConnectionFailed({local, ConnectionRejectedReason::BindFailed, error.what()});
    }
  }
  return sockets;
}

void ManagerCore::StartLoops(const std::shared_ptr<Run>& run) {
  const auto stop = run->Stopper.get_token();
  const auto sender = run->Sender;
  for (const auto& socket : run->Sockets) {
    const auto ingress =
        std::make_shared<IngressEngine>(socket, *Config, Security, Connections, sender, *Counters, *_clock, *this);
    // The task shares ownership of its engine, which otherwise would be gone at the end of this
    // iteration.
    Launch(*run, [ingress, stop] { ingress->ReceiveLoop(stop); });
  }
  Launch(*run, [this, sender, stop] { MaintenanceLoop(*sender, stop); });
  if (_isAckBatchingEnabled) {
    const auto interval = Config->Reliable.AckBatchIntervalMilliseconds;
    Launch(*run, [this, sender, interval, stop] { PendingAckLoop(*sender, interval, stop); });
  }
}

void ManagerCore::Launch(Run& run, std::function<void()> task) {
  const std::scoped_lock lock(run.TasksMutex);
  // Drops finished tasks at each launch, so that the list does not grow throughout a long run.
  std::erase_if(run.Tasks, [](const Future<>& earlier) { return earlier.IsReady(); });
  // The captured pointer keeps the manager alive until the task ends, which the loops need since
  // they use `this` and references to its members.
  run.Tasks.push_back(Platform::RunInBackground([keepAlive = shared_from_this(), task = std::move(task)] { task(); }));
}

Future<> ManagerCore::Stop() {
  // Only the caller that flips the flag goes on; a second or simultaneous call returns an empty
  // future.
  if (!_isStarted.exchange(false)) return {};
  const auto run = _run.Get();
  // Requested before the sockets close, so a loop whose receive is cut short can already see that
  // it should end.
  run->Stopper.request_stop();
  for (const auto& socket : run->Sockets) socket->Close();

  const std::scoped_lock lock(run->TasksMutex);
  Future<> all;
  // Chains the tasks into one future for the caller to wait on; nothing here blocks until the
  // loops are done.
  for (const auto& task : std::exchange(run->Tasks, {})) all = WhenBoth(all, task);
  return all;
}

Future<> ManagerCore::Dispose() {
  // Set first, so that Start refuses a new run from here on.
  _isDisposed = true;
  return Stop();
}

}  // namespace RavlinSocket::inline Core
