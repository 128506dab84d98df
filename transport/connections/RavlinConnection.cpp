/*
 * Keeps the state of one peer from registration to its return to the pool: Initialize makes the
 * record Pending, Establish makes it Connected, and Close, alone or through ResetForReconnect and
 * OnReturn, ends it. Establish, JudgeHandshake, Close and the renting of segmenters take turns on
 * one mutex, while times and counters are atomics updated without it. Initialize sets only part of
 * the record and relies on OnReturn to have cleared the rest.
 */
#include "transport/connections/RavlinConnection.h"

#include <algorithm>

#include "util/Pool.h"

namespace RavlinSocket::inline Connections {
namespace {

constexpr Ticks RateWindowTicks = TicksFromMilliseconds(1000);
constexpr int MaximumKeepAliveDoublings = 3;

}  // namespace

void RavlinConnection::Initialize(const EndPoint& remoteEndPoint, std::uint64_t signature, int connectionsIndex,
                                  Ticks nowTicks) {
  _remoteEndPoint = remoteEndPoint;
  _signature = signature;
  _connectionsIndex = connectionsIndex;
  _state = ConnectionState::Pending;
  // Both clocks start now, or TakeKeepAliveTurn would take a new peer for one that has been silent
  // since 0.
  _lastReceivedTicks = _lastSentTicks = nowTicks;
  _life = HandshakeMark::DrawLife();
}

bool RavlinConnection::TakeKeepAliveTurn(Ticks nowTicks, Ticks intervalTicks) {
  const Ticks lastReceived = _lastReceivedTicks;
  if (nowTicks - lastReceived < intervalTicks) {
    _unansweredKeepAlives = 0;
    // Hearing the peer says nothing about whether the peer hears us.
    if (nowTicks - _lastSentTicks < intervalTicks) return false;
  } else {
    const Ticks lastKeepAlive = _lastKeepAliveSentTicks;
    const int unanswered = _unansweredKeepAlives;
    // The wait doubles while the peer stays silent, up to 8 intervals. With an interval of 1000
    // and a peer last heard at 5000, turns fall at 6000, 7000, 9000, 13000 and 21000, then every
    // 8000.
    if (nowTicks - lastKeepAlive < intervalTicks << unanswered) return false;
    // A keep-alive older than the last word from the peer belongs to an earlier silence, so the
    // count starts again at 0.
    _unansweredKeepAlives = lastReceived < lastKeepAlive ? std::min(unanswered + 1, MaximumKeepAliveDoublings) : 0;
    _lastKeepAliveSentTicks = nowTicks;
  }
  NoteSent(nowTicks);
  return true;
}

bool RavlinConnection::AllowReceivePacket(std::uint32_t maximumPacketsPerSecond) {
  // Refused packets count too: with a limit of 100, the 101st and all later ones in the window are
  // refused.
  return ++_receivedByPacketCount <= maximumPacketsPerSecond;
}

bool RavlinConnection::AllowReceiveBytes(std::size_t packetLength, std::uint32_t maximumBytesPerSecond) {
  return (_receivedByBytesCount += packetLength) <= maximumBytesPerSecond;
}

void RavlinConnection::ResetInboundRateCounters(Ticks nowTicks) {
  if (nowTicks - _inboundRateCountersResetTick < RateWindowTicks) return;
  _receivedByPacketCount = _receivedByBytesCount = 0;
  _inboundRateCountersResetTick = nowTicks;
}

template <typename Segmenter>
std::shared_ptr<Segmenter> RavlinConnection::GetOrRent(Live<std::shared_ptr<Segmenter>>& slot,
                                                       const RavlinConfig& config) {
  // Looking and renting under one lock keeps two threads from each renting a segmenter for the
  // same slot.
  const std::scoped_lock lock(_mutex);
  auto segmenter = slot.Get();
  if (!segmenter) {
    segmenter = Brevon::Performance::ResettableObjectPool<Segmenter>::RentShared();
    segmenter->Initialize(config.MaximumTransmissionUnit, config.MaximumSegments);
    // Stored only once initialized, because Reassembler() reads the slot without this mutex.
    slot = segmenter;
  }
  return segmenter;
}

std::shared_ptr<PacketSplitter> RavlinConnection::GetOrRentSplitter(const RavlinConfig& config) {
  return GetOrRent(_splitter, config);
}

std::shared_ptr<PacketReassembler> RavlinConnection::GetOrRentReassembler(const RavlinConfig& config) {
  return GetOrRent(_reassembler, config);
}

bool RavlinConnection::Establish(ByteView handshakePayload, Ticks nowTicks) {
  const std::scoped_lock lock(_mutex);
  if (!IsRegistered()) return false;
  _handshakes.Accept(handshakePayload, nowTicks);
  NoteReceived(nowTicks);
  _state = ConnectionState::Connected;
  return true;
}

HandshakeTracker::Meaning RavlinConnection::JudgeHandshake(ByteView handshakePayload, Ticks nowTicks,
                                                           Ticks memoryTicks) {
  const std::scoped_lock lock(_mutex);
  return _handshakes.Judge(handshakePayload, nowTicks, memoryTicks);
}

void RavlinConnection::ResetInbound() {
  _reassembler = nullptr;
  Reliable.ResetInbound();
}

void RavlinConnection::ResetForReconnect() {
  // Takes the mutex itself, so the caller must not hold it. The state stays Disconnected
  // afterwards.
  Close();
  Reliable.Reset();
  _unansweredKeepAlives = 0;
  _lastKeepAliveSentTicks = 0;
  // A tracker that still remembers the old life would judge our next handshake a repeat instead of
  // a restart.
  _life = HandshakeMark::DrawLife();
}

void RavlinConnection::Close() {
  const std::scoped_lock lock(_mutex);
  _state = ConnectionState::Disconnected;
  _splitter = nullptr;
  _reassembler = nullptr;
  Reliable.Release();
}

void RavlinConnection::OnReturn() {
  ResetForReconnect();
  _remoteEndPoint = {};
  _signature = UnsetSignature;
  _connectionsIndex = UnsetConnectionsIndex;
  _lastReceivedTicks = _lastSentTicks = _inboundRateCountersResetTick = 0;
  _receivedByPacketCount = _receivedByBytesCount = 0;
  _handshakes = {};
}

}  // namespace RavlinSocket::inline Connections
