/*
 * Registers each type listed in AllMessages; the tuple made here only carries the types.
 */
#include "online/Messages.h"

#include "platform/net/Broadcast.h"

namespace Mirabo::Net {

void RegisterMessages() {
  std::apply([]<typename... Messages>(const Messages&...) { Platform::RegisterBroadcasts<Messages...>(); },
             AllMessages());
}

}  // namespace Mirabo::Net
