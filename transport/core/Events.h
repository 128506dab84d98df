#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "platform/runtime/Event.h"
#include "transport/Basics.h"
#include "transport/security/FilterResult.h"

namespace RavlinSocket::inline Core::inline Events {

/// Timeout is reserved: a connection that falls silent is closed with a Timeout violation instead.
enum class ConnectionRejectedReason {
  BindFailed,
  SignatureRejected,
  Blacklisted,
  Timeout,
  NatTraversalFailed,
  ServerFull
};

enum class ViolationReason {
  Timeout,
  PeerDisconnect,
  ReliableExhausted,
  Oversized,
  RateLimitExceeded,
  Malformed,
  UnknownPacket,
};

/// A kick closes the connection without telling the peer. The blacklist never expires.
enum class ViolationAction { Ignore, Drop, Kick, KickAndBlacklist };

struct ConnectionEventArgs {
  ConnectionPtr Connection;
};

struct ConnectionFailedEventArgs {
  /// The remote endpoint, or the local one that could not be bound.
  Platform::EndPoint EndPoint;
  ConnectionRejectedReason Reason{};
  std::optional<std::string> Message;
};

struct PacketReceivedEventArgs {
  ConnectionPtr Connection;
  /// Valid only while the handler runs.
  ByteView Payload;
  bool IsReliable = false;
};

struct PacketSentEventArgs {
  Platform::EndPoint EndPoint;
  /// Valid only while the handler runs.
  ByteView Payload;
  bool IsReliable = false;
};

struct ViolationEventArgs {
  Platform::EndPoint EndPoint;
  std::uint64_t Signature = 0;
  ViolationReason Reason{};
  /// Null when the offender has no connection, or it is closed already.
  ConnectionPtr Connection;
  /// 0 where no datagram is concerned.
  std::size_t PacketSize = 0;
  std::optional<std::string> Details;
  /// What the transport proposes. A handler decides by what it returns.
  ViolationAction Action = ViolationAction::KickAndBlacklist;
};

using PacketReceivedEvent = Platform::Event<const PacketReceivedEventArgs&>;
using PacketSentEvent = Platform::Event<const PacketSentEventArgs&>;
using ConnectionEvent = Platform::Event<const ConnectionEventArgs&>;
using ConnectionFailedEvent = Platform::Event<const ConnectionFailedEventArgs&>;
using ViolationEvent = Platform::BasicEvent<ViolationAction, const ViolationEventArgs&>;
using UnhandledExceptionEvent = Platform::Event<std::exception_ptr>;
/// Gets the sender and the whole datagram.
using UnknownPacketEvent = Platform::BasicEvent<FilterResult, const EndPoint&, ByteView>;

using PacketReceivedDelegate = PacketReceivedEvent::Handler;
using PacketSentDelegate = PacketSentEvent::Handler;
using ConnectionEstablishedDelegate = ConnectionEvent::Handler;
using ConnectionClosedDelegate = ConnectionEvent::Handler;
using ConnectionFailedDelegate = ConnectionFailedEvent::Handler;
using ViolationDelegate = ViolationEvent::Handler;
using UnhandledExceptionDelegate = UnhandledExceptionEvent::Handler;
using UnknownPacketReceivedDelegate = UnknownPacketEvent::Handler;

}  // namespace RavlinSocket::inline Core::inline Events
