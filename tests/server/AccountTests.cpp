/*
 * Checks accounts, log storage, user search and friendships by sending messages as players and
 * reading the server's answers. Where an answer is not enough, a test opens the server's database
 * itself, either to fill it quickly or to look at what was stored. Many of the rules concern
 * names: which are allowed, who may hold them and who finds them. Friendship states are read
 * through a search, since its results carry how each user stands to the asker.
 */
#include <fmt/core.h>

#include "tests/server/ServerFixture.h"

namespace Mirabo::Server {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Accounts = ServerFixture;

// Keeps the server's order, which the callers rely on when they compare whole lists or look at the
// first name.
std::vector<std::string> NamesIn(const auto& list) {
  std::vector<std::string> names;
  for (const auto& entry : list.value()) names.push_back(entry.Username.value());
  return names;
}

// Taken holds the name that tAKEN must collide with, as case makes no difference. Each bad profile
// is tried both as a sign-up by the newcomer and as an edit by ann, and the edit must give exactly
// the sign-up's reason.
TEST_F(Accounts, SigningUpAndEditingRefuseTheSameBadProfilesWithAReason) {
  SignedUp("Taken");
  Player& editor = SignedUp("ann");
  Player& newcomer = NewPlayer();
  // Two letters fall short of 3 and seventeen exceed 16. The second name under "Use only" looks
  // like ann, but its first letter is not the Latin a. Avatars run from 0 to 11, so -1 and 12 lie
  // just outside.
  const std::tuple<std::string, int, std::string> cases[] = {
      {"ab", 0, "3 to 16"},     {std::string(17, 'a'), 0, "3 to 16"},
      {"a b", 0, "Use only"},   {"аnn", 0, "Use only"},
      {"tAKEN", 0, "taken"},    {"bOT", 0, "computer"},
      {"User0042", 0, "guest"}, {"user-123", 0, "guest"},
      {"fine", -1, "avatar"},   {"fine", 12, "avatar"},
  };
  for (const auto& [name, avatarId, reason] : cases) {
    SCOPED_TRACE(name);
    const auto answer = newcomer.SignIn(SignUpRequestBroadcast{name, avatarId});
    EXPECT_FALSE(answer.Passed);
    EXPECT_THAT(answer.Reason.value(), HasSubstr(reason));
    editor.Send(EditProfileBroadcast{name, avatarId});
    const auto edited = editor.Last<ProfileEditedBroadcast>();
    EXPECT_FALSE(edited.Passed);
    EXPECT_EQ(edited.Reason, answer.Reason);
  }
  // The upper limits are allowed: this name has 16 characters, a dash and an underscore among
  // them, and 11 is the last avatar.
  EXPECT_TRUE(newcomer.SignIn(SignUpRequestBroadcast{"A-z_0123456789ab", 11}).Passed);
}

// Names of the guest pattern are refused to others, so an edit that sends the guest's unchanged
// name along with a new avatar needs an exception. The log-in afterwards shows that the avatar was
// stored.
TEST_F(Accounts, AGuestMayKeepItsOwnNameWhileChangingItsAvatar) {
  Player& guest = NewPlayer();
  const auto name = guest.SignIn(SignUpRequestBroadcast{"", 3}).Username;
  EXPECT_THAT(name.value(), testing::MatchesRegex("user[0-9]{4}"));
  guest.Send(EditProfileBroadcast{name, 7});
  EXPECT_TRUE(guest.Last<ProfileEditedBroadcast>().Passed);
  EXPECT_EQ(guest.SignIn(LoginRequestBroadcast{name}).AvatarId, 7);
}

TEST_F(Accounts, TheLastGuestNameIsFoundAndThenGuestsAreRefused) {
  // Takes 9,999 of the 10,000 guest names, user0000 to user9999, and leaves out 42. The first
  // guest must therefore get user0042, and the second finds none left.
  OpenDatabase().RunScript(R"(
    WITH RECURSIVE numbers(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM numbers WHERE n < 9999)
    INSERT INTO accounts (name, avatar) SELECT printf('user%04d', n), 0 FROM numbers WHERE n != 42)");
  EXPECT_EQ(NewPlayer().SignIn(SignUpRequestBroadcast{"", 0}).Username, "user0042");
  EXPECT_FALSE(NewPlayer().SignIn(SignUpRequestBroadcast{"", 0}).Passed);
}

TEST_F(Accounts, TokensAreStoredHashedAndOnlyTheNewestStayValid) {
  Player& ann = NewPlayer();
  const auto first = ann.SignIn(SignUpRequestBroadcast{"ann", 0}).Token;
  const auto stored = OpenDatabase().Value<std::string>("SELECT hash FROM tokens");
  EXPECT_NE(stored, first);
  // What the database holds must not work as a token, or reading the table would be enough to sign
  // in.
  EXPECT_FALSE(ann.SignIn(SessionResumeBroadcast{stored}).Passed);

  // Signing up issued the first token, so counting from 1 brings the total to exactly TokensKept,
  // with the first still among them. The log-in after the loop goes one over and pushes the oldest
  // out.
  for (int count = 1; count < AccountStore::TokensKept; ++count) ann.SignIn(LoginRequestBroadcast{"ann"});
  EXPECT_TRUE(ann.SignIn(SessionResumeBroadcast{first}).Passed);
  ann.SignIn(LoginRequestBroadcast{"ann"});
  EXPECT_FALSE(ann.SignIn(SessionResumeBroadcast{first}).Passed);
}

TEST_F(Accounts, AnAccountsOldestLogChunksMakeRoomAndOthersKeepTheirs) {
  SignedUp("bob").Send(ClientLogBroadcast{"bob's"});
  Player& ann = SignedUp("ann");
  constexpr int ChunkBytes = 400'000;
  for (char letter = 'a'; letter <= 'l'; ++letter) ann.Send(ClientLogBroadcast{std::string(ChunkBytes, letter)});
  EXPECT_EQ(ann.Take<LogAckBroadcast>().size(), 12);
  // The leading b is bob's chunk, stored first. Ann's own a and b are gone; c to l are her last
  // ten, 4,000,000 bytes, where an eleventh would have made 4,400,000.
  EXPECT_EQ(OpenDatabase().Value<std::string>("SELECT group_concat(substr(lines, 1, 1), '') FROM logs"), "bcdefghijkl");
}

using Friendships = ServerFixture;

TEST_F(Friendships, ASearchIsLiteralBoundedAndLeavesOutTheAsker) {
  Player& ann = SignedUp("ann");
  // These users need no connection of their own, so they are created straight in the database.
  Database database = OpenDatabase();
  AccountStore accounts(database);
  for (const char* name : {"Anna", "a_n", "zed"}) accounts.Create(name, 0);
  for (int number = 0; number < 30; ++number) accounts.Create(fmt::format("a{}zed", number), 0);

  // Spaces around the query and its case make no difference, and ann is missing from her own
  // result. The underscore and the percent sign, wildcards in SQL's LIKE, stand for themselves. An
  // empty or missing query finds nobody but still gets a message.
  const std::pair<Platform::NullableText, std::vector<std::string>> cases[] = {
      {" ANN ", {"Anna"}}, {"_", {"a_n"}}, {"%", {}}, {"' OR 1 --", {}}, {"", {}}, {std::nullopt, {}},
  };
  for (const auto& [query, names] : cases) {
    ann.Send(SearchUsersBroadcast{query});
    const auto answer = ann.Last<SearchResultsBroadcast>();
    EXPECT_EQ(NamesIn(answer.Results), names) << query.value_or("missing");
    EXPECT_NE(answer.Message.value(), "");
  }
  ann.Send(SearchUsersBroadcast{"zed"});
  const auto many = NamesIn(ann.Last<SearchResultsBroadcast>().Results);
  // The name zed and the thirty from a0zed to a29zed make 31 matches, cut to MostResults. The
  // exact match leads, though a0zed comes before it in the alphabet.
  ASSERT_EQ(many.size(), Friends::MostResults);
  EXPECT_EQ(many.front(), "zed");
}

TEST_F(Friendships, OnlyTheRightPlayerMovesARequestOn) {
  Player& ann = SignedUp("ann");
  Player& bob = SignedUp("bob");
  Player& eve = SignedUp("eve");
  using enum FriendAction;
  using enum FriendState;
  // Each step starts from the state that the one before left, and the last column is how bob
  // stands to ann, whoever acted. An action by the wrong side, or one outside the enum such as 9,
  // changes nothing. A request that meets one from the other side makes the two friends, and
  // Cancel does not undo that.
  const std::tuple<Player&, FriendAction, const char*, FriendState> steps[] = {
      {ann, Accept, "bob", Stranger},     {ann, Request, "ann", Stranger},
      {ann, Request, "nobody", Stranger}, {ann, Request, "bob", RequestSent},
      {ann, Request, "bob", RequestSent}, {ann, Accept, "bob", RequestSent},
      {eve, Accept, "ann", RequestSent},  {bob, Cancel, "ann", RequestSent},
      {ann, Decline, "bob", RequestSent}, {bob, static_cast<FriendAction>(9), "ann", RequestSent},
      {ann, Cancel, "bob", Stranger},     {bob, Request, "ann", RequestReceived},
      {ann, Decline, "bob", Stranger},    {bob, Request, "ann", RequestReceived},
      {ann, Request, "bob", Friends},     {bob, Cancel, "ann", Friends},
  };
  int step = 0;
  for (const auto& [actor, action, name, bobToAnn] : steps) {
    SCOPED_TRACE(step++);
    actor.Send(FriendActionBroadcast{action, name});
    // Even an action that changes nothing is answered with a list and a message.
    EXPECT_NE(actor.Last<FriendListBroadcast>().Message.value(), "");
    ann.Send(SearchUsersBroadcast{"bob"});
    EXPECT_EQ(ann.Last<SearchResultsBroadcast>().Results->at(0).State, bobToAnn);
  }
}

TEST_F(Friendships, ListsFollowANewNameAndPresenceAndReachNoStranger) {
  auto [ann, bob] = AnnAndBob();
  Player& eve = SignedUp("eve");
  bob.Send(EditProfileBroadcast{"robert", 4});
  const auto renamed = ann.Last<FriendListBroadcast>().Friends;
  EXPECT_THAT(NamesIn(renamed), ElementsAre("robert"));
  EXPECT_EQ(renamed->at(0).AvatarId, 4);

  bob.Client().StopConnection();
  Settle();
  EXPECT_FALSE(ann.Last<FriendListBroadcast>().Friends->at(0).Online);
  bob.SignIn(LoginRequestBroadcast{"robert"});
  Settle();
  EXPECT_TRUE(ann.Last<FriendListBroadcast>().Friends->at(0).Online);
  // Eve is a friend of neither, so the rename, the lost connection and the return must have sent
  // her no list.
  EXPECT_THAT(eve.Take<FriendListBroadcast>(), IsEmpty());
}

}  // namespace
}  // namespace Mirabo::Server
