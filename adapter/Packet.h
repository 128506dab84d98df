#pragma once

#include "platform/net/Transport.h"
#include "platform/runtime/ArrayPool.h"

namespace RavlinSocket::Adapter {

/// A pooled copy of one packet, on its way between the main thread and the wire.
struct Packet {
  Packet(int connectionId, Platform::ByteView segment, Platform::Channel channel)
      : ConnectionId(connectionId), Data(Platform::PooledBytes::CopyOf(segment)), Channel(channel) {}

  Platform::ByteView GetArraySegment() const { return Data; }
  bool IsReliable() const { return Channel == Platform::Channel::Reliable; }

  /// 0 on the client side.
  int ConnectionId;
  Platform::PooledBytes Data;
  Platform::Channel Channel;
};

constexpr Platform::Channel ChannelFor(bool isReliable) {
  return isReliable ? Platform::Channel::Reliable : Platform::Channel::Unreliable;
}

}  // namespace RavlinSocket::Adapter
