#pragma once

#include <span>
#include <string_view>

namespace Mirabo::Assets {

struct Asset {
  /// The file's path under assets/ without its ending, as in "Avatars/avatar-01".
  std::string_view Name;
  std::string_view Bytes;
};

/// Every SVG file under assets/, compiled into the program.
std::span<const Asset> All();

}  // namespace Mirabo::Assets
