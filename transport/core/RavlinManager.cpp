#include "transport/core/RavlinManager.h"

#include <stdexcept>

#include "platform/runtime/Workers.h"
#include "transport/core/ManagerCore.h"

namespace RavlinSocket::inline Core {
namespace {

constexpr std::chrono::milliseconds LongestShutdown(5000);

/// Succeeds when the loops have ended, however they did, or when they have had long enough.
Future<> Bounded(const Future<>& loopsEnded) {
  if (loopsEnded.IsReady()) return {};
  const Platform::Promise<> done;
  std::stop_source deadline;
  Platform::Delay(LongestShutdown, deadline.get_token()).OnReady([done](const Future<>&) { done.Settle(); });
  loopsEnded.OnReady([deadline](const Future<>&) mutable { deadline.request_stop(); });
  return done.GetFuture();
}

const ConnectionPtr& Required(const ConnectionPtr& connection) {
  if (!connection) throw std::invalid_argument("connection");
  return connection;
}

}  // namespace

RavlinManager::RavlinManager(std::shared_ptr<const RavlinConfig> config, std::shared_ptr<const Platform::Clock> clock)
    : _core(std::make_shared<ManagerCore>(std::move(config), std::move(clock))),
      PacketReceived(_core->PacketReceived),
      PacketSent(_core->PacketSent),
      ConnectionEstablished(_core->ConnectionEstablished),
      ConnectionClosed(_core->ConnectionClosed),
      ConnectionFailed(_core->ConnectionFailed),
      ViolationDetected(_core->ViolationDetected),
      UnhandledException(_core->UnhandledException),
      UnknownPacketReceived(_core->UnknownPacketReceived) {}

RavlinManager::~RavlinManager() {
  const auto loopsEnded = _core->Dispose();
  if (!Platform::OnBackgroundThread()) loopsEnded.WaitFor(LongestShutdown);
}

const RavlinConfig& RavlinManager::Config() const { return *_core->Config; }
const Diagnostics::Telemetry& RavlinManager::Telemetry() const { return *_core->Counters; }
ConnectionManager& RavlinManager::Connections() const { return _core->Connections; }
SecurityProvider& RavlinManager::Security() const { return _core->Security; }
bool RavlinManager::IsRunning() const { return _core->IsRunning(); }
std::vector<EndPoint> RavlinManager::LocalEndPoints() const { return _core->LocalEndPoints(); }

// An operation that raises an event works on a copy of _core, since a handler may drop the manager.

Future<> RavlinManager::StartAsync(const std::stop_token& stop) {
  std::shared_ptr(_core)->Start(stop);
  return {};
}

Future<> RavlinManager::StopAsync() { return Bounded(_core->Stop()); }

Future<ConnectionPtr> RavlinManager::ConnectAsync(const EndPoint& endPoint, const std::stop_token& stop) {
  return Future<ConnectionPtr>::From([&, core = _core] { return core->Connect(endPoint, stop); });
}

Future<> RavlinManager::SendAsync(const ConnectionPtr& connection, ByteView payload, bool isReliable,
                                  const std::stop_token& stop) {
  return Future<>::From([&, core = _core] { return core->Send(*Required(connection), payload, isReliable, stop); });
}

Future<> RavlinManager::SendRawAsync(const EndPoint& target, ByteView data, const std::stop_token& stop) {
  return _core->SendRaw(target, data, stop);
}

Future<> RavlinManager::DisconnectAsync(const ConnectionPtr& connection, const std::stop_token& stop) {
  return Future<>::From([&, core = _core] { return core->Disconnect(Required(connection), stop); });
}

void RavlinManager::Dispose() { _core->Dispose().WaitFor(LongestShutdown); }

Future<> RavlinManager::DisposeAsync() { return Bounded(_core->Dispose()); }

}  // namespace RavlinSocket::inline Core
