#pragma once

#include <fmt/core.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace Testing {

/// A loopback address that no other test uses. The game's port is fixed, so tests keep apart by address.
inline std::string OwnLoopbackAddress() {
  static std::atomic<unsigned> given = 0;
  const auto process = static_cast<unsigned>(getpid());
  return fmt::format("127.{}.{}.{}", 1 + (process >> 8) % 254, process & 0xFF, 1 + given++ % 254);
}

}  // namespace Testing
