#pragma once

#include <gmock/gmock.h>

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/Client.h"
#include "game/match/MatchController.h"
#include "online/ClientSession.h"
#include "online/Messages.h"
#include "platform/engine/ui/Label.h"
#include "platform/net/MemoryTransport.h"
#include "platform/net/NetworkManager.h"
#include "screens/AuthScreen.h"
#include "screens/BoardView.h"
#include "screens/GameInvites.h"
#include "screens/InviteLink.h"
#include "server/GameServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/UiRig.h"

namespace Mirabo::UI {

using Game::MatchController;
using Platform::Node;

/// The game server, other players who talk to it without screens, and one phone with the real scenes, all on one clock
/// that moves only when the test steps it. Everything runs in memory.
///
/// The screens keep their state in statics, so there is one phone. The other players frame before it, so that of the
/// copies of a match that both are sent, the phone's is the one that the screens see.
class ScreenFixture : public testing::Test, public Testing::SteppedClock {
 protected:
  // testing::Test has a Run of its own.
  using SteppedClock::Run;

  struct LogLine {
    double At;
    std::string Message;
  };

  /// A client without screens, in an engine of its own, signed in by hand. It keeps what the server sends it.
  class Peer {
   public:
    explicit Peer(ScreenFixture& world)
        : _world(world), _engine({.TimeSource = world.SharedClock(), .RandomSeed = 5}), _network(AddManager(_engine)) {
      MatchController::AddTemplate(_engine.Resources());
      Collect<Net::AuthResponseBroadcast, Net::FriendListBroadcast, Net::SearchResultsBroadcast,
              Net::PlayInviteBroadcast, Net::MatchStartingBroadcast, Net::MatchOffBroadcast>();
    }

    void SignUp(const std::string& name) {
      _network.Client().StartConnection("", 7770);
      ASSERT_TRUE(_world.RunUntil([&] { return _network.Client().IsStarted(); }));
      Send(Net::SignUpRequestBroadcast{name, 3});
      ASSERT_TRUE(_world.RunUntil([&] { return !Inbox<Net::AuthResponseBroadcast>().empty(); }));
      ASSERT_TRUE(Inbox<Net::AuthResponseBroadcast>().back().Passed);
    }

    void Send(const auto& message) { _network.Client().Send(message); }
    void Leave() { _network.Client().StopConnection(); }
    /// Its own copy of the match it plays.
    MatchController* Match() const { return _engine.FindComponent<MatchController>(); }
    void Frame() { _engine.Frame(); }

    template <typename Message>
    std::vector<Message>& Inbox() {
      auto& inbox = _inboxes.try_emplace(typeid(Message), std::vector<Message>()).first->second;
      return std::any_cast<std::vector<Message>&>(inbox);
    }

   private:
    static Platform::NetworkManager& AddManager(Platform::Engine& engine) {
      Node& node = engine.PersistentRoot().AddChild("Network");
      return node.Add<Platform::NetworkManager>(node.Add<Platform::MemoryTransport>());
    }

    template <typename... Messages>
    void Collect() {
      (_network.Keep(_network.Client().Subscribe<Messages>(
           [this](const auto& message) { Inbox<Messages>().push_back(message); })),
       ...);
    }

    ScreenFixture& _world;
    Platform::Engine _engine;
    Platform::NetworkManager& _network;
    std::map<std::type_index, std::any> _inboxes;
  };

  ScreenFixture() {
    auto& transport = _serverEngine.PersistentRoot().AddChild("Network").Add<Platform::MemoryTransport>();
    transport.SetPort(7770);
    _server.emplace(transport, _serverFolder.Path());
    _server->Network().StartConnection();
  }

  ~ScreenFixture() override {
    if (_phone) _phone->Engine.Shutdown();
    _phone.reset();
    _peers.clear();
    _server.reset();
    Net::ClientSession::Clear();
    AuthScreen::LogInAs.clear();
    GameInvites::Opponent.clear();
    GameInvites::VsBot = false;
    InviteLink::Pending.clear();
    MatchController::StartPosition.clear();
    MatchController::FixedDice.clear();
  }

