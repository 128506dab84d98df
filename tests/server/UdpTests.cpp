/*
 * Plays whole stories between the game server and its clients over real UDP sockets, once for each
 * transport. They cover a server restart, refused sign-ins, a second sign-in during a match, the
 * upload of a log spool, and malformed traffic beside a running match. Each test drives the
 * fixture's players and then looks at what the other players, or the database, ended up with.
 */
#include <random>

#include "online/LogSpool.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/UdpSocket.h"
#include "tests/server/ServerFixture.h"

namespace Mirabo::Server {
namespace {

using Platform::LocalState;
using testing::ElementsAre;
using testing::FieldsAre;

class OverUdp : public testing::WithParamInterface<TransportChoice>, public ServerFixture {
 protected:
  // Giving the fixture a transport makes the server and every player use it in place of the
  // in-memory one.
  OverUdp() : ServerFixture(GetParam()) {}

  void AwaitStop(Player& player) {
    Await([&] { return player.Client().State() == LocalState::Stopped; });
  }
};

// The prefix is left empty, so the generated name alone tells the two runs apart.
INSTANTIATE_TEST_SUITE_P(, OverUdp, testing::Values(TransportChoice::Ravlin, TransportChoice::Stock),
                         [](const auto& info) { return info.param == TransportChoice::Stock ? "Stock" : "Ravlin"; });

TEST_P(OverUdp, AccountsFriendshipsAndRequestsOutliveTheServer) {
  Player& cat = NewPlayer();
  const auto signedUp = cat.SignIn(SignUpRequestBroadcast{"cat", 5});
  auto [ann, bob] = AnnAndBob();
  cat.Send(FriendActionBroadcast{FriendAction::Request, "ann"});
  EXPECT_EQ(cat.Last<FriendListBroadcast>().Message, "Friend Request sent.");
  EXPECT_THAT(ann.Last<FriendListBroadcast>().Requests.value(), ElementsAre(FieldsAre("cat", true, 5, false)));

  RestartServer();
  // Connect waits for IsStarted, which could still be true from the old connection, so each client
  // must first notice that its server has gone.
  for (Player* player : {&ann, &bob, &cat}) AwaitStop(*player);
  EXPECT_THAT(cat.SignIn(SessionResumeBroadcast{signedUp.Token}),
              FieldsAre(true, "", signedUp.Token, signedUp.UserId, "cat", 5, 0, 0));
  // The name is found whatever its case, and the answer carries the spelling used at sign-up.
  EXPECT_EQ(ann.SignIn(LoginRequestBroadcast{"ANN"}).Username, "ann");
  ann.Send(FriendsRequestBroadcast{});
  const auto lists = ann.Last<FriendListBroadcast>();
  // Bob has not signed in since the restart, hence his false; cat has, hence the true below.
  EXPECT_THAT(lists.Friends.value(), ElementsAre(FieldsAre("bob", false, 0, false)));
  EXPECT_THAT(lists.Requests.value(), ElementsAre(FieldsAre("cat", true, 5, false)));
}

TEST_P(OverUdp, ARefusalBringsItsReasonAndThenEndsTheConnection) {
  Player& player = NewPlayer();
  EXPECT_EQ(player.SignIn(SessionResumeBroadcast{"forged"}).Reason, "Your session has expired.");
  EXPECT_EQ(player.SignIn(LoginRequestBroadcast{"nobody"}).Reason, "No account has that name.");
  EXPECT_EQ(player.SignIn(SignUpRequestBroadcast{"bot", 0}).Reason, "That name belongs to the computer.");
  // Await never moves the clock, so a second has to be let pass before waiting for the connection
  // to end.
  Pass(1);
  AwaitStop(player);
}

TEST_P(OverUdp, ANewerSignInTakesOverTheMatchAndPlaysItToItsEnd) {
  auto [ann, bob] = AnnAndBob();
  StartMatch(ann, bob);
  // Only one of the two dice is played, so the takeover happens in the middle of White's turn and
  // the new client has to finish it with the 1.
  ann.Match()->Move(23, 2);
  bob.Match()->Say("good luck");
  Settle();

  Player& again = NewPlayer();
  again.SignIn(LoginRequestBroadcast{"ann"});
  AwaitStop(ann);
  again.Send(ResumeMatchBroadcast{});
  // Signing in and asking to resume are not enough: Bob sees his opponent as present only after
  // the new client reports ready.
  EXPECT_FALSE(bob.Match()->BothHere());
  EXPECT_EQ(again.Last<MatchStartingBroadcast>().OpponentUsername, "bob");
  again.Send(ReadyForMatchBroadcast{});
  ASSERT_NE(again.Match(), nullptr);
  EXPECT_TRUE(bob.Match()->BothHere());
  // Bob spoke before this client connected, so the server must have handed the chat over. The
  // leading B is not part of what he typed.
  EXPECT_THAT(again.Match()->Chat(), ElementsAre("Bgood luck"));

  again.Match()->Move(23, 1);
  Settle();
  EXPECT_EQ(bob.Match()->Winner(), Game::Side::White);
  // Matching exactly one element also shows that the result was counted once, not once for each of
  // ann's connections.
  EXPECT_THAT(again.Take<ProfileRecordBroadcast>(), ElementsAre(FieldsAre(1, 0)));
  EXPECT_THAT(bob.Take<ProfileRecordBroadcast>(), ElementsAre(FieldsAre(0, 1)));
}

TEST_P(OverUdp, ASpoolWithALongLineIsUploadedWholeInAcknowledgedChunks) {
  Player& ann = SignedUp("ann");
  const Testing::TemporaryFolder folder;
  LogSpool spool(folder.Path() / "client.ndjson");
  // The euro sign takes three bytes in UTF-8, so the loop stops at exactly 39,999 and the x makes
  // 40,000. A cut at an arbitrary byte could fall inside a character.
  std::string line;
  while (line.size() < 39'999) line += "\u20ac";
  spool.Append("before");
  spool.Append(line + 'x');
  spool.Append("after");

  int chunks = 0;
  while (const auto chunk = spool.NextChunk()) {
    ASSERT_LE(chunk->size(), LogSpool::ChunkBytes);
    ann.Send(ClientLogBroadcast{chunk});
    // Take empties the inbox on each pass, so this asks for exactly one acknowledgement per chunk
    // before the spool is told to move on.
    ASSERT_EQ(ann.Take<LogAckBroadcast>().size(), 1);
    spool.Confirm();
    ++chunks;
  }
  // The first ends with its line, and the long line takes three.
  EXPECT_EQ(chunks, 4);
  // Joining the stored chunks in order and comparing them with the file exposes a chunk that was
  // lost, repeated or altered.
  EXPECT_EQ(
      OpenDatabase().Value<std::string>("SELECT group_concat(lines, '') FROM (SELECT lines FROM logs ORDER BY start)"),
      Platform::ReadFile(folder.Path() / "client.ndjson"));
}

TEST_P(OverUdp, RubbishFromStrangersAndMembersLeavesAMatchAlone) {
  auto [ann, bob] = AnnAndBob();
  StartMatch(ann, bob);
  SignedUp("eve");
  const std::uint16_t keys[] = {
      Platform::BroadcastKey<SignUpRequestBroadcast>(),    Platform::BroadcastKey<EditProfileBroadcast>(),
      Platform::BroadcastKey<FriendActionBroadcast>(),     Platform::BroadcastKey<SearchUsersBroadcast>(),
      Platform::BroadcastKey<AnswerPlayInviteBroadcast>(), Platform::BroadcastKey<LeaveMatchBroadcast>(),
      Platform::BroadcastKey<RematchBroadcast>(),          Platform::BroadcastKey<ClientLogBroadcast>(),
  };
  // A fixed seed makes every run send the same bytes, so a failure can be repeated.
  std::mt19937 random(1);
  Player& rogue = NewPlayer();
  for (int attempt = 0; attempt < 32; ++attempt) {
    // Attempts 0, 4, 8 and so on stay without an account, 8 of the 32; the other 24 sign in as
    // eve.
    if (attempt % 4 == 0) {
      rogue.Connect();
    } else {
      rogue.SignIn(LoginRequestBroadcast{"eve"});
    }
    // Small bytes after a real key get further into a handler than noise would.
    Platform::MessageStream stream;
    for (int count = 0; count < 3; ++count) {
      auto message = Platform::Encode(Platform::MessageKind::Broadcast, keys[random() % std::size(keys)]);
      // Adds one or two bytes, each from 0 to 2.
      for (auto length = 1 + random() % 2; length > 0; --length) message.push_back(random() % 3);
      ASSERT_TRUE(stream.Queue(message));
    }
    // The random messages may happen to be acceptable. This closing one is there to get the
    // connection ended, which AwaitStop below depends on.
    ASSERT_TRUE(stream.Queue(Platform::Bytes(9, 0xFF)));
    // Goes straight to the transport, because the client's own Send takes only typed messages.
    stream.Flush(1000, [&](auto packet) { rogue.Transport().SendToServer(Platform::Channel::Reliable, packet); });
    AwaitStop(rogue);
  }
  // And datagrams that no peer would send, some of them with the first byte of a real one.
  Platform::UdpSocket stranger({Platform::IpAddress::Parse(Testing::OwnLoopbackAddress()).value(), 0});
  for (int count = 0; count < 500; ++count) {
    // At least one byte long, so datagram[0] below exists. Every second datagram then starts with
    // a value from 0 to 7.
    Platform::Bytes datagram(1 + random() % 1300);
    for (auto& byte : datagram) byte = static_cast<std::uint8_t>(random());
    if (count % 2 == 0) datagram[0] %= 8;
    stranger.SendTo(datagram, ServerEndPoint());
  }
  // The echoes of ann and bob show that the server still answers, and playing the match out shows
  // that its state was not disturbed.
  Settle();
  WinAsWhite(ann);
  EXPECT_EQ(bob.Match()->Winner(), Game::Side::White);
}

}  // namespace
}  // namespace Mirabo::Server
