#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/runtime/ArrayPool.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/EndPoint.h"
#include "platform/runtime/Future.h"

/// Reliable UDP. The inner namespaces are inline: they sort the names without lengthening them.
namespace RavlinSocket {

using Platform::EndPoint;
using Platform::Future;
using Platform::PooledBytes;

using ByteView = std::span<const std::uint8_t>;

template <typename T>
using PooledVector = std::vector<T, Platform::PoolAllocator<T>>;

/// A time or a duration in units of 100 nanoseconds.
using Ticks = std::int64_t;

constexpr Ticks TicksFromMilliseconds(std::uint32_t milliseconds) { return Ticks{milliseconds} * 10'000; }
inline Ticks NowTicks(const Platform::Clock& clock) { return clock.Now().count() / 100; }

inline namespace Connections {
class RavlinConnection;
/// A closed connection stays valid for as long as anyone holds it.
using ConnectionPtr = std::shared_ptr<RavlinConnection>;
}  // namespace Connections

}  // namespace RavlinSocket
