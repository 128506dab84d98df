/*
 * Presents a client and a server socket as one transport, passing each call to the socket that its
 * role or direction names. The port, the addresses and the client limit are kept here and handed
 * over at a start, so a change reaches a side only when it starts again. Both sides share one
 * configuration object, whose bind end points each start overwrites. Nothing is delivered or sent
 * by itself: the owner has to keep calling both pumps.
 */
#include "adapter/Ravlin.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"

namespace RavlinSocket::Adapter {
namespace {

using Platform::AddressType;

Platform::Channel SanitizeChannel(Platform::Channel channel) {
  // Relies on Unreliable being the highest valid channel. A packet on a higher one is still sent,
  // as reliable.
  if (channel <= Platform::Channel::Unreliable) return channel;
  Platform::Log::Warning(
      fmt::format("Channel {0} is out of range. Defaulting to reliable.", static_cast<int>(channel)));
  return Platform::Channel::Reliable;
}

}  // namespace

// PacedSender counts on this datagram size: under a rate limit, a smaller one set through Config
// makes a full packet cost several datagrams and slows the pace.
Ravlin::Ravlin(const std::shared_ptr<const Platform::Clock>& clock)
    : _serverSocket(*this, clock), _clientSocket(*this, clock) {
  // A full packet leaves as one datagram, which any peer accepts, and may arrive as two from a peer that splits it.
  _ravlinConfig->MaximumTransmissionUnit = MaximumTransmissionUnit + ReliableHeaderBytes;
  _ravlinConfig->MaximumSegments = 2;
}

// A start that fails still returns true; the caller learns of it from a later Stopped.
bool Ravlin::StartConnection(Role side) {
  if (side == Role::Client) return _clientSocket.StartConnection(_clientAddress, _port, _ravlinConfig);
  return _serverSocket.StartConnection(_port, _maximumClients, _ipv4BindAddress, _ipv6BindAddress, _ravlinConfig);
}

bool Ravlin::StopConnection(Role side) {
  return side == Role::Server ? _serverSocket.StopConnection() : _clientSocket.StopConnection();
}

bool Ravlin::StopRemoteConnection(int connectionId, bool) { return _serverSocket.StopConnection(connectionId); }

Platform::LocalState Ravlin::State(Role side) const {
  return side == Role::Server ? _serverSocket.GetConnectionState() : _clientSocket.GetConnectionState();
}

Platform::RemoteState Ravlin::ConnectionState(int connectionId) const {
  return _serverSocket.GetConnectionState(connectionId);
}

std::string Ravlin::ConnectionAddress(int connectionId) const {
  return _serverSocket.GetConnectionAddress(connectionId);
}

void Ravlin::SendToServer(Channel channel, Platform::ByteView packet) {
  _clientSocket.SendToServer(SanitizeChannel(channel), packet);
}

void Ravlin::SendToClient(Channel channel, Platform::ByteView packet, int connectionId) {
  _serverSocket.SendToClient(SanitizeChannel(channel), packet, connectionId);
}

void Ravlin::PumpIncoming(Role side) {
  side == Role::Server ? _serverSocket.PumpIncoming() : _clientSocket.PumpIncoming();
}

void Ravlin::PumpOutgoing(Role side) {
  side == Role::Server ? _serverSocket.PumpOutgoing() : _clientSocket.PumpOutgoing();
}

double Ravlin::TimeoutSeconds(Role) const { return _ravlinConfig->Connection.TimeoutMilliseconds / 1000.0; }

void Ravlin::SetTimeoutSeconds(double seconds, Role) {
  constexpr double Longest = std::numeric_limits<std::uint32_t>::max();
  // Zero, negative and NaN input all give 0, and the cap keeps the cast below within range: 2.5
  // becomes 2500, while 5000000 seconds would be 5000000000 and is held at 4294967295.
  const double milliseconds = seconds > 0 ? std::min(seconds * 1000, Longest) : 0;
  _ravlinConfig->Connection.TimeoutMilliseconds = static_cast<std::uint32_t>(milliseconds);
}

// The cap lets a caller add one without overflow. The server start gets the setting uncapped.
int Ravlin::MaximumClients() const { return std::min(_maximumClients, std::numeric_limits<int>::max() - 1); }

std::string Ravlin::BindAddress(AddressType type) const {
  return type == AddressType::IPv4 ? _ipv4BindAddress : _ipv6BindAddress;
}

void Ravlin::SetBindAddress(std::string address, AddressType type) {
  (type == AddressType::IPv4 ? _ipv4BindAddress : _ipv6BindAddress) = std::move(address);
}

std::uint16_t Ravlin::Port() const { return _serverSocket.GetPort().value_or(_clientSocket.GetPort().value_or(_port)); }

}  // namespace RavlinSocket::Adapter
