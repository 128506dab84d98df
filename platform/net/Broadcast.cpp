/*
 * Gives each broadcast type a 16-bit key hashed from its full name, and records the names in one
 * table under a mutex so that a clash is found.
 */
#include "platform/net/Broadcast.h"

#include <fmt/core.h>

#include <mutex>

#include "platform/engine/Log.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TypeName.h"

namespace Platform {
namespace {

struct Registry {
  std::mutex Mutex;
  std::map<std::uint16_t, std::string> Names;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::uint16_t Hash(std::string_view name) {
  std::uint32_t hash = 2166136261;
  for (const std::uint8_t byte : AsBytes(name)) hash = (hash ^ byte) * 16777619;
  // For example, 0x12345678 folds to 0x5678 ^ 0x1234 = 0x444C.
  return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

std::string FullTypeName(const std::type_info& type) {
  std::string name = TypeName(type);
  // Drops one colon and overwrites the other, so A::B becomes A.B.
  for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.erase(at, 1)[at] = '.';
  return name;
}

std::uint16_t RegisterBroadcastName(const std::string& fullName) {
  const std::uint16_t key = Hash(fullName);
  const std::scoped_lock lock(TheRegistry().Mutex);
  // An existing entry stays as it is, so registering the same name again just gives the same key.
  const std::string& holder = TheRegistry().Names.try_emplace(key, fullName).first->second;
  if (holder != fullName) {
    throw std::logic_error(fmt::format("The broadcasts {} and {} share the key {}.", holder, fullName, key));
  }
  return key;
}

bool IsBroadcastKey(std::uint16_t key) {
  const std::scoped_lock lock(TheRegistry().Mutex);
  return TheRegistry().Names.contains(key);
}

void GuardHandler(const std::function<void()>& dispatch) {
  try {
    dispatch();
  } catch (const ProtocolError&) {
    // Let through for ClientManager::OnPacket, which then leaves the server.
    throw;
  } catch (const std::exception& failure) {
    Log::Exception(failure);
  }
}

}  // namespace Platform
