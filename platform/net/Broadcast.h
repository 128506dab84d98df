#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include "platform/net/Wire.h"
#include "platform/runtime/Event.h"

// A broadcast is any record with a Fields list (see Wire.h). It travels under a key made from its full type name.
namespace Platform {

/// The namespaces and name of a type, joined by dots: "Outer.Inner.Name".
std::string FullTypeName(const std::type_info& type);

/// Makes a type name known to the process and gives its key: 32-bit FNV-1a, with its halves XORed together.
/// Throws std::logic_error when another name has that key. Safe on any thread.
std::uint16_t RegisterBroadcastName(const std::string& fullName);
bool IsBroadcastKey(std::uint16_t key);

/// Registers the type on first use.
template <typename Message>
std::uint16_t BroadcastKey() {
  static const std::uint16_t key = RegisterBroadcastName(FullTypeName(typeid(Message)));
  return key;
}

/// Registers a whole catalogue at start-up, so that a collision shows at once and every key in it counts as known.
template <typename... Messages>
void RegisterBroadcasts() {
  (BroadcastKey<Messages>(), ...);
}

/// Handlers by key. `Context` is whatever a handler is given ahead of the message.
template <typename... Context>
class BroadcastHandlers {
 public:
  template <typename Message>
  Subscription Subscribe(std::function<void(Context..., const Message&)> handler) {
    return _byKey[BroadcastKey<Message>()].Subscribe(
        [handler = std::move(handler)](Context... context, ByteView fields) {
          handler(context..., Decode<Message>(fields));
        });
  }

  /// Throws ProtocolError when the fields do not decode.
  void Raise(std::uint16_t key, Context... context, ByteView fields) const {
    if (const auto found = _byKey.find(key); found != _byKey.end()) found->second.Raise(context..., fields);
  }

 private:
  std::map<std::uint16_t, Event<Context..., ByteView>> _byKey;
};

/// Logs a handler's own failure, so that it costs one message and not the connection. A ProtocolError goes through.
void GuardHandler(const std::function<void()>& dispatch);

}  // namespace Platform
