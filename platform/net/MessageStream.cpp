/*
 * Frames messages into a byte stream and back. Queue puts a length prefix before each message, and
 * Flush cuts the result into packets without regard to message ends. Receive appends what arrives,
 * then NextMessage is called until it returns nothing.
 */
#include "platform/net/MessageStream.h"

#include <algorithm>
#include <utility>

namespace Platform {
namespace {

constexpr std::size_t LongestPrefix = 5;

// A prefix ends at its first byte below 0x80. Five bytes are enough to let the reader judge the
// prefix.
bool HoldsWholePrefix(ByteView bytes) {
  return bytes.size() >= LongestPrefix || std::ranges::any_of(bytes, [](std::uint8_t byte) { return byte < 0x80; });
}

}  // namespace

bool MessageStream::Queue(ByteView message) {
  if (message.size() > LargestMessage) return false;
  const Bytes prefix = Encode(static_cast<std::int32_t>(message.size()));
  _outgoing.insert(_outgoing.end(), prefix.begin(), prefix.end());
  _outgoing.insert(_outgoing.end(), message.begin(), message.end());
  return true;
}

void MessageStream::Flush(std::size_t packetSize, const std::function<void(ByteView)>& send) {
  // Taken out first, so a message queued by send waits for the next flush. With a packet size of
  // 1200, 3000 bytes go out as 1200, 1200 and 600.
  const Bytes bytes = std::exchange(_outgoing, {});
  for (std::size_t at = 0; at < bytes.size(); at += packetSize) {
    send(ByteView(bytes).subspan(at, std::min(packetSize, bytes.size() - at)));
  }
}

void MessageStream::Receive(ByteView packet) {
  // Bytes already returned as messages are dropped once per packet, not once per message.
  _incoming.erase(_incoming.begin(), _incoming.begin() + static_cast<std::ptrdiff_t>(std::exchange(_taken, 0)));
  _incoming.insert(_incoming.end(), packet.begin(), packet.end());
}

std::optional<Bytes> MessageStream::NextMessage() {
  WireReader reader(ByteView(_incoming).subspan(_taken));
  if (!HoldsWholePrefix(reader.Rest())) return std::nullopt;
  const auto length = static_cast<std::size_t>(reader.Next<std::int32_t>());
  // A negative length becomes a huge unsigned one, so this comparison catches it too.
  if (length > LargestMessage) throw ProtocolError("a message's length is out of range");
  if (length > reader.Rest().size()) return std::nullopt;

  const ByteView message = reader.Rest().first(length);
  // With 10 bytes from the start, a one-byte prefix and a length of 4, this gives 10 - 9 + 4 = 5.
  _taken = _incoming.size() - reader.Rest().size() + length;
  return Bytes(message.begin(), message.end());
}

}  // namespace Platform
