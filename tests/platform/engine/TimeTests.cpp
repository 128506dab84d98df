/*
 * Checks the engine's clocks, routines, random numbers and log. The fixture drives a manual clock,
 * so the expected times are exact, and routines note the unscaled time at which they reach a step.
 * The clock advances before the frame runs, and the frame is what lets waiting routines go on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"

namespace Platform {
namespace {

using Journal = std::vector<std::string>;

/// Runs routines for a test.
class Runner final : public Component {};

class Clocks : public testing::Test {
 public:
  /// Advances the clock, then runs a frame.
  void Step(double seconds) {
    clock->Advance(std::chrono::duration<double>(seconds));
    engine.Frame();
  }

  /// Notes the real seconds at which each step is reached.
  void Note(std::string what) { journal.push_back(what + " at " + std::to_string(engine.Time().Unscaled())); }

  const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  // At a scale of 2, a step of 0.25 real seconds passes 0.5 game seconds. The clock is declared
  // first because the engine is built with it.
  Engine engine{{.TimeSource = clock, .TimeScale = 2}};
  Runner& runner = engine.SceneRoot().AddChild("Runner").Add<Runner>();
  Journal journal;
};

Routine Failing() {
  // Waiting first makes the failure happen in a later frame, so it has to travel through the
  // routine that awaits this one.
  co_await NextFrame();
  throw std::runtime_error("inner failure");
}

Routine Inner(Clocks* test, double gameSeconds) {
  test->Note("inner begins");
  co_await Seconds(gameSeconds);
  test->Note("inner ends");
}

Routine Outer(Clocks* test) {
  co_await Inner(test, 1);
  co_await RealSeconds(1);
  test->Note("outer waited");
  try {
    co_await Failing();
  } catch (const std::runtime_error& failure) {
    test->Note(failure.what());
  }
  co_await Inner(test, 0);
}

TEST_F(Clocks, RoutinesNestAndWaitInGameOrRealTime) {
  const RoutineHandle routine = runner.StartRoutine(Outer(this));
  for (int frame = 0; frame < 12; ++frame) Step(0.25);
  // The routine runs up to its first wait before any step, hence the 0. One game second takes two
  // steps (0.5), one real second four more (1.5), and `NextFrame` one (1.75). A wait of 0 seconds
  // still costs a frame, which gives 2.
  EXPECT_EQ(journal, (Journal{"inner begins at 0.000000", "inner ends at 0.500000", "outer waited at 1.500000",
                              "inner failure at 1.750000", "inner begins at 1.750000", "inner ends at 2.000000"}));
  EXPECT_FALSE(routine.Running());
}

TEST_F(Clocks, ARoutineEndsWithItsComponent) {
  const RoutineHandle routine = runner.StartRoutine(Inner(this, 1));
  Step(0.25);
  runner.GetNode().Destroy();
  EXPECT_FALSE(routine.Running());
  // Goes far beyond the game second being awaited, so a surviving routine would have written
  // "inner ends".
  Step(5);
  EXPECT_EQ(journal, Journal{"inner begins at 0.000000"});
}

TEST_F(Clocks, GameTimeIsScaledAndStandsStillDuringAFrame) {
  Step(1.5);
  // No frame follows, so `Real` alone moves on to 1.75, while the frame keeps its 1.5 unscaled and
  // 3 scaled seconds.
  clock->Advance(std::chrono::milliseconds(250));
  const FrameTime& time = engine.Time();
  EXPECT_DOUBLE_EQ(time.Now(), 3);
  EXPECT_DOUBLE_EQ(time.Delta(), 3);
  EXPECT_DOUBLE_EQ(time.Unscaled(), 1.5);
  EXPECT_DOUBLE_EQ(time.Real(), 1.75);
}

TEST(Random, ASeedRepeatsItsNumbersAndTheSystemSeedsTheRest) {
  const auto draws = [](std::optional<std::uint64_t> seed) {
    Engine engine({.RandomSeed = seed});
    std::vector<int> numbers;
    // Eight numbers from a range of about a billion make a chance match between two seeds
    // negligible.
    for (int count = 0; count < 8; ++count) numbers.push_back(engine.Random().Integer(0, 1 << 30));
    return numbers;
  };
  EXPECT_EQ(draws(5), draws(5));
  EXPECT_NE(draws(5), draws(6));
  EXPECT_NE(draws(std::nullopt), draws(std::nullopt));
}

TEST(EngineLog, EachMessageIsALineOnStandardOutputAndListenersHearItOnTheEnginesThread) {
  Engine engine;
  std::vector<std::pair<std::string, std::thread::id>> heard;
  const Subscription listening = engine.Logged.Subscribe(
      [&](const LogEntry& entry) { heard.emplace_back(entry.Message, std::this_thread::get_id()); });

  testing::internal::CaptureStdout();
  Log::Info("two\nlines");
  // The join settles the order of the two lines and has the second printed before the capture
  // ends.
  std::thread([] { Log::Warning("from afar"); }).join();
  const std::string printed = testing::internal::GetCapturedStdout();
  // The line break is printed as a space, so one message stays one line; listeners get the text
  // unchanged.
  EXPECT_EQ(printed, "two lines\nwarning: from afar\n");

  const auto here = std::this_thread::get_id();
  ASSERT_EQ(heard.size(), 1U) << "A message from another thread waits for the next frame.";
  engine.Frame();
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::thread::id>>{{"two\nlines", here}, {"from afar", here}}));
}

}  // namespace
}  // namespace Platform
