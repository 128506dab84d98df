#pragma once

#include <cstdint>

namespace Bench {

/// Calls of operator new so far, on all threads.
std::uint64_t Allocations();

}  // namespace Bench
