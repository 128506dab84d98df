/*
 * Plays matches in one process and moves game time on by hand, so that a minute's clock runs out
 * in a single call. The dice and the start position are static settings, which the fixture sets
 * and clears, so a test changes them before its match begins. The networked test puts a server and
 * its clients in one engine, runs once for each transport, and waits for real deliveries while
 * game time stands still. The last tests cover guest names, the server option and ids, without a
 * match.
 */
#include <climits>
#include <thread>

#include "game/core/Ids.h"
#include "game/core/ServerAddress.h"
#include "game/core/UserProfile.h"
#include "game/match/MatchController.h"
#include "platform/net/MemoryTransport.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/StockTransport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Loopback.h"

namespace Mirabo::Game {
namespace {

using namespace Platform;
using enum Side;
using Lines = std::vector<std::string>;

class Match : public Testing::EngineFixture {
 protected:
  // Both settings are static and outlive the match, so without this the next test would begin with
  // this one's dice and position.
  ~Match() override {
    MatchController::FixedDice.clear();
    MatchController::StartPosition.clear();
  }
  Match() {
    MatchController::AddTemplate(Engine().Resources());
    MatchController::FixedDice = "3,1";
  }

  static MatchState StateOf(const MatchController& match) { return match.TryReadState().value(); }
};

TEST_F(Match, AgainstTheComputerPlaysToItsEnd) {
  // 0 and 7 are no die faces, so this turns off the fixture's 3 and 1 and leaves the dice to
  // chance.
  MatchController::FixedDice = "0,7";
  const Handle<MatchController> replaced(MatchController::StartLocal("ann"));
  auto& match = MatchController::StartLocal("ann");
  EXPECT_FALSE(replaced);
  std::vector<Side> results;
  const auto listening = match.Decided.Subscribe([&](Side winner) { results.push_back(winner); });

  for (int frame = 0; frame < 5000 && !match.Winner(); ++frame, Step(1)) {
    MatchState state = StateOf(match);
    const auto legal = Turn(state.Board, state.ToMove, state.Dice).Legal();
    if (legal.empty()) match.Done();
    // The moves were listed before the first of them was played, so later ones may no longer be
    // legal, and the match has to turn those down.
    for (const Move move : legal) match.Move(move.From, move.Die);
  }
  const std::string last = match.State();
  match.Undo();
  match.Done();
  match.Say("late");
  match.AwardTo(Board::Opponent(match.Winner().value()));
  Step(100);
  EXPECT_EQ(match.State(), last);
  EXPECT_TRUE(match.Chat().empty());
  // A single entry shows that Decided fired once, and not again for the late award to the loser.
  EXPECT_EQ(results, std::vector{StateOf(match).Board.Winner().value()});
  EXPECT_EQ(match.Winner(), results.at(0));
}

TEST_F(Match, TheComputerKeepsItsPaceOnALongRunningHost) {
  // At 1e8 a 32-bit float moves in steps of 8, so a clock kept in one would lose the waits of 0.02
  // seconds below.
  Step(1e8);
  auto& match = MatchController::StartLocal("ann");
  match.Move(16, 3);
  match.Move(18, 1);
  match.Done();
  match.Move(23, 3);
  // The waits straddle each deadline: the first move comes between 2.59 and 2.61 seconds after the
  // roll, the second about 0.8 later, and after 0.8 more the turn passes, which sets Played back
  // to 0. The first 0 also shows that the person's move for Black was refused.
  for (const auto& [wait, played] : {std::pair{2.59, 0}, {0.02, 1}, {0.79, 1}, {0.02, 2}, {0.79, 2}, {0.02, 0}}) {
    Step(wait);
    EXPECT_EQ(StateOf(match).Played, played);
  }
  EXPECT_EQ(StateOf(match).ToMove, White);
  Step(1.5);
  EXPECT_EQ(match.SecondsLeft(), 59);
}

TEST_F(Match, AStartPositionOfExtremeCountsIsPlayedWithoutHarm) {
  MatchController::StartPosition =
      "2147483647,0,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,-2147483648"
      "|2147483647,-2147483648|-2147483648,14|B|-2147483648|-2147483648";
  MatchController::FixedDice = "6,6";
  auto& match = MatchController::StartLocal("ann");
  for (int frame = 0; frame < 200; ++frame, Step(1)) {
    MatchState state = StateOf(match);
    const auto legal = Turn(state.Board, state.ToMove, state.Dice).Legal();
    if (legal.empty()) match.Done();
    if (!legal.empty()) match.Move(legal[0].From, legal[0].Die);
  }
  // White's bar never empties, so the checkers on its first point never move.
  const MatchState state = StateOf(match);
  // Point 0 is left out, so this counts the INT_MAX checkers that began on the bar and the one
  // from point 21, wherever they are now. That is one more than an int holds, hence the 64 bits.
  std::int64_t entered = state.Board.BarOf(White);
  for (int point = 1; point < Board::Points; ++point) entered += state.Board.CountOf(White, point);
  EXPECT_EQ(entered, std::int64_t{INT_MAX} + 1);
  EXPECT_EQ(state.Board.At(0), INT_MAX);
  // More than 20 checkers have come in, so the moves were really played and not just refused.
  EXPECT_LT(state.Board.BarOf(White), INT_MAX - 20);
  EXPECT_FALSE(match.Winner());
}

TEST_F(Match, FixedDiceAreTwoDieFacesOrElseTheDiceAreRandom) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"6,6", {6, 6, 6, 6}}, {" 2 ,5", {2, 5}}, {"0,6", {4, 2}}, {"6,7", {4, 2}}, {"6", {4, 2}}, {"1,2,3", {4, 2}},
  };
  for (const auto& [fixed, dice] : cases) {
    MatchController::FixedDice = fixed;
    // A roll of 4 and 2 can only come from this script, so it shows that the fixed dice were
    // turned down.
    Engine().Random().Script({4, 2});
    auto& match = Root().Add<MatchController>();
    match.Begin("ann", "ann", {}, {});
    EXPECT_EQ(StateOf(match).Dice, dice) << fixed;
    EXPECT_EQ(match.SideOf("ann"), White);
    EXPECT_EQ(match.SideOf("Ann"), std::nullopt);
    match.Destroy();
  }
}

