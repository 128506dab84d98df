/*
 * Runs a client and a server inside one process and checks what passes between them: message
 * bytes, sign-in, the stored identity and the client's log. The Online fixture builds both peers
 * on memory transports; a test calls AddPeers, then Connect, and reads the answers that the
 * client's listener has gathered. Engine time moves only as a test runs it, so delays are checked
 * by running just short of them and then past them. Tests of stored state restart the engine or
 * open a second LogSpool on the same files, so that what they read comes from disk.
 */
#include <gmock/gmock.h>

#include "online/ClientLog.h"
#include "online/ClientSession.h"
#include "online/LocalCredentials.h"
#include "online/MiraboAuthenticator.h"
#include "platform/net/MemoryTransport.h"
#include "platform/net/NetworkManager.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"
#include "tests/support/EngineFixture.h"

namespace Mirabo::Net {
namespace {

using namespace Platform;
using ::testing::HasSubstr;

/// Gives every field a value of its own.
struct Filler {
  void operator()(auto&... fields) { (Fill(fields), ...); }
  void Fill(bool& flag) { flag = true; }
  // Doubling with a change of sign gives -2, 4, -8 and so on while only numbers are filled, so
  // both halves of the zig-zag encoding are met.
  void Fill(int& number) { number = Next *= -2; }
  void Fill(NullableText& text) { text = "é" + std::to_string(++Next); }
  void Fill(FriendState& state) { state = FriendState::Friends; }
  void Fill(FriendAction& action) { action = FriendAction::Cancel; }
  template <typename T>
  void Fill(NullableList<T>& list) {
    // The two elements are filled by this same Filler, so Next runs on and the second element
    // differs from the first in its texts and numbers.
    for (T& element : list.emplace(2)) element.Fields(*this);
  }
  int Next = 1;
};

TEST(Messages, HaveTheBytesThatPeersExpect) {
  // Worked example: 300 doubles to 600, whose low seven bits are 58 hexadecimal. With the
  // continuation bit that is d8, and the remaining 4 follows as 04. -300 becomes 599, hence d704.
  // The two extremes need five bytes.
  const std::pair<int, const char*> numbers[] = {
      {0, "00"},
      {1, "02"},
      {-1, "01"},
      {63, "7e"},
      {64, "8001"},
      {300, "d804"},
      {-300, "d704"},
      {INT32_MAX, "feffffff0f"},
      {INT32_MIN, "ffffffff0f"},
  };
  for (const auto& [number, hex] : numbers) {
    EXPECT_EQ(ToHex(Encode(number)), hex) << number;
    EXPECT_EQ(Decode<int>(Encode(number)), number);
  }
  EXPECT_EQ(ToHex(Encode(NullableText("abc"))), "06616263");
  // The length counts bytes and is zig-zagged as well: 64 becomes 128, which no longer fits seven
  // bits and takes the two bytes 80 01. The 61 after it is the first letter.
  EXPECT_EQ(ToHex(Encode(NullableText(std::string(64, 'a')))).substr(0, 6), "800161");
  EXPECT_EQ(ToHex(Encode(NullableText("\u00e9"))), "04c3a9");
  // A length of -1, written 01, marks a missing text, while 00 is an empty one. The two must stay
  // distinct through reading and writing.
  EXPECT_EQ(Decode<NullableText>(Bytes{0x01}), std::nullopt);
  EXPECT_EQ(Decode<NullableText>(Bytes{0x00}), "");
  EXPECT_FALSE(Decode<bool>(Bytes{0x02}));
  EXPECT_TRUE(Decode<bool>(Bytes{0x01}));

  EXPECT_EQ(ToHex(Encode(FriendActionBroadcast{FriendAction::Accept, "abc"})), "0206616263");
  // The reason has 20 characters, so its length is written as 40, or 28 hexadecimal. The three
  // texts left unset follow as 01 each and the three numbers as 00.
  EXPECT_EQ(ToHex(Encode(AuthResponseBroadcast{.Reason = "Server is not ready."})),
            "0028" + ToHex(AsBytes("Server is not ready.")) + "010101000000");
  EXPECT_EQ(ToHex(Encode(ProfileRecordBroadcast{300, -300})), "d804d704");
  EXPECT_EQ(ToHex(Encode(AuthResponseBroadcast{.Reason = "a"})), "000261010101000000");
  const std::vector<FriendEntry> nobody;
  // Lists follow the rule of texts: an empty one is 00, and a missing one is 01, as the default
  // SearchResultsBroadcast below shows.
  EXPECT_EQ(ToHex(Encode(FriendListBroadcast{nobody, nobody, nobody, ""})), "00000000");
  EXPECT_EQ(ToHex(Encode(SearchResultsBroadcast{})), "0101");
  EXPECT_EQ(ToHex(Encode(RematchBroadcast{})), "00");
}

TEST(Messages, AllHaveTheirOwnKeyAndSurviveTheWire) {
  RegisterMessages();
  const auto roundTrip = []<typename Message>(Message message) {
    const Bytes blank = Encode(message);
    EXPECT_EQ(Encode(Decode<Message>(blank)), blank);
    Filler filler;
    message.Fields(filler);
    // Guards the check that follows: if filling changed nothing, the second round trip would only
    // repeat the first. A message with an empty field list would therefore fail here.
    EXPECT_NE(Encode(message), blank);
    EXPECT_EQ(Encode(Decode<Message>(Encode(message))), Encode(message));
  };
  std::apply([&](auto... messages) { (roundTrip(messages), ...); }, AllMessages());
}

class Online : public Testing::EngineFixture {
 protected:
  // The session is reached through static calls and not through the fixture, so it has to be
  // emptied here or the next test would start signed in.
  ~Online() override { ClientSession::Clear(); }

