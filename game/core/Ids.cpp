#include "game/core/Ids.h"

#include <array>
#include <cstdint>

#include "platform/runtime/Crypto.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Core::Ids {

std::string NewId() {
  std::array<std::uint8_t, 16> guid{};
  Platform::RandomBytes(guid);
  // The version and the variant that RFC 4122 gives a random GUID.
  guid[6] = (guid[6] & 0x0F) | 0x40;
  guid[8] = (guid[8] & 0x3F) | 0x80;
  return Platform::ToHex(guid);
}

}  // namespace Mirabo::Core::Ids
