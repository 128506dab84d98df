/*
 * Runs the server executable as a child process and talks to it over loopback with a client that
 * lives in the test. Start launches the program, SignIn connects and waits for one answer, and
 * Await runs the client's frames until something has happened. The address and data folder belong
 * to the fixture, so a second server in the same test finds what the first one stored.
 */
#include <gmock/gmock.h>

#include "adapter/TransportChoice.h"
#include "online/Messages.h"
#include "platform/net/NetworkManager.h"
#include "server/Database.h"
#include "tests/support/Frames.h"
#include "tests/support/Loopback.h"
#include "tests/support/Process.h"
#include "tests/support/TemporaryFolder.h"

namespace Mirabo::Server {
namespace {

using namespace Net;

/// The program as an operator runs it, with a client on the default transport.
class Program : public testing::Test {
 protected:
  Program() {
    RegisterMessages();
    _network.Keep(
        _network.Client().Subscribe<AuthResponseBroadcast>([this](auto& answer) { _answers.push_back(answer); }));
    _network.Keep(_network.Client().Subscribe<LogAckBroadcast>([this](auto&) { ++_acks; }));
  }

  std::unique_ptr<Testing::Process> Start(std::vector<std::string> options = {}) {
    // The fixed options go in front, so the test's own words come last on the command line.
    options.insert(options.begin(), {MIRABO_SERVER, "-bind", _address, "-data", _data.Path().string()});
    return std::make_unique<Testing::Process>(std::move(options));
  }

  AuthResponseBroadcast SignIn(const auto& request) {
    _network.Client().StartConnection(_address, 7770);
    Await([&] { return _network.Client().IsStarted(); });
    // Earlier answers are dropped before the request goes out, so the wait below cannot end on an
    // old one.
    _answers.clear();
    _network.Client().Send(request);
    Await([&] { return !_answers.empty(); });
    return _answers.back();
  }

  void Await(const std::function<bool()>& condition) {
    if (!Testing::RunUntil(_engine, condition)) throw std::runtime_error("What the test waited for never happened.");
  }

  const std::string _address = Testing::OwnLoopbackAddress();
  const Testing::TemporaryFolder _data;
  Platform::Engine _engine;
  // The initializer uses _engine, so it must stay declared below it.
  Platform::NetworkManager& _network = [this]() -> Platform::NetworkManager& {
    auto& transport = AddTransport(_engine.PersistentRoot().AddChild("Network"), TransportChoice::Ravlin);
    return transport.GetNode().Add<Platform::NetworkManager>(transport);
  }();
  std::vector<AuthResponseBroadcast> _answers;
  int _acks = 0;
};

TEST_F(Program, KeepsWhatItAcknowledgedThroughAKillAndEndsCleanlyWhenAsked) {
  auto server = Start();
  ASSERT_TRUE(server->WaitForOutput("listening on " + _address + ":7770")) << server->Output();
  const auto signedUp = SignIn(SignUpRequestBroadcast{"kim", 3});
  ASSERT_TRUE(signedUp.Passed);
  _network.Client().Send(ClientLogBroadcast{"a line\n"});
  Await([&] { return _acks == 1; });

  // SIGKILL gives the program no chance to tidy up, so whatever the next server finds was already
  // stored when the acknowledgement came.
  EXPECT_EQ(server->Stop(SIGKILL), 128 + SIGKILL);
  server = Start();
  ASSERT_TRUE(server->WaitForOutput("listening on")) << server->Output();
  const auto resumed = SignIn(SessionResumeBroadcast{signedUp.Token});
  EXPECT_TRUE(resumed.Passed);
  EXPECT_EQ(resumed.Username, "kim");
  EXPECT_EQ(Database(_data.Path() / "mirabo.sqlite").Value<std::string>("SELECT lines FROM logs"), "a line\n");
  // An exit code of 0 means that the program caught SIGTERM and ended by itself; had the signal
  // ended it, this would be 128 + 15 = 143.
  EXPECT_EQ(server->Stop(SIGTERM), 0);
}

TEST_F(Program, RefusesABadOptionInOneLine) {
  for (const char* option : {"-bind", "-turn-seconds", "-transport", "-fixed-dice", "-colour"}) {
    auto server = Start({option, "x"});
    EXPECT_EQ(server->Wait(), 2) << option;
    // Output holds stdout and stderr together, and Wait returns after both have closed, so a
    // single newline means that nothing else was printed.
    EXPECT_EQ(std::ranges::count(server->Output(), '\n'), 1) << server->Output();
  }
  auto help = Start({"-help"});
  EXPECT_EQ(help->Wait(), 0);
  EXPECT_THAT(help->Output(), testing::HasSubstr("-turn-seconds"));
}

}  // namespace
}  // namespace Mirabo::Server
