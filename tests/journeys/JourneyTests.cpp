// Whole journeys through the real programs: a game server and one headless client a phone, each client playing a
// script with the autopilot. Every journey has its own loopback address and data folders.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Loopback.h"
#include "tests/support/Process.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Testing::Process;

/// Game time runs this many times as fast; the waits for the server and the other phones keep to real time.
constexpr std::string_view TimeScale = "8";

/// A run starts at once, or once an earlier run has printed a text, or has ended when the text is empty.
struct Cue {
  int Run = 0;
  std::string Printed;
};

/// One client process. Runs with the same phone share its data, as one phone started again would.
struct Launch {
  int Phone = 0;
  std::string Script;
  std::string Result;
  std::optional<Cue> After;
};

struct Journey {
  std::string Name;
  std::vector<Launch> Runs;
  std::vector<std::string> ServerOptions;
  std::string Transport = "ravlin";
  bool Server = true;
};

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
};

class JourneyTest : public testing::TestWithParam<Journey> {};

std::string ResultOf(const std::string& output) {
  constexpr std::string_view Prefix = "DEMO RESULT: ";
  const auto at = output.rfind(Prefix);
  if (at == std::string::npos) return "no result";
  const auto from = at + Prefix.size();
  return output.substr(from, output.find('\n', from) - from);
}

TEST_P(JourneyTest, EndsWithTheResultsOfItsScripts) {
  const Journey& journey = GetParam();
  const Testing::TemporaryFolder folder;
  const std::string address = Testing::OwnLoopbackAddress();

  std::optional<Process> server;
  if (journey.Server) {
    std::vector<std::string> command = {SERVER_PROGRAM,           "-bind",      address,          "-data",
                                        folder.Path() / "server", "-transport", journey.Transport};
    command.insert(command.end(), journey.ServerOptions.begin(), journey.ServerOptions.end());
    server.emplace(command);
    ASSERT_TRUE(server->WaitForOutput("listening on")) << server->Output();
  }

  std::vector<std::unique_ptr<Process>> clients;
  for (const Launch& run : journey.Runs) {
    if (run.After) {
      Process& earlier = *clients.at(static_cast<std::size_t>(run.After->Run));
      if (run.After->Printed.empty()) {
        earlier.Wait();
      } else {
        ASSERT_TRUE(earlier.WaitForOutput(run.After->Printed)) << earlier.Output();
      }
    }
    const std::string data = folder.Path() / fmt::format("phone{}", run.Phone);
    clients.push_back(std::make_unique<Process>(
        std::vector<std::string>{CLIENT_PROGRAM, "-headless", "-server", address, "-time-scale", std::string(TimeScale),
                                 "-transport", journey.Transport, "-demo", run.Script},
        std::vector<std::string>{"XDG_DATA_HOME=" + data}));
  }

  for (std::size_t index = 0; index < clients.size(); ++index) {
    Process& client = *clients[index];
    const Launch& run = journey.Runs[index];
    const int code = client.Wait();
    const std::string output = client.Output();
    EXPECT_EQ(ResultOf(output), run.Result) << "run " << index << ":\n" << output;
    EXPECT_EQ(code, run.Result.starts_with("gave up - ") ? 1 : 0) << "run " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, JourneyTest, testing::ValuesIn(Journeys),
                         [](const testing::TestParamInfo<Journey>& info) { return info.param.Name; });

}  // namespace
