/*
 * Gives networked objects their wire form. Synced members and remote calls register themselves
 * with their owner during construction, under numbers that both ends must agree on. The server
 * writes members as pairs of index and value, a client's copy reads them back, and calls travel
 * the other way by id.
 */
#include "platform/net/NetworkObject.h"

#include <fmt/core.h>

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/net/ClientManager.h"

namespace Platform {

// The owner keeps a plain pointer, so the member must live as long as the owner does, as a field
// of it does.
SyncedMember::SyncedMember(NetworkObject& owner, int index) {
  if (!owner._members.try_emplace(index, this).second) throw std::logic_error("Two synced members share an index.");
}

RemoteCallBase::RemoteCallBase(NetworkObject& owner, int id) : _owner(owner), _id(id) {
  if (!owner._calls.try_emplace(id, this).second) throw std::logic_error("Two remote calls share an id.");
}

void RemoteCallBase::Send(ByteView arguments) const {
  if (!_owner._client) {
    return Log::Warning(fmt::format("Remote call {} was not sent: its object is not started on a client.", _id));
  }
  Bytes message = Encode(MessageKind::RemoteCall, _owner._objectId, _id);
  message.insert(message.end(), arguments.begin(), arguments.end());
  _owner._client->Queue(message);
}

NetworkObject* NetworkObject::Instantiate(Node& parent, const std::string& templateName) {
  const auto* const recipe = parent.GetEngine().Resources().Find<Template>(templateName);
  if (!recipe) return nullptr;
  Node& node = parent.Instantiate(*recipe);
  auto* const object = node.Get<NetworkObject>();
  // The instance is of no use without a networked object at its root, so it is removed again.
  if (!object) node.Destroy();
  return object;
}

void NetworkObject::WriteAll(WireWriter& wire) const {
  for (const auto& [index, member] : _members) {
    wire(index);
    member->WriteAll(wire);
  }
}

bool NetworkObject::WriteChanges(WireWriter& wire) {
  bool any = false;
  for (const auto& [index, member] : _members) {
    // Reading the flag also clears it, so a change is written once and the result must go to every
    // observer.
    if (!std::exchange(member->_changed, false)) continue;
    wire(index);
    member->WriteChanges(wire);
    any = true;
  }
  return any;
}

void NetworkObject::ReadValues(WireReader& wire) {
  // No count is sent: the pairs run to the end of the message, and each Read must consume exactly
  // its own value.
  while (!wire.Rest().empty()) {
    const auto member = _members.find(wire.Next<int>());
    if (member == _members.end()) throw ProtocolError("a synced member is unknown");
    member->second->Read(wire);
  }
}

void NetworkObject::RunCall(const Connection& sender, WireReader& wire) {
  const auto call = _calls.find(wire.Next<int>());
  if (call == _calls.end()) throw ProtocolError("a remote call is unknown");
  call->second->Run(sender, wire);
}

}  // namespace Platform
