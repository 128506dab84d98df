// Whole journeys through the real programs: a game server and one headless client a phone, each client playing a
// script with the autopilot. Every journey has its own loopback address and data folders. Some put a relay between each
// phone and the server, to make the network bad or take it away, and some kill a phone or the server on the way.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"
#include "server/Database.h"
#include "tests/support/Loopback.h"
#include "tests/support/Process.h"
#include "tests/support/Relay.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;
using Testing::Process;
using Testing::Relay;

/// A run starts at once, or once an earlier run has printed a text, or has ended when the text is empty.
struct Cue {
  int Run = 0;
  std::string Printed;
};

/// What befalls a journey in place of a run, once its cue has come.
enum class Mishap {
  None,
  /// The phone's network is gone for NetworkGone, and then back.
  NetworkGone,
  /// The phone's latest run is killed.
  PhoneKilled,
  /// The server is killed and started again on the same data.
  ServerKilled,
};

constexpr auto NetworkGone = 20s;

/// One client process. Runs with the same phone share its data, as one phone started again would.
struct Launch {
  int Phone = 0;
  std::string Script;
  std::string Result;
  std::optional<Cue> After;
  Mishap Befalls = Mishap::None;
  /// How often the run signs in with its stored session, where that matters: a signed-in run does so each time that
  /// it has lost its connection.
  std::optional<int> Resumes;
};

/// What each phone's relay does to the datagrams that pass it, each way.
struct Weather {
  double Lost = 0;
  double Doubled = 0;
  Relay::Delay Least{};
  Relay::Delay Most{};
};

struct Journey {
  std::string Name;
  std::vector<Launch> Runs;
  std::vector<std::string> ServerOptions;
  std::string Transport = "ravlin";
  bool Server = true;
  /// Each phone reaches the server through a relay of its own.
  std::optional<Weather> Network;
  /// Game time runs this many times as fast; the waits for the server and the other phones keep to real time, but the
  /// sign-in screen waits for the server's answer in game time.
  std::string_view TimeScale = "8";
};

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.Name; }

std::string Joined(std::initializer_list<std::string_view> steps) {
  std::string script;
  for (const std::string_view step : steps) script.append(script.empty() ? "" : ";").append(step);
  return script;
}

std::string Started(std::string_view step) { return fmt::format("demo: step {}\n", step); }

// White starts. It has a checker on 12 that can hit Black's blot on 18 with a 6, and one on 13 that covers it with a
// 5; then Black's checker on the bar faces 18 and 19 closed.
const std::string Staged = "0,0,0,0,0,-2,0,0,0,0,0,0,1,1,0,0,0,0,-1,2,0,0,0,0|0,0|11,12|W||0";

// Bob declines Ann's first invite. He answers her second with one of his own, to show that he has seen it; she takes
// hers back, and once he has seen it go he takes his back too. Her third invite is the one that he accepts. Her first
// request to Bob, as a guest, she cancels; her second he deletes once she has taken her name, which she does only after
// she has seen it sent. Bob's own request she confirms.
const std::string Ann = Joined({
    "pace:0",
    "wait-player:bob",
    "friend:bob",
    "wait-sent:bob",
    "cancel:bob",
    "friend:bob",
    "wait-sent:bob",
    "signup:ann:3",
    "confirm:bob",
    "wait-online:bob",
    "scroll:FriendsScroll",
    "play:bob",
    "wait-notice:bob declined your invite",
    "wait-invitable:bob",
    "play:bob",
    "wait-invite:bob",
    "cancel-invite:bob",
    "no-invite:bob",
    "wait-invitable:bob",
    "play:bob",
    "wait-game",
    "wait-board",
    "say:hello_bob",
    "wait-said:hi ann",
    "dice:2",
    "wait-lit",
    "die:5",
    "play-move",
    "undo",
    "die:6",
    "play-move",
    "wait-bar:B1",
    "play-turn",
    "play-game",
    "wait-over",
    "rematch",
    // Bob forfeits this one, but not before she has seen it begin.
    "say:once_more",
    "wait-over",
    "no-rematch",
    "leave-game",
    "wait-record:2-0",
    // Bob's own summary is made while she is still here to see him go.
    "wait-friend:bob (offline)",
});

