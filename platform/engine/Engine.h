#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Device.h"
#include "platform/engine/FrameTime.h"
#include "platform/engine/KeyStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace Platform {

/// What the host tells an engine about the run.
struct EngineSettings {
  std::string ProductName;
  std::string Version;
  /// The command line, without the program's name.
  std::vector<std::string> Arguments;
  /// Where data outlives the run. When empty, preferences and the key are kept in memory.
  std::filesystem::path DataFolder;
  /// The link that launched the app, if one did.
  std::string LaunchLink;
  bool InEditor = false;
  std::shared_ptr<const Clock> TimeSource = Clock::System();
  double TimeScale = 1;
  std::optional<std::uint64_t> RandomSeed;
};

/// The parts of a frame, in order. Components start, update and resume their routines between Input and Update.
enum class Phase { NetworkIn, Input, Update, Layout, NetworkOut };

/// Start-up hooks run once, around the creation of the first scene's components.
enum class StartUp { BeforeFirstScene, AfterFirstScene };

/// Fills a new scene's empty root.
using SceneBuilder = std::function<void(Node& root)>;

/// Owns the nodes, and runs their components a frame at a time. It has no loop of its own: the host calls Frame.
/// It belongs to the thread that made it.
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Does what Shutdown does.
  ~Engine();

  /// The engine whose frame is running on this thread, or else the thread's newest. Throws when there is none.
  static Engine& Current();
  static Engine* CurrentOrNull();

  /// Reads the clock, loads the scene asked for, runs the phases, and frees what was destroyed.
  void Frame();
  Event<>& On(Phase phase) { return _phases[static_cast<std::size_t>(phase)]; }
  void AtStartUp(StartUp moment, std::function<void()> hook);

  /// Destroys the scene, then the persistent nodes, newest first. For hosts whose services must outlive components.
  void Shutdown();

  void AddScene(std::string name, SceneBuilder builder);
  /// Replaces the scene when the next frame begins; the last request wins. An unknown name is logged as an error.
  void LoadScene(std::string_view name);
  /// Empty until a scene has loaded.
  const std::string& SceneName() const { return _scene->Name(); }
  /// Raised once the new scene's components are created, before they start.
  Event<const std::string&> SceneLoaded;

  /// There is always one, but each scene has its own.
  Node& SceneRoot() const { return *_scene; }
  /// What is under this node outlives scenes.
  Node& PersistentRoot() const { return *_persistent; }
  /// Rises whenever a node or a component comes, goes, moves in the tree, or is switched on or off.
  std::uint64_t TreeRevision() const { return _treeRevision; }

  /// The first active node of that name: depth first through the scene, then through the persistent nodes.
  Node* Find(std::string_view name) const;

  /// The oldest component that is a T and is on an active node.
  template <typename T>
  T* FindComponent() const {
    for (const auto& component : _components) {
      if (component->_dying || !component->GetNode().ActiveInTree()) continue;
      if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }

  /// Lets components reach an object of another layer by its type, for as long as the subscription is kept.
  template <typename T>
  Subscription Provide(T& service) {
    return Provide(typeid(T), &service);
  }
  template <typename T>
  T* Service() const {
    return static_cast<T*>(Service(typeid(T)));
  }

  /// Tells every created component, when it is news.
  void SetPaused(bool paused);
  /// Asks the host to end its loop. The first exit code stands.
  void Quit(int exitCode = 0) { _exitCode = _exitCode.value_or(exitCode); }
  std::optional<int> ExitCode() const { return _exitCode; }

  /// Raised by the host for each link that reaches the running app.
  Event<const std::string&> LinkOpened;
  /// Every log message: at once when written on this thread, and otherwise when the next frame begins.
  Event<const LogEntry&> Logged;

  const EngineSettings& Settings() const { return _settings; }
  const FrameTime& Time() const { return _time; }
  Platform::Random& Random() { return _random; }
  Platform::Preferences& Preferences() { return _preferences; }
  Platform::KeyStore& KeyStore() { return _keyStore; }
  Platform::Resources& Resources() { return _resources; }

 private:
  friend class Component;
  friend class Node;
  class LogRelay;

  Node& NewNode(std::string name);
  void Adopt(std::unique_ptr<Component> component);
  void Build(const std::function<void()>& build);
  void SwitchScene();
  void RunHooks(StartUp moment);
  void RunPhase(Phase phase);
  void UpdateComponents();
  void ResumeRoutines(std::size_t count);
  void Sweep();
  Subscription Provide(std::type_index type, void* service);
  void* Service(std::type_index type) const;

  const EngineSettings _settings;
  const std::unique_ptr<LogRelay> _logRelay;
  FrameTime _time;
  Platform::Random _random;
  Platform::Preferences _preferences;
  Platform::KeyStore _keyStore;
  Platform::Resources _resources;
  std::map<std::type_index, std::shared_ptr<void*>> _services;
  std::array<Event<>, 5> _phases;
  std::array<std::vector<std::function<void()>>, 2> _hooks;
  std::map<std::string, SceneBuilder, std::less<>> _scenes;
  std::optional<std::string> _nextScene;

  // Oldest first. What is destroyed stays here until the sweep at the end of the frame.
  std::vector<std::unique_ptr<Node>> _nodes;
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::shared_ptr<RoutineRun>> _routines;
  Node* _scene = nullptr;
  Node* _persistent = nullptr;

  std::uint64_t _treeRevision = 0;
  std::uint64_t _sweptRevision = 0;
  bool _building = false;
  bool _paused = false;
  std::optional<int> _exitCode;
};

}  // namespace Platform
