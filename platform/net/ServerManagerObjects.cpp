/*
 * Keeps the server's networked objects and tells observers about them. Spawning and observing only
 * record state, and PublishObjects, run by each flush, sends changes to present observers and full
 * copies to joining ones. Withdraw is the common end of an object, whether it was despawned or its
 * node was destroyed elsewhere.
 */
#include <fmt/core.h>

#include <utility>

#include "platform/engine/Node.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/ServerManager.h"

namespace Platform {

NetworkObject& ServerManager::SpawnObject(const std::string& templateName) {
  NetworkObject* const object = NetworkObject::Instantiate(_network.GetNode(), templateName);
  if (!object) throw std::logic_error(fmt::format("No template {} holds a networked object.", templateName));
  object->_server = this;
  // Ids start at 1 and are not reused, which RunCall relies on to tell a withdrawn object from one
  // that never existed.
  object->_objectId = ++_lastObjectId;
  _objects[object->_objectId] = {object, templateName};
  return *object;
}

void ServerManager::Despawn(NetworkObject& object) {
  if (object._server != this || object.IsDestroyed()) return;
  PublishChanges(object._objectId, _objects.at(object._objectId));
  Withdraw(object._objectId);
}

void ServerManager::AddObserver(NetworkObject& object, const Connection& observer) {
  if (object._server != this || object.IsDestroyed() || !observer.IsAuthenticated()) return;
  // A present observer may join again. It stays in Observers as well, so it gets the pending
  // changes and then a fresh copy.
  _objects.at(object._objectId).Joining.insert(observer);
}

void ServerManager::RemoveObserver(NetworkObject& object, const Connection& observer) {
  if (object._server != this || object.IsDestroyed()) return;
  Spawned& spawned = _objects.at(object._objectId);
  spawned.Joining.erase(observer);
  // An observer that was only joining has no copy yet, so it needs no despawn message.
  if (spawned.Observers.erase(observer)) Queue(observer, Encode(MessageKind::Despawn, object._objectId));
}

void ServerManager::PublishObjects() {
  for (auto next = _objects.begin(); next != _objects.end();) {
    // Moves on before the body runs, because Withdraw removes the current entry from the map.
    auto& [objectId, spawned] = *next++;
    // The handle is empty once the object has been destroyed by other means. Its observers must
    // still be told.
    if (!spawned.Object) {
      Withdraw(objectId);
      continue;
    }
    // Changes go first, so that the next ones start from what the newcomers are given.
    PublishChanges(objectId, spawned);
    if (spawned.Joining.empty()) continue;
    WireWriter wire;
    wire(MessageKind::Spawn, objectId, spawned.TemplateName);
    spawned.Object->WriteAll(wire);
    for (const Connection& newcomer : std::exchange(spawned.Joining, {})) {
      Queue(newcomer, wire.Written());
      spawned.Observers.insert(newcomer);
    }
  }
}

void ServerManager::PublishChanges(int objectId, Spawned& spawned) {
  WireWriter wire;
  wire(MessageKind::Update, objectId);
  // Without changes the header just written is discarded. With changes but no observers the flags
  // are still cleared, as a later observer starts from the full values.
  if (!spawned.Object->WriteChanges(wire)) return;
  for (const Connection& observer : spawned.Observers) Queue(observer, wire.Written());
}

void ServerManager::Withdraw(int objectId) {
  // The entry leaves the map before the node is destroyed, so nothing can look up the dying
  // object.
  const Spawned spawned = std::move(_objects.extract(objectId).mapped());
  for (const Connection& observer : spawned.Observers) Queue(observer, Encode(MessageKind::Despawn, objectId));
  if (!spawned.Object) return;
  // Cleared first, so the object no longer counts as spawned while it is torn down.
  spawned.Object->_server = nullptr;
  spawned.Object->GetNode().Destroy();
}

void ServerManager::RunCall(const Connection& sender, WireReader& wire) {
  const int objectId = wire.Next<int>();
  // If 7 ids were given out, a call to 8 breaks the protocol, while a call to a withdrawn 5 is
  // ignored below.
  if (objectId < 1 || objectId > _lastObjectId) throw ProtocolError("an object is unknown");
  // An honest call can cross with the object's withdrawal, so it is only ignored.
  const auto found = _objects.find(objectId);
  if (found == _objects.end() || !found->second.Object || !found->second.Observers.contains(sender)) return;
  found->second.Object->RunCall(sender, wire);
}

}  // namespace Platform
