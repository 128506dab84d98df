#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

#include "platform/runtime/Future.h"

// Background threads. Nobody joins them: work owns what it uses, so the process may end while they wind down.
namespace Platform {

/// Runs work that blocks on a thread of its own. The future is ready once the work and all that it captured are gone.
Future<> RunInBackground(std::function<void()> work);

/// Ready after the delay, or failed with Cancelled when stopped first. All delays end on one timer thread, in the
/// order of their deadlines, so what follows them should be brief.
Future<> Delay(std::chrono::nanoseconds delay, std::stop_token stop = {});

/// Blocks the calling thread; false when it was stopped, before or meanwhile.
bool SleepFor(std::chrono::nanoseconds delay, const std::stop_token& stop);

/// Whether the caller runs on one of the threads above.
bool OnBackgroundThread();

}  // namespace Platform