TEST_F(Match, TheComputerPassesATurnWithoutMoves2Point6SecondsAfterTheRoll) {
  // Black's checker on the bar finds every entry point held.
  MatchController::StartPosition = "3,0,0,0,0,-14,0,0,0,0,0,0,0,0,0,0,0,0,2,2,2,2,2,2|0,1|0,0|W||0";
  auto& match = MatchController::StartLocal("ann");
  // Black enters on 24 minus the die, so on 18 to 23; White moves only from point 0 and keeps all
  // six held.
  match.Move(0, 3);
  match.Move(0, 1);
  match.Done();
  ASSERT_EQ(StateOf(match).ToMove, Black);
  Step(2.59);
  EXPECT_EQ(StateOf(match).ToMove, Black);
  Step(0.02);
  EXPECT_EQ(StateOf(match).ToMove, White);
}

TEST_F(Match, ThreeTimeOutsWithoutAMoveLose) {
  auto& match = Root().Add<MatchController>();
  match.Begin("ann", "bob", {}, {});
  // Two time-outs for each side. White's next turn also runs out, but with a move made, so it is
  // not a third; Black's is, and White wins.
  for (int turn = 0; turn < 4; ++turn) Step(61);
  match.Move(16, 3);
  Step(61);
  EXPECT_FALSE(match.Winner());
  Step(61);
  EXPECT_EQ(match.Winner(), White);
  EXPECT_EQ(match.SecondsLeft(), 0);
}

TEST_F(Match, AClockThatRunsOutOnATurnWithoutMovesOnlyPassesIt) {
  // White's checker on the bar can never enter; Black could move, but never does.
  MatchController::StartPosition = "-2,-2,-2,-2,-2,-2,0,0,0,0,0,0,-3,0,0,0,0,0,0,0,14,0,0,0|1,0|0,0|W||0";
  auto& match = Root().Add<MatchController>();
  match.Begin("ann", "bob", {}, {});
  // White runs out on turns 1, 3 and 5 and loses nothing, as it had no move. Black has run out
  // twice by then, and its third time follows below.
  for (int turn = 0; turn < 5; ++turn) Step(61);
  EXPECT_FALSE(match.Winner());
  Step(61);
  EXPECT_EQ(match.Winner(), White);
}

