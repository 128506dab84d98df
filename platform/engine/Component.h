#pragma once

#include <vector>

#include "platform/engine/FrameTime.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/runtime/Event.h"

namespace Platform {

class Engine;
class Node;

/// Behaviour attached to a node, which owns it. Made by Node::Add; used on the engine's thread only.
/// An exception that leaves a callback is logged, and the frame goes on.
class Component : public Mortal {
 public:
  virtual ~Component() = default;

  /// These three are valid from OnAttached on, not in the constructor.
  Node& GetNode() const { return *_node; }
  Engine& GetEngine() const;
  const FrameTime& Time() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);

  /// Created, enabled, and on a node that is active in the tree.
  bool IsLive() const { return _live; }

  /// Removes the component from its node at once.
  void Destroy();

  /// Runs the routine up to its first wait now, and on after each wait, live or not, until this is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutines();

  /// Keeps the subscription until this is destroyed.
  void Keep(Subscription subscription);

 protected:
  Component() = default;

  /// Inside Node::Add, before whoever adds it has set anything: the place to add what the component cannot do without.
  virtual void OnAttached() {}
  /// Once the scene or template that holds it is built whole, active or not. Outside a build, right after OnAttached.
  virtual void OnCreated() {}
  /// Whenever IsLive() turns true, and false again.
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  /// Once, before the first OnFrame.
  virtual void OnStart() {}
  /// Each frame while live, in the order in which components were added.
  virtual void OnFrame() {}
  /// The app leaves or regains the foreground.
  virtual void OnPause(bool /*paused*/) {}
  /// Only after OnCreated. Handles to it, and to all that is destroyed with it, still hold during the call.
  virtual void OnDestroyed() {}

 private:
  friend class Engine;
  friend class Node;

  void Create();
  void RefreshLive();
  void NotifyDestroyed();

  Node* _node = nullptr;
  std::vector<RoutineHandle> _routines;
  std::vector<Subscription> _subscriptions;
  bool _enabled = true;
  bool _created = false;
  bool _live = false;
  bool _started = false;
  bool _dying = false;
};

}  // namespace Platform
