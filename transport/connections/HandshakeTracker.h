#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "transport/Basics.h"

namespace RavlinSocket::inline Connections {

using Nonce = std::array<std::uint8_t, 4>;

/// What our nonces say. A handshake looks the same whether it opens, repeats, answers or restarts a connection, so we
/// hide the difference in the nonce: two random bytes, then two that they mask. To a peer that does not look, and in
/// any single handshake, that is four random bytes.
struct HandshakeMark {
  /// 15 random bits, the same in all handshakes of one life of a connection.
  std::uint16_t Life = 0;
  bool IsAnswer = false;

  static std::uint16_t DrawLife();
  /// Nothing for a payload of another length. An unmarked nonce reads as a random mark.
  static std::optional<HandshakeMark> Read(ByteView payload);
  /// A different nonce each time.
  Nonce DrawNonce() const;
};

/// Decides what a handshake means for a connection that is already up, so that every exchange comes to an end.
class HandshakeTracker {
 public:
  /// A peer that takes each of our answers for a restart gets this many in a row before we let one pass.
  static constexpr int MaximumRestartsInARow = 6;
  /// Restarts further apart than this are not in a row. It is longer than any round trip that the default resend
  /// settings survive.
  static constexpr Ticks RowGapTicks = TicksFromMilliseconds(3000);

  enum class Meaning {
    /// The peer started afresh: do the same, and answer.
    Restart,
    /// The peer is still waiting for our answer: answer again, and keep everything.
    RepeatedRequest,
    /// One more answer to handshakes that we repeated: nothing to do.
    RepeatedAnswer,
    /// The peer restarted only because we answered. It numbers from 0 again, and answering would keep it going.
    Echo,
  };

  /// Remembers the handshake that brought the connection up.
  void Accept(ByteView payload, Ticks nowTicks);

  /// Judges a later one. Repeats are recognised for `memoryTicks` after the previous handshake.
  Meaning Judge(ByteView payload, Ticks nowTicks, Ticks memoryTicks);

 private:
  bool IsEcho(Ticks nowTicks);

  std::optional<Nonce> _accepted;
  Ticks _lastHeardTicks = 0;
  int _restartsInARow = 0;
  Ticks _firstRestartTicks = 0;
  Ticks _lastRestartTicks = 0;
  Ticks _quietUntilTicks = 0;
};

}  // namespace RavlinSocket::inline Connections