  /// The app as it starts, with what an earlier run stored under these preferences.
  void StartPhone(const std::map<std::string, std::string>& preferences = {}, std::vector<std::string> arguments = {}) {
    _phone = std::make_unique<App>(SharedClock(), _phoneFolder.Path(), std::move(arguments), LaunchLink);
    for (const auto& [key, value] : preferences) _phone->Engine.Preferences().SetText(key, value);
    Mirabo::App::InstallClient(
        _phone->Engine, [](Node& network) -> Platform::Transport& { return network.Add<Platform::MemoryTransport>(); });
    Step();
  }

  /// Started, and on the menu.
  void StartSignedIn() {
    StartPhone();
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }));
    Step();
  }

  /// Against the computer, from the given position and with the given dice for every roll.
  void StartOfflineGame(const std::string& position = {}, const std::string& dice = {}) {
    MatchController::StartPosition = position;
    MatchController::FixedDice = dice;
    _server->Network().StopConnection();
    StartPhone();
    ASSERT_TRUE(RunUntil([&] { return Showing("Toast"); }));
    ASSERT_TRUE(Press("GoOffline"));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }));
    Step();
    ASSERT_TRUE(Press("PlayBot"));
    ASSERT_TRUE(RunUntil([&] { return Board() && Board()->MyTurn() && !Board()->Rolling(); }));
  }

  Peer& NewPeer() { return _peers.emplace_back(*this); }
  /// The link that the phone is started with.
  std::string LaunchLink;
  /// The game server's side of the network, as the server's own code uses it.
  Platform::ServerManager& ServerNetwork() { return _server->Network(); }
  void StopServer() { _server->Network().StopConnection(); }
  void StartServer() { _server->Network().StartConnection(); }
  /// Puts in the server's place one that lets clients connect and answers nothing.
  void MuteServer() {
    StopServer();
    Node& node = _serverEngine.PersistentRoot().AddChild("Mute");
    auto& transport = node.Add<Platform::MemoryTransport>();
    transport.SetPort(7770);
    node.Add<Platform::NetworkManager>(transport).Server().StartConnection();
  }

  /// The phone's game time.
  double Now() { return Phone().Time().Now(); }

  // The phone, as the player or the autopilot meets it.
  Platform::Engine& Phone() { return _phone->Engine; }
  Platform::Ui& Ui() { return _phone->Rig.Ui(); }
  Testing::UiRig& Rig() { return _phone->Rig; }
  /// The phone's user name.
  std::string Me() const { return Net::ClientSession::Profile() ? Net::ClientSession::Profile()->Username : ""; }
  /// Signs the peer up and makes it the phone's friend, through the phone's Friend Requests.
  Peer& NewFriend(const std::string& name) {
    Peer& peer = NewPeer();
    peer.SignUp(name);
    peer.Send(Net::FriendActionBroadcast{Net::FriendAction::Request, Me()});
    EXPECT_TRUE(Press("FriendsTab"));
    EXPECT_TRUE(RunUntil([&] { return Showing("Confirm:" + name); }, 2));
    EXPECT_TRUE(Press("Confirm:" + name));
    EXPECT_TRUE(RunUntil([&] { return Showing("Play:" + name); }, 2)) << Text("FriendMessage");
    return peer;
  }
  const std::string& Scene() { return _phone->Engine.SceneName(); }
  /// Throws when nothing active has the name.
  Node* Find(std::string_view name) {
    Node* node = _phone->Engine.Find(name);
    if (!node) throw std::runtime_error("Nothing on the phone is called " + std::string(name) + ".");
    return node;
  }
  bool Showing(std::string_view name) { return _phone->Engine.Find(name) != nullptr; }
  /// What the autopilot reads: the label's text as it was set.
  std::string Text(std::string_view name) {
    const Node* node = _phone->Engine.Find(name);
    const auto* label = node ? node->Get<Platform::Label>() : nullptr;
    return label ? label->Text() : "(no label " + std::string(name) + ")";
  }
  /// By name, as the autopilot presses: whatever lies over it.
  bool Press(std::string_view name) {
    bool heard = false;
    OnPhone([&] {
      Node* node = _phone->Engine.Find(name);
      heard = node && Ui().Press(*node);
    });
    return heard;
  }
  /// Runs the action in the phone's next frame, before its components, where the game's code finds the phone's engine
  /// as its own.
  void OnPhone(std::function<void()> action) {
    _phone->Actions.push_back(std::move(action));
    Step();
  }
  /// With the pointer, which reaches the node only when nothing covers it.
  void Tap(std::string_view name) {
    Node* node = Find(name);
    ASSERT_NE(node, nullptr) << name;
    Tap(Ui().PixelOf(*node));
  }
  void Tap(Platform::Vec2 pixel) {
    Feed(Platform::PointerDown{pixel});
    Feed(Platform::PointerUp{pixel});
  }
  void Feed(Platform::InputEvent event) {
    Ui().Feed(std::move(event));
    Step();
  }
  /// As the autopilot types: the whole text at once, then the end of the edit.
  void Enter(std::string_view field, const std::string& text) {
    OnPhone([&] {
      auto* box = Find(field)->Get<Platform::TextField>();
      box->SetText(text);
      box->EditEnded.Raise(text);
    });
  }
  BoardView* Board() { return BoardView::Current(); }
  /// The object name of a square, as the player sees it.
  std::string SquareName(int square) {
    if (square >= 0) return "Point" + std::to_string(square);
    return Board()->Mine() == Game::Side::Black ? "CounterBlack" : "CounterWhite";
  }
  /// The bar first, then the points in order: the first square that the next tap would play from.
  std::optional<int> Playable() {
    for (int square = Game::Board::Bar; square < Game::Board::Points; ++square) {
      if (Board()->CanPlay(square)) return square;
    }
    return std::nullopt;
  }
  /// Plays the turn's next move by tapping where the square is, and waits for it to come back drawn.
  void PlayOneMove() {
    const auto square = Playable();
    ASSERT_TRUE(square) << Match()->State();
    const std::string before = Match()->State();
    Tap(SquareName(*square));
    ASSERT_TRUE(RunUntil([&] { return Match()->State() != before; }, 1)) << SquareName(*square);
  }
  MatchController* Match() { return MatchController::Current(); }
  int Lit() {
    int lit = 0;
    Phone().SceneRoot().ForEachActive([&](Node& node) {
      if (const auto* square = node.Get<BoardSquare>(); square && square->IsLit()) ++lit;
    });
    return lit;
  }
  bool HasLogged(std::string_view part) const { return !LoggedAt(part).empty(); }
  /// The phone's game times of the log lines that hold the text.
  std::vector<double> LoggedAt(std::string_view part) const {
    std::vector<double> times;
    for (const auto& [at, message] : _phone->Logs) {
      if (message.find(part) != std::string::npos) times.push_back(at);
    }
    return times;
  }

 private:
  struct App {
    App(std::shared_ptr<Platform::ManualClock> clock, const std::filesystem::path& folder,
        std::vector<std::string> arguments, std::string link)
        : Engine({.ProductName = "Mirabo",
                  .Arguments = std::move(arguments),
                  .DataFolder = folder,
                  .LaunchLink = std::move(link),
                  .TimeSource = std::move(clock),
                  .RandomSeed = 7}),
          Rig(Engine) {
      Engine.Logged
          .Subscribe([this](const Platform::LogEntry& entry) {
            Logs.push_back({Engine.Time().Now(), entry.Message});
            if (entry.Type == Platform::LogType::Exception) ADD_FAILURE() << entry.Message;
          })
          .Detach();
      Engine.On(Platform::Phase::Input)
          .Subscribe([this] {
            for (const auto& action : std::exchange(Actions, {})) action();
          })
          .Detach();
    }
    Platform::Engine Engine;
    std::vector<std::function<void()>> Actions;
    Testing::UiRig Rig;
    std::vector<LogLine> Logs;
  };

  void Frame() override {
    _serverEngine.Frame();
    for (Peer& peer : _peers) peer.Frame();
    if (_phone) _phone->Engine.Frame();
  }

  const Testing::TemporaryFolder _serverFolder;
  const Testing::TemporaryFolder _phoneFolder;
  Platform::Engine _serverEngine{{.TimeSource = SharedClock(), .RandomSeed = 3}};
  std::optional<Server::GameServer> _server;
  std::deque<Peer> _peers;
  std::unique_ptr<App> _phone;
};

}  // namespace Mirabo::UI
