#include "platform/runtime/Clock.h"

namespace Platform {
namespace {

class SystemClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() const override { return Steady() + _offset; }

 private:
  static std::chrono::nanoseconds Steady() { return std::chrono::steady_clock::now().time_since_epoch(); }

  const std::chrono::nanoseconds _offset = std::chrono::system_clock::now().time_since_epoch() - Steady();
};

}  // namespace

std::shared_ptr<const Clock> Clock::System() {
  // Never destroyed: threads that are still winding down at process exit read it.
  static const Clock* const clock = new SystemClock;
  return {std::shared_ptr<void>(), clock};
}

}  // namespace Platform