const std::string Bob = Joined({
    "pace:0",
    "signup:bob:5",
    "delete:ann",
    "friend:ann",
    "wait-friend:ann",
    "wait-invite:ann",
    "decline-game",
    "wait-invite:ann",
    "play:ann",
    "no-invite:ann",
    "cancel-invite:ann",
    "wait-invite:ann",
    "accept-game",
    "wait-game",
    "wait-board",
    "wait-said:hello bob",
    // Long enough for the third phone to look on while the match is under way.
    "wait:24",
    "say:hi_ann",
    "wait-bar:B1",
    "no-lit",
    "wait-status:No moves",
    "done",
    "play-turn",
    "wait-bar:B0",
    "play-game",
    "wait-over",
    "rematch",
    "wait-said:once more",
    "leave-game",
    "wait-record:0-2",
});

const std::string Carl = Joined({"pace:0", "signup:carl:8", "no-board:3", "no-said:hi ann:3"});

std::vector<Launch> Friends() {
  return {
      {0, Bob, "signed in as bob - friends: ann (online)"},
      // Ann looks for Bob by his new name.
      {1, Ann, "signed in as ann - friends: bob (offline)", Cue{0, Started("delete:ann")}},
      {2, Carl, "signed in as carl", Cue{1, Started("wait-game")}},
  };
}

// Without a server the sign-in screen offers to play offline after 8 seconds of game time. A frame that takes long
// moves game time on by much at once, so the script waits well beyond that.
constexpr std::string_view GoOffline = "wait:20;tab:GoOffline";

// Chats with the computer, plays it a whole game, leaves the next one, and starts again.
const std::string Alone = Joined({
    "pace:0",        GoOffline,
    "play-alone",    "wait-board",
    "say:hello_bot", "wait-said:hello bot",
    "tap-chat",      "wait-chat",
    "tap-away",      "no-chat",
    "tap-band",      "wait-chat",
    "close-chat",    "no-chat",
    "play-game",     "wait-over",
    "rematch",       "leave-game",
    "tab:GamesTab",  "play-alone",
    "wait-board",    "wait-status:Your turn",
});

// Both players race home; with 6 and 5 every time, Black is home first.
const std::string Race = "0,0,0,-2,-2,-2,0,0,0,0,0,0,0,0,0,0,0,0,2,2,2,0,0,0|0,0|9,9|W||0";

// Ann asks Bob to be friends, and invites him once he has said yes. She is White.
constexpr std::string_view AnnMeetsBob =
    "pace:0;signup:ann:3;wait-player:bob;friend:bob;wait-friend:bob;wait-online:bob;play:bob;wait-game;wait-board";
constexpr std::string_view BobMeetsAnn =
    "pace:0;signup:bob:5;confirm:ann;wait-invite:ann;accept-game;wait-game;wait-board";

// Ann leaves in the middle of her first turn, just after her first move, once Bob has seen her say so. He sits it out
// for longer than she is gone, and she plays her turn as soon as she is back.
const std::string AnnMidTurn = Joined({AnnMeetsBob, "play-move", "say:brb", "wait:16"});
const std::string AnnFinishes = "play-game;wait-over";
const std::string BobSitsItOut = Joined({BobMeetsAnn, "wait-said:brb", "wait:240", "play-game", "wait-over"});

// Each of them ends the match, then idles while the server goes down and comes back.
const std::string AnnAfterAMatch = Joined({AnnMeetsBob, "play-game", "wait-over", "leave-game", "wait-record:0-1",
                                           "wait:240", "wait-friend:bob (online)", "wait-record:0-1"});
