/*
 * Drives nodes, components and routines one frame at a time, in the fixed order that Frame spells
 * out. Destroying an object only marks it; Sweep frees it when the frame ends, so callbacks may
 * add and destroy while the lists are walked by index. Changes to the tree raise _treeRevision,
 * which tells Sweep whether there is anything to look for. A requested scene waits in _nextScene
 * until the next frame begins, and Build holds back OnCreated until the scene is whole.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace Platform {
namespace {

/// This thread's engines, oldest first, and then once more each one whose frame is running.
thread_local std::vector<Engine*> engines;

class CurrentScope {
 public:
  explicit CurrentScope(Engine& engine) : _engine(engine) { engines.push_back(&engine); }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;
  // Erases the last entry for this engine; base() points one past the element found, hence the -
  // 1. If A's frame runs with engines A, B, the list is A, B, A. Should that frame make an engine
  // C, this turns A, B, A, C into A, B, C.
  ~CurrentScope() { engines.erase(std::find(engines.rbegin(), engines.rend(), &_engine).base() - 1); }

 private:
  Engine& _engine;
};

std::filesystem::path DataFile(const EngineSettings& settings, std::string_view name) {
  // Joining an empty folder with the name would give a relative path, and so a file in the working
  // directory.
  return settings.DataFolder.empty() ? std::filesystem::path() : settings.DataFolder / name;
}

/// Moves the destroyed out of the list, so that their destructors find it whole.
template <typename T>
std::vector<std::unique_ptr<T>> TakeDestroyed(std::vector<std::unique_ptr<T>>& objects) {
  std::vector<std::unique_ptr<T>> destroyed;
  for (auto& object : objects) {
    if (object->IsDestroyed()) destroyed.push_back(std::move(object));
  }
  std::erase(objects, nullptr);
  return destroyed;
}

}  // namespace

/// Brings the process's log to the engine's thread.
class Engine::LogRelay {
 public:
  explicit LogRelay(Event<const LogEntry&>& target) : _target(target) {
    // Another thread may still be in this handler when the relay is gone, so it shares the inbox.
    _listening = Log::Listen([&target, inbox = _inbox, home = std::this_thread::get_id()](const LogEntry& entry) {
      if (std::this_thread::get_id() == home) return target.Raise(entry);
      const std::scoped_lock lock(inbox->Mutex);
      inbox->Entries.push_back(entry);
    });
  }

  void Deliver() {
    std::unique_lock lock(_inbox->Mutex);
    const std::vector<LogEntry> entries = std::exchange(_inbox->Entries, {});
    // Handlers run without the lock, so a thread that logs meanwhile need not wait for them; its
    // entry goes out with the next delivery.
    lock.unlock();
    for (const LogEntry& entry : entries) _target.Raise(entry);
  }

 private:
  struct Inbox {
    std::mutex Mutex;
    std::vector<LogEntry> Entries;
  };

  Event<const LogEntry&>& _target;
  const std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
  Subscription _listening;
};

Engine::Engine(EngineSettings settings)
    : _settings(std::move(settings)),
      _logRelay(std::make_unique<LogRelay>(Logged)),
      _time(_settings.TimeSource, _settings.TimeScale),
      _random(_settings.RandomSeed),
      _preferences(DataFile(_settings, "preferences.json")),
      _keyStore(DataFile(_settings, "secret.key")) {
  _scene = &NewNode({});
  _persistent = &NewNode({});
  engines.push_back(this);
}

Engine::~Engine() {
  Shutdown();
  std::erase(engines, this);
}

Engine* Engine::CurrentOrNull() { return engines.empty() ? nullptr : engines.back(); }

Engine& Engine::Current() {
  if (engines.empty()) throw std::logic_error("This thread has no engine.");
  return *engines.back();
}

void Engine::Frame() {
  const CurrentScope current(*this);
  // A routine started during this frame has already run to its first wait, so it is not looked at
  // again until the next frame. With 10 routines here and 2 more appended later, only indices 0 to
  // 9 are checked.
  const std::size_t earlierRoutines = _routines.size();
  _time.BeginFrame();
  _logRelay->Deliver();
  if (_nextScene) SwitchScene();

  RunPhase(Phase::NetworkIn);
  RunPhase(Phase::Input);
  UpdateComponents();
  ResumeRoutines(earlierRoutines);
  RunPhase(Phase::Update);
  RunPhase(Phase::Layout);
  RunPhase(Phase::NetworkOut);
  Sweep();
}

void Engine::RunPhase(Phase phase) {
  Log::Guard([&] { On(phase).Raise(); });
}

void Engine::UpdateComponents() {
  // By index throughout: a callback may add components, though none leaves the list before the sweep.
  for (std::size_t index = 0; index < _components.size(); ++index) {  // NOLINT(modernize-loop-convert)
    Component& component = *_components[index];
    if (component._live && !std::exchange(component._started, true)) Log::Guard([&] { component.OnStart(); });
  }
  // A second pass lets the live components start before the first OnFrame call. One that turns
  // live during this pass has not started, so it waits for the next frame.
  for (std::size_t index = 0; index < _components.size(); ++index) {  // NOLINT(modernize-loop-convert)
    Component& component = *_components[index];
    if (component._live && component._started) Log::Guard([&] { component.OnFrame(); });
  }
}

void Engine::ResumeRoutines(std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) {
    RoutineRun& routine = *_routines[index];
    if (routine.Due()) Log::Guard([&] { routine.Resume(); });
  }
}

void Engine::Sweep() {
  std::erase_if(_routines, [](const auto& routine) { return !routine->Running(); });
  // Finished routines do not raise the revision, so they are removed before this early return. If
  // a destructor below changes the tree, the revision moves past the value noted here and the next
  // sweep looks again.
  if (std::exchange(_sweptRevision, _treeRevision) == _treeRevision) return;
  // These nodes are held until the function returns, so the components below are freed while their
  // nodes still exist.
  const auto nodes = TakeDestroyed(_nodes);
  auto components = TakeDestroyed(_components);
  // Newest first, like locals: a component may lean on those made before it.
  while (!components.empty()) components.pop_back();
}

void Engine::Shutdown() {
  const CurrentScope current(*this);
  _scene->Dismantle();
  // A fresh root keeps _scene valid after the old one is freed, so the destructor can repeat a
  // shutdown the host has already done.
  _scene = &NewNode({});
  Sweep();
  _persistent->DestroyChildren();
  _persistent->Dismantle();
  _persistent = &NewNode({});
  Sweep();
}

void Engine::AtStartUp(StartUp moment, std::function<void()> hook) {
  _hooks[static_cast<std::size_t>(moment)].push_back(std::move(hook));
}

void Engine::RunHooks(StartUp moment) {
  // Taking the list out leaves it empty, so later scene switches do not run these hooks again. A
  // hook added by a running hook waits for the next switch.
  for (const auto& hook : std::exchange(_hooks[static_cast<std::size_t>(moment)], {})) Log::Guard(hook);
}

void Engine::AddScene(std::string name, SceneBuilder builder) { _scenes[std::move(name)] = std::move(builder); }

void Engine::LoadScene(std::string_view name) {
  if (!_scenes.contains(name)) return Log::Error("There is no scene named " + std::string(name) + ".");
  _nextScene = name;
}

void Engine::SwitchScene() {
  // The request is cleared before anything is built, so a LoadScene call from a builder or hook
  // stands for the next frame.
  const std::string name = *std::exchange(_nextScene, std::nullopt);
  _scene->Dismantle();
  _scene = &NewNode(name);
  RunHooks(StartUp::BeforeFirstScene);
  Log::Guard([&] { Build([&] { _scenes.at(name)(*_scene); }); });
  RunHooks(StartUp::AfterFirstScene);
  Log::Guard([&] { SceneLoaded.Raise(name); });
}

Node& Engine::NewNode(std::string name) {
  ++_treeRevision;
  return *_nodes.emplace_back(std::unique_ptr<Node>(new Node(*this, std::move(name))));
}

void Engine::Adopt(std::unique_ptr<Component> component) {
  ++_treeRevision;
  _components.push_back(std::move(component));
}

void Engine::Build(const std::function<void()>& build) {
  // A nested build joins the outer one, which creates the components of both once it is done. If 8
  // components exist and the build adds 3, the loop below starts at index 8. It rereads the size
  // because OnCreated may add more, and Create ignores a component already created.
  if (_building) return build();
  const std::size_t first = _components.size();
  _building = true;
  try {
    build();
  } catch (...) {
    _building = false;
    throw;
  }
  _building = false;
  for (std::size_t index = first; index < _components.size(); ++index) _components[index]->Create();
}

Node* Engine::Find(std::string_view name) const {
  Node* found = _scene->ActiveDescendant(name);
  return found ? found : _persistent->ActiveDescendant(name);
}

Subscription Engine::Provide(std::type_index type, void* service) {
  // Each call gets its own slot, so ending an old subscription does not clear a newer service of
  // the same type. Sharing the slot also lets the subscription outlive the engine.
  const auto slot = std::make_shared<void*>(service);
  _services[type] = slot;
  return Subscription([slot] { *slot = nullptr; });
}

void* Engine::Service(std::type_index type) const {
  const auto found = _services.find(type);
  return found == _services.end() ? nullptr : *found->second;
}

void Engine::SetPaused(bool paused) {
  if (std::exchange(_paused, paused) == paused) return;
  const CurrentScope current(*this);
  // By index: OnPause may add components.
  for (std::size_t index = 0; index < _components.size(); ++index) {  // NOLINT(modernize-loop-convert)
    Component& component = *_components[index];
    if (component._created && !component._dying) Log::Guard([&] { component.OnPause(paused); });
  }
}

}  // namespace Platform