TEST_F(Match, ChatIsTrimmedCutAndRationed) {
  auto& match = Root().Add<MatchController>();
  match.Begin("ann", "bob", {}, {});
  match.Say("  ");
  // The 499 letters fit but the last character, which takes several bytes, does not; it has to go
  // whole, not leave a broken piece behind.
  match.Say(' ' + std::string(499, 'a') + "\U0001F3B2");
  EXPECT_EQ(match.Chat(), Lines{'W' + std::string(499, 'a')});
  // The long line and 99 of the first 150 make 100, the ration until time has passed. The second
  // round brings 200, and in the third new lines push out the oldest, which is why the first line
  // left is a short one.
  for (const std::size_t kept : {100, 200, 200}) {
    for (int count = 0; count < 150; ++count) match.Say("hi");
    EXPECT_EQ(match.Chat().size(), kept);
    Step(61);
  }
  EXPECT_EQ(match.Chat().front(), "Whi");
}

TEST_F(Match, TheComputerAnswersTheLastMessageOnce) {
  auto& match = MatchController::StartLocal("ann");
  // "a" is answered within its 2 seconds. "b" has had only 1 when "c" follows, so the two share
  // one answer.
  for (const auto& [text, wait] : {std::pair{"a", 2}, {"b", 1}, {"c", 1}}) {
    match.Say(text);
    Step(wait);
  }
  Run(3);
  EXPECT_EQ(match.Chat(), (Lines{"Wa", "BGood luck!", "Wb", "Wc", "BHmm, let me think..."}));
}

/// Sent after calls that get no answer, to learn that they have arrived.
struct Marker {
  void Fields(auto&) {}
};

template <typename Wire>
class NetworkedMatch : public Match {
 protected:
  const std::string address = Testing::OwnLoopbackAddress();

  NetworkManager& AddPeer() {
    Node& node = Engine().PersistentRoot().AddChild("Network");
    return node.Add<NetworkManager>(node.Add<Wire>());
  }

