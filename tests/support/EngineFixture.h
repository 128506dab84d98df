#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/TemporaryFolder.h"

namespace Testing {

/// A clock that moves only when the test steps it, and the loop of frames that the test steps through: one step
/// advances the clock and then runs one frame of whatever the fixture holds, one engine or several on the same clock.
class SteppedClock {
 public:
  static constexpr double FrameSeconds = 0.02;

  SteppedClock() = default;
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;
  virtual ~SteppedClock() = default;

  Platform::ManualClock& Clock() const { return *_clock; }

  /// One frame, so many seconds after the last.
  void Step(double seconds = FrameSeconds) {
    _clock->Advance(std::chrono::duration<double>(seconds));
    Frame();
  }

  /// Ordinary frames for so many seconds.
  void Run(double seconds) {
    for (long frames = std::lround(seconds / FrameSeconds); frames > 0; --frames) Step();
  }

  /// Ordinary frames until the condition holds; false when the seconds run out first.
  [[nodiscard]] bool RunUntil(const auto& condition, double seconds = 60) {
    for (long frames = std::lround(seconds / FrameSeconds); !condition(); --frames) {
      if (frames == 0) return false;
      Step();
    }
    return true;
  }

 protected:
  /// For the engines that run on this clock.
  const std::shared_ptr<Platform::ManualClock>& SharedClock() const { return _clock; }

  /// One frame of every engine, in the order that the fixture needs.
  virtual void Frame() = 0;

 private:
  const std::shared_ptr<Platform::ManualClock> _clock = std::make_shared<Platform::ManualClock>();
};

/// An engine with seeded random numbers, a data folder of its own, and a clock that moves only when the test steps it.
/// An exception that the engine catches and logs fails the test, unless ExceptionsExpected is set.
class SteppedEngine : public SteppedClock {
 public:
  explicit SteppedEngine(Platform::EngineSettings settings = {}) { Restart(std::move(settings)); }

  Platform::Engine& Engine() const { return *_engine; }
  Platform::Node& Root() const { return _engine->SceneRoot(); }
  const std::filesystem::path& DataFolder() const { return _folder.Path(); }

  /// The app's next run: a new engine on the same clock and data folder.
  void Restart(Platform::EngineSettings settings = {}) {
    _engine.reset();
    settings.TimeSource = SharedClock();
    settings.DataFolder = _folder.Path();
    settings.RandomSeed = settings.RandomSeed.value_or(1);
    _engine = std::make_unique<Platform::Engine>(std::move(settings));
    _engine->Logged.Subscribe([this](const Platform::LogEntry& entry) { Record(entry); }).Detach();
  }

  bool HasLogged(std::string_view part) const {
    return std::ranges::any_of(Logs, [&](const auto& entry) { return entry.Message.find(part) != std::string::npos; });
  }

  std::vector<Platform::LogEntry> Logs;
  bool ExceptionsExpected = false;

 private:
  void Frame() override { _engine->Frame(); }

  void Record(const Platform::LogEntry& entry) {
    Logs.push_back(entry);
    if (entry.Type == Platform::LogType::Exception && !ExceptionsExpected) ADD_FAILURE() << entry.Message;
  }

  const TemporaryFolder _folder;
  std::unique_ptr<Platform::Engine> _engine;
};

class EngineFixture : public ::testing::Test, public SteppedEngine {
 protected:
  using SteppedEngine::Run;
  using SteppedEngine::SteppedEngine;
};

}  // namespace Testing
