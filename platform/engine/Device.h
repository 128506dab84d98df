#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

struct DeviceInfo {
  std::string Model;
  std::string OperatingSystem;
  std::string PlatformName;

  static DeviceInfo OfThisMachine();
};

/// The named folder under $XDG_DATA_HOME, or else under ~/.local/share. Not created here.
std::filesystem::path UserDataFolder(std::string_view name);

}  // namespace Platform