  /// Game time stands still, however long the sockets take.
  void Await(const auto& condition) {
    // Each round sleeps for at least a millisecond, so this gives up after a minute or more of
    // real time.
    for (int frames = 0; !condition(); ++frames) {
      if (frames == 60'000) throw std::runtime_error("The network never delivered.");
      Step(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Gives the host's end of the link. Guests have to join one at a time, since whichever connects
  // next is taken for this one.
  Connection Join(NetworkManager& host, NetworkManager& guest) {
    Connection joined;
    const auto listening = host.Server().Connected.Subscribe([&](const Connection& link) { joined = link; });
    guest.Client().StartConnection(address, host.GetTransport().Port());
    Await([&] { return joined.IsActive(); });
    return joined;
  }

  // Every copy lives in this process, so the new one is known by Current() changing; two observers
  // added at once could not be told apart.
  MatchController& Observe(ServerManager& server, MatchController& match, const Connection& link) {
    const auto* const before = MatchController::Current();
    server.AddObserver(match, link);
    Await([&] { return MatchController::Current() != before; });
    return *MatchController::Current();
  }
};

using Wires = ::testing::Types<MemoryTransport, StockTransport>;
TYPED_TEST_SUITE(NetworkedMatch, Wires);

TYPED_TEST(NetworkedMatch, ObeysOnlyTheSideToMove) {
  NetworkManager& host = this->AddPeer();
  host.GetTransport().SetBindAddress(this->address, AddressType::IPv4);
  // Port 0 has the system pick a free port, which Join then reads back from the transport.
  if (std::is_same_v<TypeParam, StockTransport>) host.GetTransport().SetPort(0);
  ServerManager& server = host.Server();
  server.StartConnection();
  this->Await([&] { return server.IsStarted(); });
  NetworkManager& stranger = this->AddPeer();
  const std::array links{this->Join(host, this->AddPeer()), this->Join(host, this->AddPeer()),
                         this->Join(host, stranger)};

  auto& match = server.Spawn<MatchController>(MatchController::TemplateName);
  match.Begin("ann", "bob", links[0], links[1]);
  MatchController& white = this->Observe(server, match, links[0]);
  MatchController& black = this->Observe(server, match, links[1]);
  // Calls arrive in order, so a chat line that comes back proves that those before it were seen.
  const auto settled = [&](MatchController& caller) {
    // The caller must hold a seat: a line from anyone else is dropped, and the wait would end in
    // an exception.
    const auto lines = match.Chat().size() + 1;
    caller.Say("so");
    this->Await([&] { return black.Chat().size() == lines && white.Chat().size() == lines; });
    return this->StateOf(black);
  };

  black.Move(0, 3);
  EXPECT_EQ(settled(black).Played, 0);
  white.Move(16, 3);
  // A die is still unplayed, so this must not end the turn; the move after it would otherwise be
  // refused.
  white.Done();
  white.Move(18, 1);
  EXPECT_EQ(settled(white).Played, 2);
  black.Undo();
  black.Done();
  EXPECT_EQ(settled(black).Played, 2);
  white.Undo();
  EXPECT_EQ(settled(white).Dice, std::vector{1});
  white.Move(0, 1);
  white.Done();
  EXPECT_EQ(settled(white).ToMove, Black);
  EXPECT_EQ(black.Chat(), (Lines{"Bso", "Wso", "Bso", "Wso", "Wso"}));
  EXPECT_EQ(this->Root().Children().size(), 2U) << "the third client has a copy";

  // Even when it is let watch, the third client counts for nothing until it is given a seat.
  MatchController& third = this->Observe(server, match, links[2]);
  // This would be a legal move for Black, so only the missing seat can be the reason that it is
  // refused.
  third.Move(23, 3);
  third.Say("psst");
  bool arrived = false;
  const auto listening = server.Subscribe<Marker>([&](const Connection&, const Marker&) { arrived = true; });
  stranger.Client().Send(Marker{});
  this->Await([&] { return arrived; });
  EXPECT_EQ(this->StateOf(match).Played, 0);
  EXPECT_EQ(match.Chat().size(), 5U);
  match.Reattach(Black, links[2]);
  third.Move(12, 3);
  EXPECT_EQ(settled(third).Board.At(9), -1);

  match.AwardTo(Black);
  this->Await([&] { return white.Winner() == Black; });
}

TEST(AppBasics, GuestsAreKnownByTheirNames) {
  for (const char* name : {"user0042", "user-123", "user 42 "}) EXPECT_TRUE((Core::UserProfile{"", name}.IsGuest()));
  for (const char* name : {"", "user42", "user00421", "userabcd", "User0042"}) {
    EXPECT_FALSE((Core::UserProfile{"", name}.IsGuest())) << name;
  }
}

TEST(AppBasics, OnlyTheFirstServerOptionCounts) {
  const auto address = [](Lines arguments) {
    // The engine has to be alive during the call, because Current() takes no arguments and finds
    // the options through it.
    const Engine engine({.Arguments = std::move(arguments)});
    return Core::ServerAddress::Current();
  };
  EXPECT_EQ(address({"-server", "a", "-server", "b"}), "a");
  EXPECT_EQ(address({"-server", "", "-server", "b"}), Core::ServerAddress::Public);
  EXPECT_EQ(address({"b", "-server"}), Core::ServerAddress::Public);
  for (Lines arguments : {Lines{"-server"}, Lines{"-server", ""}, Lines{}}) {
    const Engine editor({.Arguments = std::move(arguments), .InEditor = true});
    EXPECT_EQ(Core::ServerAddress::Current(), "127.0.0.1");
  }
}

TEST(AppBasics, IdsAreFresh) {
  EXPECT_EQ(Core::Ids::NewId().size(), 32U);
  EXPECT_NE(Core::Ids::NewId(), Core::Ids::NewId());
}

}  // namespace
}  // namespace Mirabo::Game
