/*
 * Keeps a component's state flags consistent through creation, switching and destruction. Create,
 * SetEnabled and NotifyDestroyed change a flag and then call RefreshLive, which works out _live
 * afresh and calls OnEnabled or OnDisabled only if it changed.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace Platform {

Engine& Component::GetEngine() const { return _node->GetEngine(); }

const FrameTime& Component::Time() const { return GetEngine().Time(); }

void Component::SetEnabled(bool enabled) {
  if (std::exchange(_enabled, enabled) == enabled || !_node) return;
  ++GetEngine()._treeRevision;
  RefreshLive();
}

void Component::Destroy() {
  if (_dying) return;
  NotifyDestroyed();
  std::erase(_node->_components, this);
  Expire();
  ++GetEngine()._treeRevision;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (_dying) return {};
  const auto run = std::make_shared<RoutineRun>(std::move(routine), Time());
  GetEngine()._routines.push_back(run);
  std::erase_if(_routines, [](const RoutineHandle& earlier) { return !earlier.Running(); });
  _routines.emplace_back(run);
  Log::Guard([&] { run->Resume(); });
  return RoutineHandle(run);
}

void Component::StopRoutines() {
  // The list is emptied first, so nothing that happens while a routine stops can alter the list
  // being walked.
  for (RoutineHandle& routine : std::exchange(_routines, {})) routine.Stop();
}

void Component::Keep(Subscription subscription) {
  if (!_dying) _subscriptions.push_back(std::move(subscription));
}

void Component::Create() {
  if (_dying || std::exchange(_created, true)) return;
  Log::Guard([this] { OnCreated(); });
  RefreshLive();
}

void Component::RefreshLive() {
  const bool live = _created && _enabled && !_dying && _node->ActiveInTree();
  if (std::exchange(_live, live) == live) return;
  Log::Guard([&] { live ? OnEnabled() : OnDisabled(); });
}

void Component::NotifyDestroyed() {
  // Setting _dying first makes RefreshLive turn the component off and StartRoutine and Keep refuse
  // newcomers. Subscriptions go last, so they still exist during OnDestroyed.
  if (std::exchange(_dying, true)) return;
  StopRoutines();
  RefreshLive();
  if (_created) Log::Guard([this] { OnDestroyed(); });
  _subscriptions.clear();
}

}  // namespace Platform