  MiraboAuthenticator& AddPeer() {
    // The node hangs under the persistent root because tests load scenes while connected, and the
    // peers have to outlive the change.
    Node& node = Engine().PersistentRoot().AddChild("Network");
    auto& transport = node.Add<MemoryTransport>();
    auto& authenticator = node.Add<MiraboAuthenticator>();
    node.Add<NetworkManager>(transport, &authenticator);
    return authenticator;
  }

  void AddPeers() {
    App = &AddPeer();
    Host = &AddPeer();
    // Sign-up is the only request given a handler. The refusal test relies on this: a request to
    // resume is answered with "Server is not ready."
    Host->SignUp = [this](const std::string& name, int avatar) {
      ++SignUps;
      return AuthResponseBroadcast{true, {}, "secret", "id", name, avatar};
    };
    App->OnClientResponse
        .Subscribe([this](const auto& answer) {
          Answers.push_back(answer);
          // Read inside the listener and not afterwards, which proves that the token is already
          // stored when listeners hear of the answer.
          TokensSeen.push_back(LocalCredentials::Token());
        })
        .Detach();
    Server().StartConnection();
    Step();
  }

  // Clears the earlier answers first, so Answers[0] belongs to this attempt, whereas TokensSeen
  // and SignUps add up over the whole test. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  void Connect(AuthIntent intent) {
    App->Intent = intent;
    App->PendingUsername = "ann";
    Answers.clear();
    Client().StartConnection("", 7770);
    ASSERT_TRUE(RunUntil([&] { return !Answers.empty(); }));
    if (Answers[0].Passed) ClientSession::Set(Answers[0]);
  }

  ClientManager& Client() { return *NetworkManager::MainClient(); }
  ServerManager& Server() { return Host->GetNode().Get<NetworkManager>()->Server(); }
  std::filesystem::path Spool(const char* name = "client.ndjson") { return DataFolder() / "outbox" / name; }

