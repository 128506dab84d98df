/*
 * Runs demo scripts through a DemoPilot and checks both the result it ends with and how long it
 * took. The clock is manual and moves only in Play, one fixed step per frame, so the times are
 * exact to within a frame or so and no test really waits. Game time runs four times as fast as
 * that clock, which is how a test tells pauses in game time from limits in real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/DemoPilot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/TextField.h"
#include "tests/support/UiRig.h"

namespace Mirabo::UI {
namespace {

using namespace Platform;

/// Shows its send button from the frame after the box has text, as the game's chat panel does.
class ChatRow final : public Component {
 public:
  ChatRow(TextField& box, Node& send) : _box(box), _send(send) {}
  void OnFrame() override { _send.SetActive(!_box.Text().empty()); }

 private:
  TextField& _box;
  Node& _send;
};

/// A pilot on an engine whose game time runs four times as fast as its clock, which moves only by the frame.
class DemoPilotTest : public testing::Test {
 protected:
  static constexpr double FrameSeconds = 0.02;

  DemoPilotTest() {
    rig.Ui().Resize({1080, 1920});
    canvas.Add<Canvas>();
  }

  /// The result, and the seconds of the clock that the run took.
  std::pair<std::string, double> Play(const std::string& script) {
    // The engine keeps its clock from one script to the next, so each run is measured from its own
    // start.
    const double start = engine.Time().Real();
    pilot.StartRoutine(pilot.Run(script));
    // The limit of 10,000 frames is 200 seconds of the clock, far beyond the longest script here,
    // so a stuck pilot ends as "still running".
    for (int frame = 0; !pilot.Result() && frame < 10'000; ++frame) {
      clock->Advance(std::chrono::duration<double>(FrameSeconds));
      engine.Frame();
    }
    return {pilot.Result().value_or("still running"), engine.Time().Real() - start};
  }

  // Declared first because the engine is built with it.
  const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  Engine engine{{.TimeSource = clock, .TimeScale = 4}};
  Testing::UiRig rig{engine};
  Node& canvas = engine.SceneRoot().AddChild("Canvas");
  DemoPilot& pilot = engine.PersistentRoot().AddChild("Pilot").Add<DemoPilot>();
};

TEST_F(DemoPilotTest, PausesInGameTimeAndWaitsInRealTime) {
  const struct {
    std::string Script;
    std::string Result;
    double Seconds;
    bool Sprint = false;
  } cases[] = {
      // Each step and the summary begin with 1.5 seconds of game time.
      {"wait:4", "still on the loading screen - ", (1.5 + 4 + 1.5) / 4},
      {"pace:abc;WAIT:x", "still on the loading screen - ", (1.5 + 1.5 + 1 + 1.5) / 4},
      {"pace:0;no-board:3;no-said:hi:2", "still on the loading screen - ", 1.5 / 4 + 3 + 2},
      {"pace:0;wait-board", "gave up - no board ever arrived", 1.5 / 4 + 20},
      {"", "gave up - don't know the step ''", 1.5 / 4},
      {"pace:0;wait:1;", "gave up - don't know the step ''", (1.5 + 1) / 4},
      {"pace:0; Fly:Away ", "gave up - don't know the step 'Fly:Away'", 1.5 / 4},
      {"pace:0;tab:Nowhere", "gave up - nothing on screen answers to that - opening Nowhere", 1.5 / 4},
      {"pace:0;scroll:Canvas", "gave up - nothing on screen scrolls by the name Canvas", 1.5 / 4},
      {"pace:0;wait-record:3", "gave up - a record is written wins-losses, not '3'", 1.5 / 4},
      {"pace:0;die:x", "gave up - there was no die x to put on top", 1.5 / 4},
      {"pace:0;undo", "gave up - undo was asked for before anything had been played", 1.5 / 4},
      // Sprinting shortens the pauses of the account and friends steps alone.
      {"wait:1;resume", "gave up - neither the menu nor a board appeared", (1.5 + 1 + 0.15) / 4 + 20, true},
  };
  for (const auto& test : cases) {
    // A script's pace step may have changed the pause, so it is set again for each case.
    pilot.StepSeconds = 1.5;
    pilot.SprintSetup = test.Sprint;
    const auto [result, seconds] = Play(test.Script);
    EXPECT_EQ(result, test.Result) << test.Script;
    // Time moves in whole frames, so a run may end up to two of them, 0.04 seconds, away from the
    // exact sum.
    EXPECT_NEAR(seconds, test.Seconds, 2 * FrameSeconds) << test.Script;
  }
}

TEST_F(DemoPilotTest, SaysALineWithThePausesOff) {
  canvas.AddChild("Status").Add<Label>("Your turn");
  auto& box = canvas.AddChild("ChatBox").Add<TextField>();
  Node& send = canvas.AddChild("Send");
  std::vector<std::string> sent;
  send.Add<Button>([&] { sent.push_back(box.Text()); });
  // The button starts hidden and appears only on a frame after the text is in. With no pauses, the
  // pilot has to wait for it instead of pressing at once.
  send.SetActive(false);
  canvas.Add<ChatRow>(box, send);

  EXPECT_EQ(Play("pace:0;say:good_game").first, "still on the loading screen - ");
  // The underscore in the script stands for a space.
  EXPECT_EQ(sent, std::vector<std::string>{"good game"});
}

// A blank script is passed over and the search goes on to the next -demo. The option is matched by
// exact case, and one without a script after it gives an empty string.
TEST(DemoArgument, IsTheFirstScriptAfterDemoWithoutTheSpaceAroundIt) {
  const struct {
    std::vector<std::string> Arguments;
    std::string Script;
  } cases[] = {
      {{"-demo", " ", "-demo", "  a;b  "}, "a;b"},
      {{"x", "-demo"}, ""},
      {{"-headless", "-demo", "pace:0;wait"}, "pace:0;wait"},
      {{"-demo", "first", "-demo", "second"}, "first"},
      {{"-Demo", "script"}, ""},
      {{}, ""},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(DemoPilot::ReadDemoArgument(test.Arguments), test.Script) << test.Arguments.size() << " arguments";
  }
}

}  // namespace
}  // namespace Mirabo::UI
