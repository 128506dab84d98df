#pragma once

#include <string>

namespace Mirabo::Core::Ids {

/// A random GUID, as 32 lower-case hexadecimal digits.
std::string NewId();

}  // namespace Mirabo::Core::Ids
