/*
 * Starts the client and runs it to its exit code. `main` answers -help or calls `Run`, which reads
 * the options, makes the window, the engine and the interface, installs the client and then loops
 * over frames until the engine has an exit code or the window closes. A demo, if asked for, runs
 * as a routine within those frames and ends the loop by quitting the engine.
 */
#include <fmt/core.h>

#include <chrono>
#include <thread>

#include "adapter/TransportChoice.h"
#include "app/Client.h"
#include "app/HostOptions.h"
#include "app/Theme.h"
#include "demo/DemoPilot.h"
#include "platform/engine/ui/Ui.h"
#include "platform/runtime/CommandLine.h"
#include "platform/window/Window.h"

namespace {

using namespace Mirabo;
using namespace Platform;

// Whole microseconds: the division gives 16666, a little less than a sixtieth of a second.
constexpr std::chrono::microseconds FramePeriod{1'000'000 / 60};

constexpr std::string_view Usage = R"(Usage: mirabo [options] [add-friend link]

  -server ADDRESS           the game server to sign in to
  -profile NAME             keep this player's data apart, to run several on one machine
  -demo SCRIPT              let the autopilot play the script, then exit
  -headless                 run without a display
  -time-scale N             run the game's time N times as fast
  -window WxH               the window's size (450x900)
  -screenshot FILE          on exit, save the last frame as a PNG
  -transport ravlin|stock   the transport, which must be the server's (ravlin)
  -help                     show this text
)";

// Takes the script by value, so that the routine owns it: the caller's string is gone long before
// the demo ends. The result is read only after `Run` has finished. A failure quits with 1,
// anything else with 0.
Routine RunDemo(UI::DemoPilot& pilot, std::string script) {
  co_await pilot.Run(script);
  const std::string& result = *pilot.Result();
  Log::Info(std::string(UI::DemoPilot::ResultPrefix) + result);
  pilot.GetEngine().Quit(result.starts_with(UI::DemoPilot::FailurePrefix) ? 1 : 0);
}

void StartDemoIfAsked(Engine& engine) {
  const std::string script = UI::DemoPilot::ReadDemoArgument(engine.Settings().Arguments);
  if (script.empty()) return;
  // Hangs from the persistent root and not from a scene, as the routine refers to the pilot until
  // the demo is over.
  auto& pilot = engine.PersistentRoot().AddChild("DemoPilot").Add<UI::DemoPilot>();
  pilot.StartRoutine(RunDemo(pilot, script));
}

void RunFrames(Window& window, Engine& engine, Ui& ui) {
  // The three subscriptions are held in locals, so they last exactly as long as the loop and are
  // gone before the engine shuts down.
  const auto input = window.Input.Subscribe([&](const InputEvent& event) { ui.Feed(event); });
  const auto links = window.LinkOpened.Subscribe([&](const std::string& link) { engine.LinkOpened.Raise(link); });
  const auto pauses = window.Paused.Subscribe([&](bool paused) { engine.SetPaused(paused); });

  while (!engine.ExitCode() && window.Poll()) {
    // Counted from the start of the frame, so the work is part of the period: after 10 ms of it
    // the sleep is about 6.7 ms. A frame that takes longer does not sleep, and later frames do not
    // catch up.
    const auto next = std::chrono::steady_clock::now() + FramePeriod;
    // Size and keyboard go in before the engine's frame so that it works with current values; text
    // entry and drawing come after it and show its outcome.
    ui.Resize(window.PixelSize());
    ui.SetKeyboard(window.Keyboard());
    engine.Frame();
    window.SetTextEntry(ui.TextEntry());
    window.Show(ui.Draw());
    std::this_thread::sleep_until(next);
  }
}

int Run(const std::vector<std::string>& arguments) {
  const auto options = App::HostOptions::Read(arguments);
  const TransportChoice transport = ReadTransportChoice(arguments);

  // Declared before the engine and the interface and so destroyed after them; the interface uses
  // both.
  Window window({.Title = "Mirabo",
                 .Width = options.Width,
                 .Height = options.Height,
                 .Headless = options.Headless,
                 .Pictures = App::FindPicture,
                 .Icon = "Art/logo"});
  Engine engine({.ProductName = "Mirabo",
                 .Version = MIRABO_VERSION,
                 .Arguments = arguments,
                 .DataFolder = UserDataFolder("mirabo"),
                 .LaunchLink = options.Link,
                 .TimeScale = options.TimeScale});
  Ui ui(engine, window.Measure(), window.SharedClipboard());
  ui.SetBackground(App::Theme::Ink);
  App::InstallClient(engine, [&](Node& network) -> Transport& { return AddTransport(network, transport); });
  engine.AtStartUp(StartUp::AfterFirstScene, [&] { StartDemoIfAsked(engine); });

  RunFrames(window, engine, ui);

  // A run that ends in the foreground is taken for a crash by the next one.
  engine.SetPaused(true);
  engine.Shutdown();
  // The window outlives the engine's shutdown, so the picture can still be saved here.
  if (options.Screenshot) window.SaveScreenshot(*options.Screenshot);
  // Closing the window sets no exit code and counts as success.
  return engine.ExitCode().value_or(0);
}

}  // namespace

// The system's message bus, which the window's library joins, stays connected for the life of the process by design.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks for this name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (HasOption(arguments, "-help")) {
    // The text is passed as an argument and not as the format, so braces in it would be printed as
    // they are.
    fmt::print("{}", Usage);
    return 0;
  }
  try {
    return Run(arguments);
  } catch (const std::exception& error) {
    fmt::print(stderr, "mirabo: {}\n", error.what());
    // A cast of a pointer gives null for other types instead of throwing, so errors other than a
    // `UsageError` end with 1.
    return dynamic_cast<const UsageError*>(&error) ? UsageError::ExitCode : 1;
  }
}
