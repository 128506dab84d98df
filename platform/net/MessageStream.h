#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/net/Wire.h"

namespace Platform {

/// The first field of every message between a client and a server.
enum class MessageKind { Broadcast, Spawn, Update, Despawn, RemoteCall };

/// Both directions of one connection's reliable channel, used as a stream of length-prefixed messages.
/// Packet boundaries mean nothing, so small messages share a packet and a large one spans several.
class MessageStream {
 public:
  static constexpr std::size_t LargestMessage = 512 * 1024;

  /// False, and nothing is queued, for a message above the cap.
  [[nodiscard]] bool Queue(ByteView message);
  /// Hands over everything queued, in packets of which all but the last are full.
  void Flush(std::size_t packetSize, const std::function<void(ByteView)>& send);

  void Receive(ByteView packet);
  /// The next message that has arrived whole. Throws ProtocolError for a length outside the cap.
  std::optional<Bytes> NextMessage();

 private:
  Bytes _outgoing;
  Bytes _incoming;
  std::size_t _taken = 0;
};

}  // namespace Platform