const std::string BobAfterAMatch = Joined({BobMeetsAnn, "play-game", "wait-over", "leave-game", "wait-record:1-0",
                                           "wait:240", "wait-friend:ann (online)", "wait-record:1-0"});

const Journey Journeys[] = {
    {
        .Name = "Offline",
        .Runs = {{0, Alone, "in a game with Bot - Your turn"}},
        .Server = false,
    },
    {
        .Name = "Accounts",
        .Runs =
            {
                {0, Joined({"pace:0", "signup:dora:4", "logout", "login:dora", "wait-record:0-0"}),
                 "signed in as dora"},
                {1, Joined({"pace:0", "signup:dora:2"}), "refused: That name is taken.", Cue{0, ""}},
                {1, Joined({"pace:0", "login:nobody"}), "refused: No account has that name.", Cue{1, ""}},
                {0, Joined({"pace:0", "resume", "tab:ProfileTab"}), "signed in as dora", Cue{2, ""}},
            },
    },
    {
        .Name = "FriendsAndAMatch",
        .Runs = Friends(),
        .ServerOptions = {"-fixed-dice", "6,5", "-start-position", Staged},
    },
    {
        .Name = "FriendsAndAMatchOnTheStockTransport",
        .Runs = Friends(),
        .ServerOptions = {"-fixed-dice", "6,5", "-start-position", Staged},
        .Transport = "stock",
    },
    {
        .Name = "AnUnknownStepFails",
        .Runs = {{0, "pace:0;wait:1;fly:away", "gave up - don't know the step 'fly:away'"}},
        .Server = false,
    },
    {
        .Name = "ABoardWhereNoneMayBeFails",
        .Runs = {{0, Joined({"pace:0", GoOffline, "play-alone", "no-board:5"}),
                  "gave up - a board reached a player who is not in the game"}},
        .Server = false,
    },
    {
        .Name = "ALossyNetwork",
        .Runs =
            {
                {.Phone = 0,
                 .Script = Joined({BobMeetsAnn, "wait-said:hello bob", "say:hi_ann", "play-game", "wait-over"}),
                 .Result = "in a game with ann - bob wins",
                 .Resumes = 0},
                {.Phone = 1,
                 .Script = Joined({AnnMeetsBob, "say:hello_bob", "wait-said:hi ann", "play-game", "wait-over"}),
                 .Result = "in a game with bob - bob wins",
                 .Resumes = 0},
            },
        .ServerOptions = {"-fixed-dice", "6,5", "-start-position", Race},
        .Network = Weather{.Lost = 0.2, .Doubled = 0.1, .Least = 100ms, .Most = 150ms},
        // Game time as on a phone: faster, the sign-in screen would give up on the slow network all the sooner.
        .TimeScale = "1",
    },
    {
        .Name = "APhoneLosesItsNetworkInMidTurn",
        .Runs =
            {
                {.Phone = 0, .Script = BobSitsItOut, .Result = "in a game with ann - bob wins", .Resumes = 0},
                {.Phone = 1, .Script = Joined({AnnMidTurn, AnnFinishes}), .Result = "in a game with bob - bob wins"},
                {.Phone = 1, .After = Cue{0, Started("wait:240")}, .Befalls = Mishap::NetworkGone},
            },
        .ServerOptions = {"-fixed-dice", "6,5", "-start-position", Race},
        .Network = Weather{},
    },
    {
        .Name = "APhoneIsKilledInMidTurn",
        .Runs =
            {
                {.Phone = 0, .Script = BobSitsItOut, .Result = "in a game with ann - bob wins", .Resumes = 0},
                {.Phone = 1, .Script = Joined({AnnMidTurn, AnnFinishes})},
                {.Phone = 1, .After = Cue{0, Started("wait:240")}, .Befalls = Mishap::PhoneKilled},
                {.Phone = 1,
                 .Script = Joined({"pace:0", "resume", "wait-game", "wait-board", AnnFinishes}),
                 .Result = "in a game with bob - bob wins",
                 .Resumes = 1},
            },
        .ServerOptions = {"-fixed-dice", "6,5", "-start-position", Race},
    },
    {
        .Name = "TheServerIsKilled",
        .Runs =
            {
                {.Phone = 0,
                 .Script = BobAfterAMatch,
                 .Result = "signed in as bob - friends: ann (online)",
                 .Resumes = 1},
                {.Phone = 1,
                 .Script = AnnAfterAMatch,
                 .Result = "signed in as ann - friends: bob (online)",
                 .Resumes = 1},
                {.After = Cue{1, Started("wait:240")}, .Befalls = Mishap::ServerKilled},
            },
        .ServerOptions = {"-fixed-dice", "6,5", "-start-position", Race},
    },
    {
        // A whole minute of real time, for the transport's keep-alives.
        .Name = "APhoneIdleOnTheMenu",
        .Runs = {{.Phone = 0,
                  .Script = "pace:0;signup:ann:3;wait:480;signup:anna:4",
                  .Result = "signed in as anna",
                  .Resumes = 0}},
    },
};

