#pragma once

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"

namespace Testing {

/// Runs frames until the condition holds, leaving the engine's clock alone. False when it never does: only a hung
/// test waits that long, so none passes or fails by its speed.
[[nodiscard]] bool RunUntil(Platform::Engine& engine, const auto& condition) {
  using namespace std::chrono;
  const auto giveUpAt = steady_clock::now() + seconds(60);
  while (!condition()) {
    if (steady_clock::now() > giveUpAt) return false;
    engine.Frame();
    // Leaves the processor to the sockets' threads.
    std::this_thread::sleep_for(microseconds(200));
  }
  return true;
}

}  // namespace Testing
