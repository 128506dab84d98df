/*
 * Captures up to 64 frames of the calling thread and joins their names into one text.
 */
#include "platform/runtime/StackTrace.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace Platform {

std::string StackTrace() {
  std::array<void*, 64> frames;
  const int count = backtrace(frames.data(), frames.size());
  const std::unique_ptr<char*[], void (*)(void*)> names(backtrace_symbols(frames.data(), count), std::free);

  std::string trace;
  // Frame 0 is this function itself. Without names the trace stays empty.
  for (int frame = 1; names && frame < count; ++frame) trace.append("\n   at ").append(names[frame]);
  return trace;
}

}  // namespace Platform
