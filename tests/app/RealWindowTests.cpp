/*
 * Drives the game as a player would, with real pointer and key events in a real window, and also
 * runs the built program as a separate process. VirtualDisplay starts an X server in memory, and
 * the RealWindow fixture builds window, engine and interface on it in that order. Tests act
 * through Click and xdotool and then call RunUntil, which runs the frames that let the game see
 * the input. The Client tests check only exit codes, output and the files left in a temporary data
 * folder.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/Client.h"
#include "game/match/MatchController.h"
#include "online/ClientSession.h"
#include "platform/engine/ui/TextField.h"
#include "platform/engine/ui/Ui.h"
#include "platform/net/MemoryTransport.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"
#include "platform/window/Window.h"
#include "screens/BoardView.h"
#include "screens/GameInvites.h"
#include "tests/support/Process.h"
#include "tests/support/TemporaryFolder.h"

namespace Mirabo::App {
namespace {

using namespace std::chrono_literals;
using Game::MatchController;
using Platform::Vec2;
using Testing::Process;

/// A display of its own, in memory, for as long as the test runs.
class VirtualDisplay {
 public:
  // With -displayfd, Xvfb picks a free display number itself and writes it with a newline to the
  // given descriptor, here its output, once it is ready. Waiting for the newline is thus also the
  // wait for the server, and an output of "99" gives the name ":99".
  VirtualDisplay() : _server({"Xvfb", "-displayfd", "1", "-screen", "0", "800x1000x24", "-nolisten", "tcp"}) {
    if (!_server.WaitForOutput("\n")) throw std::runtime_error("Xvfb did not start: " + _server.Output());
    _name = ":" + std::string(Platform::Trim(_server.Output()));
  }

  const std::string& Name() const { return _name; }

  /// Runs xdotool against this display, and waits for it to finish.
  void Do(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    Process tool(arguments, {"DISPLAY=" + _name});
    if (tool.Wait() != 0) throw std::runtime_error("xdotool failed: " + tool.Output());
  }

 private:
  Process _server;
  std::string _name;
};

/// The game in a real window on the virtual display, put together as main() does it, with no server to reach.
class RealWindow : public testing::Test {
 protected:
  RealWindow() {
    // The environment has to be set before the window is made, because SDL reads it when it starts
    // its video and rendering.
    setenv("DISPLAY", _display.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The display has no graphics card, and the emulated one runs threads of its own that no test here checks.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    unsetenv("WAYLAND_DISPLAY");
    _window.emplace(Platform::WindowOptions{.Title = "Mirabo", .Pictures = FindPicture});
    _engine.emplace(Platform::EngineSettings{.ProductName = "Mirabo", .DataFolder = _folder.Path()});
    _ui.emplace(*_engine, _window->Measure(), _window->SharedClipboard());
    InstallClient(*_engine, [](Platform::Node& network) -> Platform::Transport& {
      return network.Add<Platform::MemoryTransport>();
    });
    // The handler uses _ui, so the subscription is the last member and is destroyed first.
    _input = _window->Input.Subscribe([this](const Platform::InputEvent& event) { _ui->Feed(event); });
  }

  ~RealWindow() override {
    _engine->SetPaused(true);
    _engine->Shutdown();
    // The session and the VsBot flag are static and would otherwise carry over into the next test
    // of the same process.
    Net::ClientSession::Clear();
    UI::GameInvites::VsBot = false;
  }

  /// Frames at the pace of the game's own loop until the condition holds.
  [[nodiscard]] bool RunUntil(const auto& condition) {
    // Returns false when patience runs out or Poll says the window is finished. Poll comes before
    // the frame, so input that has arrived is fed to the interface before the engine acts on it.
    const auto giveUpAt = std::chrono::steady_clock::now() + Process::Patience;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > giveUpAt || !_window->Poll()) return false;
      _ui->Resize(_window->PixelSize());
      _engine->Frame();
      _window->SetTextEntry(_ui->TextEntry());
      _window->Show(_ui->Draw());
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  Platform::Node* Find(std::string_view name) const { return _engine->Find(name); }

  /// Moves the system's pointer over the node and clicks it there.
  void Click(std::string_view name) {
    // A failed assertion here only leaves Click; the test that called it goes on.
    ASSERT_TRUE(RunUntil([&] { return Find(name) != nullptr; })) << name;
    // The position is taken once, so the node has to stay where it is until the click lands. The
    // search pattern must match the title given to the window, and %1 is the first window found.
    const Vec2 at = _ui->PixelOf(*Find(name));
    _display.Do({"search", "--sync", "--name", "^Mirabo$", "mousemove", "--window", "%1", std::to_string(int(at.X)),
                 std::to_string(int(at.Y)), "click", "1"});
  }

  const VirtualDisplay _display;
  const Testing::TemporaryFolder _folder;
  std::optional<Platform::Window> _window;
  std::optional<Platform::Engine> _engine;
  std::optional<Platform::Ui> _ui;
  Platform::Subscription _input;
};

TEST_F(RealWindow, APlayerStartsAGameAgainstTheComputerMovesAndChats) {
  Click("GoOffline");
  ASSERT_TRUE(RunUntil([&] { return _engine->SceneName() == "Menu" && Find("PlayBot"); }));
  Click("PlayBot");
  ASSERT_TRUE(RunUntil([&] {
    const auto* board = UI::BoardView::Current();
    return board && board->MyTurn() && !board->Rolling();
  }));

  // Kept so that the move can be recognised by the state having changed.
  const std::string before = MatchController::Current()->State();
  int from = Game::Board::Bar;
  while (!UI::BoardView::Current()->CanPlay(from)) ++from;
  // A counter on the bar is clicked by its own name; elsewhere the point is clicked, such as
  // "Point6" for 6.
  Click(from == Game::Board::Bar ? "CounterWhite" : "Point" + std::to_string(from));
  ASSERT_TRUE(RunUntil([&] { return MatchController::Current()->State() != before; }));
  EXPECT_TRUE(Find("Undo"));

  Click("ChatHole");
  auto& box = *Find("ChatBox")->Get<Platform::TextField>();
  ASSERT_TRUE(RunUntil([&] { return box.IsFocused(); }));
  _display.Do({"type", "--delay", "20", "good game, see you"});
  // The line has 18 characters, so a text of more than 40 can no longer become right. The wait
  // ends there, and the check of the chat line below fails instead.
  ASSERT_TRUE(RunUntil([&] { return box.Text() == "good game, see you" || box.Text().size() > 40; })) << box.Text();
  _display.Do({"key", "Return"});
  ASSERT_TRUE(RunUntil([&] { return !MatchController::Current()->Chat().empty(); }));
  EXPECT_EQ(MatchController::Current()->Chat().front(), "Wgood game, see you");
  EXPECT_TRUE(box.IsFocused()) << "the keyboard stays up for the next line";

  // Escape is the back key: it drops the keyboard, then closes the chat.
  _display.Do({"key", "Escape"});
  // The first Escape must have taken effect before the second is sent, or the two steps could not
  // be told apart.
  ASSERT_TRUE(RunUntil([&] { return !box.IsFocused(); }));
  EXPECT_TRUE(Find("ChatOverlay"));
  _display.Do({"key", "Escape"});
  ASSERT_TRUE(RunUntil([&] { return !Find("ChatOverlay"); }));
}

/// The real program, on its own data folder.
Process Client(const Testing::TemporaryFolder& data, std::vector<std::string> arguments,
               std::vector<std::string> settings = {}) {
  arguments.insert(arguments.begin(), MIRABO_CLIENT);
  // Sends the program's data into the temporary folder, so runs given the same folder see what
  // earlier ones left behind.
  settings.push_back("XDG_DATA_HOME=" + data.Path().string());
  return Process(arguments, settings);
}

TEST(Client, WithoutADisplaySaysSoInOneLine) {
  const Testing::TemporaryFolder data;
  Process client = Client(data, {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
  EXPECT_EQ(client.Wait(), 1);
  EXPECT_EQ(client.Output(), "mirabo: There is no display to open a window on; -headless needs none.\n");
}

// All four runs share one folder. Two end by themselves, the third is stopped by a signal, and the
// fourth would be the one to report a crash if an ended run looked like one.
TEST(Client, AnEndedRunIsNoCrashToTheNext) {
  const Testing::TemporaryFolder data;
  for (int run = 0; run < 2; ++run) {
    Process client = Client(data, {"-headless", "-server", "127.0.0.1", "-demo", "pace:0;wait:0.1"});
    EXPECT_EQ(client.Wait(), 0) << client.Output();
  }
  Process ended = Client(data, {"-headless", "-server", "127.0.0.1", "-demo", "pace:0;wait:10"});
  // The signal must hit a run that is inside its script, so this waits for the step to be
  // announced; its ten seconds leave time for that.
  ASSERT_TRUE(ended.WaitForOutput("demo: step wait:10"));
  ended.Stop(SIGTERM);
  Process next = Client(data, {"-headless", "-server", "127.0.0.1", "-demo", "pace:0;wait:0.1"});
  EXPECT_EQ(next.Wait(), 0);
  const auto spool = Platform::ReadFile(data.Path() / "mirabo" / "outbox" / "client.ndjson");
  ASSERT_TRUE(spool);
  EXPECT_THAT(*spool, testing::Not(testing::HasSubstr("crash")));
}

}  // namespace
}  // namespace Mirabo::App