  MiraboAuthenticator* App = nullptr;
  MiraboAuthenticator* Host = nullptr;
  std::vector<AuthResponseBroadcast> Answers;
  /// The stored token as each answer's listeners see it.
  std::vector<std::string> TokensSeen;
  int SignUps = 0;
};

TEST_F(Online, APassedAnswerIsStoredSealedAndPerProfile) {
  AddPeers();
  Connect(AuthIntent::SignUp);
  EXPECT_EQ(TokensSeen, std::vector<std::string>{"secret"});
  // The blank profile is passed over and the second is trimmed to "bob". That profile has no
  // session, although the default one has just stored a token.
  Restart({.Arguments = {"-profile", " ", "-profile", " bob "}});
  EXPECT_EQ(LocalCredentials::Profile(), "bob");
  EXPECT_FALSE(LocalCredentials::HasSession());
  Engine().Preferences().SetText("mirabo.token.bob", "plain");
  EXPECT_EQ(LocalCredentials::Token(), "plain");

  Restart();
  EXPECT_EQ(LocalCredentials::Token(), "secret");
  const std::string stored = Engine().Preferences().Text("mirabo.token");
  EXPECT_TRUE(KeyStore::IsSealed(stored));
  // A sealed token cut short by four characters can't be opened, and counts as no session instead
  // of being handed out as text.
  Engine().Preferences().SetText("mirabo.token", stored.substr(0, stored.size() - 4));
  EXPECT_FALSE(LocalCredentials::HasSession());
  LocalCredentials::ClearSession();
  EXPECT_EQ(LocalCredentials::Username(), "ann");
  LocalCredentials::Forget();
  EXPECT_EQ(LocalCredentials::Username(), "");
}

TEST_F(Online, ARefusalEndsItsOwnConnectionAndNoLaterOne) {
  AddPeers();
  Connect(AuthIntent::ResumeSession);
  EXPECT_EQ(Answers.at(0).Reason, "Server is not ready.");
  // The refused connection outlives its answer for a moment: it is still open after 0.1 seconds
  // and closed by 0.5.
  Run(0.1);
  EXPECT_TRUE(Client().IsStarted());
  Run(0.4);
  EXPECT_FALSE(Client().IsStarted());

  Connect(AuthIntent::LogIn);
  // Starts before the refused connection is due to close. Running a full second afterwards lets
  // that pending close fall due, and it must not hit this connection.
  Connect(AuthIntent::SignUp);
  Run(1);
  EXPECT_TRUE(Client().IsStarted());

  // A server that starts again numbers its connections from 0 again, so the next client may take the refused one's id.
  std::vector<int> ids;
  const auto counting =
      Server().Connected.Subscribe([&](const Connection& connection) { ids.push_back(connection.Id()); });
  Server().StartConnection();
  Connect(AuthIntent::ResumeSession);
  Server().StartConnection();
  Connect(AuthIntent::SignUp);
  Run(1);
  // Confirms that the id really was reused, without which the check below would prove nothing
  // about telling the two connections apart.
  EXPECT_THAT(ids, ::testing::ElementsAre(0, 0));
  EXPECT_TRUE(Client().IsStarted());
  // A refusal leaves the stored identity as it was.
  EXPECT_THAT(TokensSeen, ::testing::ElementsAre("", "", "secret", "secret", "secret"));
}

TEST_F(Online, ASecondRequestEndsTheConnectionWithoutMakingAnAccount) {
  AddPeers();
  Connect(AuthIntent::SignUp);
  Client().Send(SignUpRequestBroadcast{});
  Run(0.2);
  EXPECT_FALSE(Client().IsStarted());
  EXPECT_EQ(Answers.size(), 1U);
  EXPECT_EQ(SignUps, 1);
}

TEST_F(Online, ADropDuringPlaySignsBackInAtMostOnceInFiveSeconds) {
  for (const char* name : {"Boot", "Menu"}) Engine().AddScene(name, [](Node&) {});
  AddPeers();
  // The drops come about 0, 3 and 6 seconds in. The first leads back to Boot, the second is too
  // soon and stays in Menu, and the third leads back again, so the second drop must not restart
  // the wait.
  for (const char* scene : {"Boot", "Menu", "Boot"}) {
    Engine().LoadScene("Menu");
    Connect(AuthIntent::SignUp);
    Client().StopConnection();
    Run(3);
    EXPECT_EQ(Engine().SceneName(), scene);
  }
  // Nobody is signed in online to be signed back in.
  for (const auto signOut : {+[] { ClientSession::SetOffline("ann", 0); }, +[] { ClientSession::Clear(); }}) {
    // Outlasts the five seconds, so that staying in Menu can only come from the sign-out and not
    // from the limit.
    Run(6);
    Engine().LoadScene("Menu");
    Connect(AuthIntent::SignUp);
    signOut();
    Client().StopConnection();
    Run(1);
    EXPECT_EQ(Engine().SceneName(), "Menu");
  }
}

TEST_F(Online, TheLogFoldsRepeatsAndNoticesACrash) {
  ClientLog::Start();
  for (int count = 0; count < 5; ++count) Log::Warning("a\n\xFF");
  // Pausing before the restart makes this a clean end. The later restart comes without a pause,
  // and that is what gets reported as a crash.
  Engine().SetPaused(true);
  Restart();
  ClientLog::Start();
  const std::string lines = ReadFile(Spool()).value();
  EXPECT_THAT(lines, HasSubstr("\"lvl\":\"W\",\"msg\":\"a\\n\uFFFD\",\"stack\":\"\",\"n\":0}\n"));
  EXPECT_THAT(lines, HasSubstr("repeated 4 more times)\",\"stack\":\"\",\"n\":4}\n"));
  EXPECT_THAT(lines, ::testing::Not(HasSubstr("crashed")));
  Restart();
  ClientLog::Start();
  EXPECT_THAT(ReadFile(Spool()).value(), HasSubstr("crashed"));
}

TEST_F(Online, NoProfileNameLeadsOutOfTheOutbox) {
  for (const auto& [name, file] : {std::pair{"bob", "client-bob.ndjson"},
                                   {"a/../../b", "client-a%2F..%2F..%2Fb.ndjson"},
                                   {"..", "client.ndjson"},
                                   {"50%\\x", "client-50%25%5Cx.ndjson"}}) {
    Restart({.Arguments = {"-profile", name}});
    ClientLog::Start();
    EXPECT_TRUE(ReadFile(Spool(file))) << name;
  }
  EXPECT_EQ(Engine().Preferences().Integer("mirabo.log.foreground.bob"), 1);
  // Unescaped, the second name would give outbox/client-a/../../b.ndjson, which resolves to
  // b.ndjson in the data folder itself.
  EXPECT_FALSE(std::filesystem::exists(DataFolder() / "b.ndjson"));
}

TEST_F(Online, AKillWhileTheSpoolIsCutDownSendsLinesTwiceButLosesNone) {
  // With its line break each line takes 1,000 bytes, so the 3,000 tries below exceed what the
  // spool holds and force a cut.
  const auto line = [](int number) { return std::string(999, static_cast<char>('a' + number % 26)); };
  // A write that fails stands for a kill: what came before it is on disk, and nothing after it.
  for (const auto& [blocked, first] :
       {std::pair{"client.ndjson.new", std::string("sent\n")}, {"client.ndjson.sent.new", line(0) + '\n'}}) {
    std::filesystem::remove_all(Spool().parent_path());
    LogSpool spool(Spool());
    spool.Append("sent");
    ASSERT_TRUE(spool.NextChunk());
    spool.Confirm();
    std::filesystem::create_directory(Spool(blocked));
    bool isCut = false;
    for (int number = 0; !isCut && number < 3000; ++number) {
      try {
        spool.Append(line(number));
      } catch (const std::system_error&) {
        isCut = true;
      }
    }
    ASSERT_TRUE(isCut);

    std::filesystem::remove(Spool(blocked));
    EXPECT_EQ(LogSpool(Spool()).NextChunk().value().substr(0, first.size()), first) << blocked;
  }
}

TEST_F(Online, TheLogIsSentAgainUntilAcknowledged) {
  ClientLog::Start();
  AddPeers();
  Connect(AuthIntent::SignUp);
  std::string line;
  while (line.size() < 40'000) line += "€";
  Engine().Logged.Raise({.Message = line});

  std::vector<std::string> chunks;
  const auto listening = Server().Subscribe<ClientLogBroadcast>([&](const Connection& from, const auto& chunk) {
    chunks.push_back(chunk.Lines.value());
    // The first chunk goes unacknowledged, which holds back everything after it: one chunk in 24
    // seconds, then the repeat and the rest within the next 30.
    if (chunks.size() > 1) Server().Send(from, LogAckBroadcast{});
  });
  Run(24);
  EXPECT_EQ(chunks.size(), 1U);
  Run(30);
  ASSERT_EQ(chunks.size(), 5U);
  EXPECT_TRUE(chunks[1] + chunks[2] + chunks[3] + chunks[4] == ReadFile(Spool()));

  // Offline, and signed out, lines only collect.
  const AuthResponseBroadcast signedIn = Answers.at(0);
  // The connection is not stopped here, so it is the session alone that decides whether lines are
  // sent.
  ClientSession::SetOffline("ann", 0);
  Log::Info("offline");
  Run(10);
  ClientSession::Clear();
  Log::Info("signed out");
  Run(10);
  EXPECT_EQ(chunks.size(), 5U);
  ClientSession::Set(signedIn);
  Run(6);
  ASSERT_EQ(chunks.size(), 6U);
  EXPECT_THAT(chunks[5], HasSubstr("\"offline\""));
  EXPECT_THAT(chunks[5], HasSubstr("\"signed out\""));
}

TEST_F(Online, ADamagedSpoolIsSentFromItsStartAsValidLines) {
  std::filesystem::create_directories(Spool().parent_path());
  // The spool holds five bytes, so 9 points past its end. Appending makes it 16 bytes long, where
  // 9 would look valid, so the position has to be rejected before the file grows.
  for (const char* cursor : {"-5", "text", "9"}) {
    ReplaceFile(Spool(), "a\xFF\nto");
    ReplaceFile(Spool("client.ndjson.sent"), cursor);
    LogSpool(Spool()).Append("next line");
    // The unfinished "to" gets its line break before the new line is added, and the invalid byte
    // becomes a single "?".
    EXPECT_EQ(LogSpool(Spool()).NextChunk(), "a?\nto\nnext line\n");
  }
}

TEST_F(Online, AFullSpoolKeepsItsNewestUnsentLines) {
  LogSpool spool(Spool());
  spool.Append("first");
  ASSERT_TRUE(spool.NextChunk());
  for (const char letter : {'a', 'b', 'c'}) spool.Append(std::string(700'000, letter));
  // While a chunk awaits confirmation the spool may outgrow its limit, since cutting it would move
  // the bytes that Confirm is about to count as sent.
  EXPECT_GT(spool.Pending(), LogSpool::MaxBytes);
  spool.Confirm();
  // Confirming drops "first" and then the oldest unsent line, the one of a's, which leaves two
  // lines of 700,000 letters and a line break each.
  EXPECT_EQ(LogSpool(Spool()).Pending(), 2 * 700'001U);
  EXPECT_EQ(spool.NextChunk().value().front(), 'b');
}

}  // namespace
}  // namespace Mirabo::Net
