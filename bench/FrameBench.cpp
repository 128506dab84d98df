#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Client.h"
#include "bench/Bench.h"
#include "game/match/MatchController.h"
#include "online/ClientSession.h"
#include "platform/engine/ui/Ui.h"
#include "platform/net/MemoryTransport.h"
#include "platform/window/Window.h"
#include "screens/BoardView.h"
#include "screens/GameInvites.h"

// The client's frames, drawn by SDL's software renderer into a window that no display shows.
namespace {

using namespace Platform;
using Mirabo::Game::MatchController;

/// White can never come in: every turn of White's is over at once.
constexpr const char* ShutOut = "-2,-2,-2,-2,-2,-2,0,0,0,0,0,0,14,0,0,0,0,0,0,0,0,0,0,-3|1,0|0,0|W||0";
constexpr int ChatLines = 200;
constexpr int Rounds = 50;
constexpr int RoundsBeforeCounting = 10;

double ResidentMib() {
  double totalPages = 0;
  double residentPages = 0;
  std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
  return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

double Milliseconds(std::chrono::duration<double> duration) { return duration.count() * 1000; }

/// The game writes its log to standard output, where only the figures belong; they are printed once it is quiet again.
class Figures {
 public:
  Figures() : _output(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
  }
  ~Figures() {
    std::fflush(stdout);
    dup2(_output, STDOUT_FILENO);
    close(_output);
    for (const auto& [name, value] : _figures) Bench::Report(name, value);
  }

  void Add(std::string name, double value) { _figures.emplace_back(std::move(name), value); }

 private:
  int _output;
  std::vector<std::pair<std::string, double>> _figures;
};

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

/// The game as main() puts it together, with no server to reach.
class Client {
 public:
  Client()
      : _window({.Title = "Mirabo", .Pictures = Mirabo::App::FindPicture}),
        _engine({.ProductName = "Mirabo", .Arguments = {"-server", "127.0.0.1"}, .RandomSeed = 1}),
        _ui(_engine, _window.Measure(), _window.SharedClipboard()) {
    _ui.SetBackground(Colour::Hex(0x1A1A25));
    Mirabo::App::InstallClient(_engine, [](Node& network) -> Transport& { return network.Add<MemoryTransport>(); });
  }

  void Frame() {
    _engine.Frame();
    _window.Show(_ui.Draw());
  }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) Frame();
  }
  Engine& GetEngine() { return _engine; }

  /// The next frame loads it.
  void Open(std::string_view scene) {
    _engine.LoadScene(scene);
    Frames(2);
  }

  void PlayTheComputer() {
    Mirabo::UI::GameInvites::VsBot = true;
    Mirabo::UI::GameInvites::Opponent = MatchController::BotName;
    Open("Game");
    if (!MatchController::Current()) throw std::runtime_error("No game against the computer started.");
  }

 private:
  Window _window;
  Engine _engine;
  Ui _ui;
};

void Say(int line) {
  MatchController::Current()->Say("Line " + std::to_string(line) +
                                  ": a good roll, and a better one is coming for the next turn");
}

/// Each side may say a hundred lines a turn: so the player says half of them, passes, and says all but the last.
void FillTheChatButOne(Client& client) {
  for (int line = 0; line < ChatLines / 2; ++line) Say(line);
  client.Frame();
  MatchController::Current()->Done();
  client.Frame();
  for (int line = ChatLines / 2; line < ChatLines - 1; ++line) Say(line);
  client.Frames(2);
}

void MeasureFrames() {
  // No display is needed or used: the pictures are drawn in memory, as a phone without a GPU would.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  MatchController::StartPosition = ShutOut;
  MatchController::FixedDice = "3,1";

  Figures figures;
  std::optional<Client> client;
  const auto first = Bench::Timed([&] {
    client.emplace();
    client->Frame();
  });
  figures.Add("first_frame_ms", Milliseconds(first));

  Mirabo::Net::ClientSession::SetOffline("Guest", 0);
  client->Open("Menu");
  client->PlayTheComputer();
  FillTheChatButOne(*client);
  // The last line comes, and every bubble is built anew.
  Say(ChatLines);
  figures.Add("update_ms_chat_line_added", Milliseconds(Bench::Timed([&] { client->GetEngine().Frame(); })));
  if (MatchController::Current()->Chat().size() != ChatLines) throw std::runtime_error("The chat is not full.");
  figures.Add("draw_ms_full_chat", Milliseconds(Bench::Timed([&] { client->Frame(); })));

  std::vector<double> updates;
  updates.reserve(300);
  for (int frame = 0; frame < 300; ++frame) {
    updates.push_back(Milliseconds(Bench::Timed([&] { client->GetEngine().Frame(); })));
  }
  figures.Add("update_ms_full_chat", Median(updates));
  figures.Add("update_ms_full_chat_slowest", *std::ranges::max_element(updates));
  figures.Add("resident_mib", ResidentMib());

  double counted = 0;
  for (int round = 1; round <= Rounds; ++round) {
    client->Open("Menu");
    client->Frames(10);
    client->PlayTheComputer();
    client->Frames(10);
    if (round == RoundsBeforeCounting) counted = ResidentMib();
  }
  figures.Add("resident_mib_after_rounds", ResidentMib());
  figures.Add("resident_growth_mib_over_rounds", ResidentMib() - counted);
}

const Bench::Benchmark frame("frame", MeasureFrames);

}  // namespace
