/*
 * Describes the machine through uname and derives the user's data folder from environment
 * variables.
 */
#include "platform/engine/Device.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace Platform {
namespace {

std::filesystem::path EnvironmentPath(const char* variable) {
  const char* value = std::getenv(variable);
  // An unset variable reads like an empty one, so either sends UserDataFolder on to HOME.
  return value ? value : "";
}

}  // namespace

DeviceInfo DeviceInfo::OfThisMachine() {
  utsname system{};
  uname(&system);
  return {.Model = system.machine,
          .OperatingSystem = std::string(system.sysname) + ' ' + system.release,
          .PlatformName = system.sysname};
}

std::filesystem::path UserDataFolder(std::string_view name) {
  const auto dataHome = EnvironmentPath("XDG_DATA_HOME");
  return (dataHome.empty() ? EnvironmentPath("HOME") / ".local/share" : dataHome) / name;
}

}  // namespace Platform
