#pragma once

#include <string>

namespace Platform {

/// The calling thread's frames, innermost first, each on a new line as a module and an offset for addr2line.
std::string StackTrace();

}  // namespace Platform