class JourneyTest : public testing::TestWithParam<Journey> {};

std::string ResultOf(const std::string& output) {
  constexpr std::string_view Prefix = "DEMO RESULT: ";
  const auto at = output.rfind(Prefix);
  if (at == std::string::npos) return "no result";
  const auto from = at + Prefix.size();
  return output.substr(from, output.find('\n', from) - from);
}

int Count(std::string_view output, std::string_view text) {
  int count = 0;
  for (auto at = output.find(text); at != std::string_view::npos; at = output.find(text, at + 1)) ++count;
  return count;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = std::min(text.find('\n', at), text.size());
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

Platform::EndPoint GamePortOf(const std::string& address) {
  return {Platform::IpAddress::Parse(address).value(), 7770};
}

/// The part of a phone's log that the phone counts as acknowledged by the server, with each of its lines that the
/// server does not keep.
struct Upload {
  std::string Acknowledged;
  std::vector<std::string> Missing;
};

Upload UploadOf(const std::filesystem::path& phone, const std::filesystem::path& serverData) {
  const std::filesystem::path spool = phone / "mirabo" / "outbox" / "client.ndjson";
  const auto cursor = Platform::ParseInteger<std::size_t>(Platform::ReadFile(spool.string() + ".sent").value_or("0"));
  Upload upload{Platform::ReadFile(spool).value_or("").substr(0, cursor.value_or(0)), {}};

  std::set<std::string> kept;
  Mirabo::Server::Database database(serverData / "mirabo.sqlite");
  for (const auto& [chunk] : database.Rows<std::string>("SELECT lines FROM logs")) {
    for (std::string& line : Lines(chunk)) kept.insert(std::move(line));
  }
  for (std::string& line : Lines(upload.Acknowledged)) {
    if (!kept.contains(line)) upload.Missing.push_back(std::move(line));
  }
  return upload;
}

TEST_P(JourneyTest, EndsWithTheResultsOfItsScripts) {
  const Journey& journey = GetParam();
  const Testing::TemporaryFolder folder;
  const std::string address = Testing::OwnLoopbackAddress();

  std::vector<std::string> serverCommand = {SERVER_PROGRAM,           "-bind",      address,          "-data",
                                            folder.Path() / "server", "-transport", journey.Transport};
  serverCommand.insert(serverCommand.end(), journey.ServerOptions.begin(), journey.ServerOptions.end());
  std::optional<Process> server;
  const auto startServer = [&] {
    server.emplace(serverCommand);
    return server->WaitForOutput("listening on");
  };
  if (journey.Server) {
    ASSERT_TRUE(startServer()) << server->Output();
  }

  std::map<int, std::pair<std::string, std::unique_ptr<Relay>>> relays;
  const auto serverFor = [&](int phone) {
    // A copy: every phone without a relay of its own is given the server's address.
    if (!journey.Network) return address;  // NOLINT(performance-no-automatic-move)
    auto& [own, relay] = relays[phone];
    if (!relay) {
      const Weather& weather = *journey.Network;
      own = Testing::OwnLoopbackAddress();
      relay = std::make_unique<Relay>(GamePortOf(own), GamePortOf(address),
                                      Relay::Weather(weather.Lost, weather.Doubled, static_cast<std::uint32_t>(phone)),
                                      weather.Least, weather.Most);
    }
    return own;
  };

  // A mishap has no process in its place.
  std::vector<std::unique_ptr<Process>> clients;
  std::map<int, Process*> latest;
  std::set<const Process*> killed;
  std::set<int> crashed;
  for (const Launch& run : journey.Runs) {
    if (run.After) {
      Process* earlier = clients.at(static_cast<std::size_t>(run.After->Run)).get();
      ASSERT_NE(earlier, nullptr) << "a cue names a mishap";
      if (run.After->Printed.empty()) {
        earlier->Wait();
      } else {
        ASSERT_TRUE(earlier->WaitForOutput(run.After->Printed)) << earlier->Output();
      }
    }
    switch (run.Befalls) {
      case Mishap::None: {
        const std::string data = folder.Path() / fmt::format("phone{}", run.Phone);
        clients.push_back(std::make_unique<Process>(
            std::vector<std::string>{CLIENT_PROGRAM, "-headless", "-server", serverFor(run.Phone), "-time-scale",
                                     std::string(journey.TimeScale), "-transport", journey.Transport, "-demo",
                                     run.Script},
            std::vector<std::string>{"XDG_DATA_HOME=" + data}));
        latest[run.Phone] = clients.back().get();
        continue;
      }
      case Mishap::NetworkGone: {
        Relay& relay = *relays.at(run.Phone).second;
        relay.Cut(true);
        // The outage itself: the phones are not waited for here.
        std::this_thread::sleep_for(NetworkGone);
        relay.Cut(false);
        break;
      }
      case Mishap::PhoneKilled:
        killed.insert(latest.at(run.Phone));
        crashed.insert(run.Phone);
        latest.at(run.Phone)->Stop(SIGKILL);
        break;
      case Mishap::ServerKilled:
        server->Stop(SIGKILL);
        ASSERT_TRUE(startServer()) << server->Output();
        break;
    }
    clients.push_back(nullptr);
  }

  for (std::size_t index = 0; index < clients.size(); ++index) {
    if (!clients[index]) continue;
    Process& client = *clients[index];
    const Launch& run = journey.Runs[index];
    const int code = client.Wait();
    const std::string output = client.Output();
    EXPECT_EQ(Count(output, "Blacklisted"), 0) << "run " << index << ":\n" << output;
    if (run.Resumes) {
      EXPECT_EQ(Count(output, "to ResumeSession\n"), *run.Resumes) << "run " << index << ":\n" << output;
    }
    if (killed.contains(&client)) {
      EXPECT_EQ(code, 128 + SIGKILL) << "run " << index;
      continue;
    }
    EXPECT_EQ(ResultOf(output), run.Result) << "run " << index << ":\n" << output;
    EXPECT_EQ(code, run.Result.starts_with("gave up - ") ? 1 : 0) << "run " << index;
  }

  // A phone started again after a crash says so in its log, and its log reaches the server whole.
  for (const int phone : crashed) {
    const Upload upload = UploadOf(folder.Path() / fmt::format("phone{}", phone), folder.Path() / "server");
    EXPECT_THAT(upload.Missing, testing::IsEmpty()) << "phone " << phone;
    EXPECT_EQ(Count(upload.Acknowledged, "crashed or was force stopped"), 1) << "phone " << phone << ":\n"
                                                                             << upload.Acknowledged;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, JourneyTest, testing::ValuesIn(Journeys),
                         [](const testing::TestParamInfo<Journey>& info) { return info.param.Name; });

}  // namespace
