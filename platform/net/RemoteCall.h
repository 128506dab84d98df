#pragma once

#include <functional>
#include <tuple>
#include <utility>

#include "platform/net/NetworkObject.h"

namespace Platform {

/// A member of a networked object that a client's copy calls and the server's instance runs. Any observer may call it,
/// so the handler checks the sender.
template <typename... Args>
class RemoteCall final : RemoteCallBase {
 public:
  using Handler = std::function<void(const Connection& sender, const Args&...)>;

  RemoteCall(NetworkObject& owner, int id, Handler handler) : RemoteCallBase(owner, id), _handler(std::move(handler)) {}

  /// On anything but a client's copy, logs a warning and sends nothing.
  void operator()(const Args&... arguments) const { Send(Encode(arguments...)); }

 private:
  void Run(const Connection& sender, WireReader& wire) override {
    // Braces fix the order of the reads.
    const std::tuple<Args...> arguments{wire.Next<Args>()...};
    wire.ExpectEnd();
    std::apply([&](const Args&... each) { _handler(sender, each...); }, arguments);
  }

  Handler _handler;
};

}  // namespace Platform
