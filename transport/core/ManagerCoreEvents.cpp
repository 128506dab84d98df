#include "transport/core/ManagerCore.h"

namespace RavlinSocket::inline Core {
namespace {

/// For news that the transport must get past, whatever a handler makes of it.
template <typename Args>
void RaiseIgnoringErrors(const Platform::Event<const Args&>& event, const Args& args) {
  try {
    event.Raise(args);
  } catch (...) {
  }
}

ViolationAction Decide(const ViolationEvent& event, const ViolationEventArgs& violation) {
  try {
    return event.Raise(violation).value_or(violation.Action);
  } catch (...) {
    return violation.Action;
  }
}

}  // namespace

void ManagerCore::PayloadDelivered(const PacketReceivedEventArgs& packet) {
  // Caught here, payload by payload: the parked ones behind this one are acknowledged and will not come again.
  try {
    PacketReceived.Raise(packet);
  } catch (...) {
    OnUnhandledException(std::current_exception());
  }
}

void ManagerCore::OnPacketSent(const PacketSentEventArgs& packet) { RaiseIgnoringErrors(PacketSent, packet); }

void ManagerCore::OnConnectionEstablished(const ConnectionPtr& connection) {
  RaiseIgnoringErrors(ConnectionEstablished, {connection});
}

void ManagerCore::OnConnectionClosed(const ConnectionPtr& connection) {
  RaiseIgnoringErrors(ConnectionClosed, {connection});
}

void ManagerCore::OnConnectionFailed(const ConnectionFailedEventArgs& failure) {
  RaiseIgnoringErrors(ConnectionFailed, failure);
}

void ManagerCore::OnUnhandledException(std::exception_ptr error) { UnhandledException.Raise(std::move(error)); }

FilterResult ManagerCore::OnUnknownPacketReceived(const EndPoint& from, ByteView packet) {
  try {
    return UnknownPacketReceived.Raise(from, packet).value_or(FilterResult::Allowed);
  } catch (...) {
    OnUnhandledException(std::current_exception());
    return FilterResult::Allowed;
  }
}

void ManagerCore::HandleViolation(ViolationEventArgs violation) {
  if (violation.Connection && !violation.Connection->IsRegistered()) violation.Connection = nullptr;
  const auto action = Decide(ViolationDetected, violation);
  if (action == ViolationAction::Ignore || action == ViolationAction::Drop) return;
  if (action != ViolationAction::Kick && violation.Signature != UnsetSignature) {
    Security.AddToBlacklist(violation.Signature);
  }
  if (violation.Connection) DisconnectAndBlacklist(violation.Connection, false);
}

void ManagerCore::DisconnectAndBlacklist(const ConnectionPtr& connection, bool canBlacklist) {
  CloseIfRegistered(connection);
  if (canBlacklist) Security.AddToBlacklist(Security.ComputeSignature(connection->RemoteEndPoint()));
}

bool ManagerCore::CloseIfRegistered(const ConnectionPtr& connection) {
  if (!Connections.Remove(connection)) return false;
  connection->Close();
  OnConnectionClosed(connection);
  return true;
}

}  // namespace RavlinSocket::inline Core
