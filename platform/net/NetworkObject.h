#pragma once

#include <map>

#include "platform/engine/Component.h"
#include "platform/net/Connection.h"
#include "platform/net/Wire.h"

namespace Platform {

class ClientManager;
class NetworkObject;
class ServerManager;

/// A member of a networked object whose value the server publishes: see Synced and SyncedList.
class SyncedMember {
 public:
  SyncedMember(const SyncedMember&) = delete;
  SyncedMember& operator=(const SyncedMember&) = delete;

 protected:
  SyncedMember(NetworkObject& owner, int index);
  ~SyncedMember() = default;

  void MarkChanged() { _changed = true; }

 private:
  friend class NetworkObject;

  /// Writes what Read needs to bring a new copy up to date.
  virtual void WriteAll(WireWriter& wire) const = 0;
  /// The same for a copy that has had every earlier change.
  virtual void WriteChanges(WireWriter& wire) = 0;
  virtual void Read(WireReader& wire) = 0;

  bool _changed = false;
};

/// The part of a RemoteCall that does not depend on its arguments.
class RemoteCallBase {
 public:
  RemoteCallBase(const RemoteCallBase&) = delete;
  RemoteCallBase& operator=(const RemoteCallBase&) = delete;

 protected:
  RemoteCallBase(NetworkObject& owner, int id);
  ~RemoteCallBase() = default;

  void Send(ByteView arguments) const;

 private:
  friend class NetworkObject;

  virtual void Run(const Connection& sender, WireReader& arguments) = 0;

  NetworkObject& _owner;
  const int _id;
};

/// The base of a component that lives on a server, with a copy on each client that observes it. It sits on the root of
/// a resource template, from which ServerManager::Spawn and every observer make their instance; a client's copy goes
/// into the active scene, and the client may destroy it. An instance made in any other way is an ordinary local
/// component whose synchronised members are plain fields. Main thread only.
///
///   class Counter : public NetworkObject {
///     Synced<int> _count{*this, 0};
///     RemoteCall<int> _add{*this, 0, [this](const Connection&, int step) { _count.Set(_count.Get() + step); }};
///   };
class NetworkObject : public Component {
 public:
  /// True for the server's instance and for a client's copy, until it is despawned.
  bool IsSpawned() const { return _server || _client; }

 protected:
  /// A client's copy has received all its values.
  virtual void OnClientStarted() {}
  /// A client's copy is about to be destroyed because the server withdrew it or the connection ended.
  virtual void OnClientStopped() {}

 private:
  friend class ClientManager;
  friend class RemoteCallBase;
  friend class ServerManager;
  friend class SyncedMember;

  /// Null when the resources have no such template, or its root has no networked object.
  static NetworkObject* Instantiate(Node& parent, const std::string& templateName);

  void WriteAll(WireWriter& wire) const;
  /// Whether there were any.
  bool WriteChanges(WireWriter& wire);
  void ReadValues(WireReader& wire);
  void RunCall(const Connection& sender, WireReader& wire);

  std::map<int, SyncedMember*> _members;
  std::map<int, RemoteCallBase*> _calls;
  int _objectId = 0;
  // At most one is set. The manager clears it before the manager goes.
  ServerManager* _server = nullptr;
  ClientManager* _client = nullptr;
};

}  // namespace Platform
