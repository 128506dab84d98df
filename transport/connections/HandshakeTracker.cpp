#include "transport/connections/HandshakeTracker.h"

#include <algorithm>

#include "platform/runtime/Crypto.h"

namespace RavlinSocket::inline Connections {
namespace {

constexpr std::uint16_t AnswerBit = 0x8000;
constexpr Ticks ShortestQuietTicks = TicksFromMilliseconds(100);

std::uint16_t Word(ByteView bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

/// A hash, so that a peer whose nonces merely count up does not appear to repeat itself.
std::uint16_t Mask(ByteView nonce) { return Word(Platform::Sha256(nonce.first(2))); }

}  // namespace

std::uint16_t HandshakeMark::DrawLife() {
  std::array<std::uint8_t, 2> bytes;
  Platform::RandomBytes(bytes);
  return Word(bytes) & ~AnswerBit;
}

std::optional<HandshakeMark> HandshakeMark::Read(ByteView payload) {
  if (payload.size() != Nonce().size()) return std::nullopt;
  const int mark = Word(payload.subspan(2)) ^ Mask(payload);
  return HandshakeMark{static_cast<std::uint16_t>(mark & ~AnswerBit), (mark & AnswerBit) != 0};
}

Nonce HandshakeMark::DrawNonce() const {
  Nonce nonce;
  Platform::RandomBytes(nonce);
  const int masked = (Life | (IsAnswer ? AnswerBit : 0)) ^ Mask(nonce);
  nonce[2] = static_cast<std::uint8_t>(masked);
  nonce[3] = static_cast<std::uint8_t>(masked >> 8);
  return nonce;
}

void HandshakeTracker::Accept(ByteView payload, Ticks nowTicks) {
  _lastHeardTicks = nowTicks;
  _accepted.reset();
  if (payload.size() == Nonce().size()) std::ranges::copy(payload, _accepted.emplace().begin());
}

HandshakeTracker::Meaning HandshakeTracker::Judge(ByteView payload, Ticks nowTicks, Ticks memoryTicks) {
  const auto mark = HandshakeMark::Read(payload);
  // The very same nonce gets here only with replay protection off, where it stands for a restart.
  const bool isRepeat = mark && _accepted && nowTicks - _lastHeardTicks <= memoryTicks &&
                        mark->Life == HandshakeMark::Read(*_accepted)->Life && !std::ranges::equal(payload, *_accepted);
  if (isRepeat) {
    _lastHeardTicks = nowTicks;
    return mark->IsAnswer ? Meaning::RepeatedAnswer : Meaning::RepeatedRequest;
  }
  Accept(payload, nowTicks);
  return IsEcho(nowTicks) ? Meaning::Echo : Meaning::Restart;
}

bool HandshakeTracker::IsEcho(Ticks nowTicks) {
  if (nowTicks < _quietUntilTicks) return true;
  if (nowTicks - _lastRestartTicks > RowGapTicks) _restartsInARow = 0;
  if (_restartsInARow == 0) _firstRestartTicks = nowTicks;
  _lastRestartTicks = nowTicks;
  if (++_restartsInARow <= MaximumRestartsInARow) return false;

  // Each handshake left unanswered is one fewer going round. The row took several round trips, so staying quiet for
  // half as long catches the others, and a true restart soon after is still answered.
  _restartsInARow = 0;
  _quietUntilTicks = nowTicks + std::clamp((nowTicks - _firstRestartTicks) / 2, ShortestQuietTicks, RowGapTicks);
  return true;
}

}  // namespace RavlinSocket::inline Connections
