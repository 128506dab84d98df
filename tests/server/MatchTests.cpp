/*
 * Follows a match between two players from the invitation through getting ready, playing, losing
 * the connection and leaving to a rematch, as seen in the messages and in each player's own copy
 * of the match. The order is invite, accept, both ready, then play: Arrange stops once the match
 * is agreed, while StartMatch carries it to the point where moves can be made. Take also clears
 * the messages it returns, so a later check counts just what came after it.
 */
#include "tests/server/ServerFixture.h"

namespace Mirabo::Server {
namespace {

using Game::Side;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Inviting = ServerFixture;

TEST_F(Inviting, OnlyAFriendWhoIsOnlineAndFreeCanBeInvited) {
  auto [ann, bob] = AnnAndBob();
  Player& cat = SignedUp("cat");
  Player& dan = SignedUp("dan");
  // Cat becomes a friend of ann and of dan but not of bob, dan goes offline, and ann is busy with
  // bob. That sets up the refusals in the rows below, among them cat inviting herself.
  Befriend(cat, "cat", ann, "ann");
  Befriend(cat, "cat", dan, "dan");
  dan.Client().StopConnection();
  Arrange(ann, bob);

  const std::tuple<Player&, const char*, const char*> cases[] = {
      {cat, "nobody", "No player"}, {cat, "bob", "friends"},    {cat, "cat", "friends"},
      {cat, "dan", "offline"},      {cat, "ann", "in a match"}, {ann, "cat", "already in a match"},
  };
  for (const auto& [inviter, name, notice] : cases) {
    inviter.Send(InviteToPlayBroadcast{name});
    EXPECT_THAT(inviter.Last<PlayNoticeBroadcast>().Message.value(), HasSubstr(notice));
  }
  for (Player* player : {&ann, &cat}) EXPECT_THAT(player->Take<PlayInviteBroadcast>(), IsEmpty());
}

TEST_F(Inviting, NobodyButTheInvitedFriendCanAccept) {
  auto [ann, bob] = AnnAndBob();
  Player& eve = SignedUp("eve");
  ann.Send(InviteToPlayBroadcast{"bob"});
  // Eve has no part in the invitation, and ann sent it herself, so none of these three messages
  // may start the match or withdraw the invitation.
  eve.Send(AnswerPlayInviteBroadcast{"ann", true});
  eve.Send(CancelPlayInviteBroadcast{"bob"});
  ann.Send(AnswerPlayInviteBroadcast{"bob", true});
  EXPECT_THAT(ann.Take<MatchStartingBroadcast>(), IsEmpty());

  // Clears the copy that came when ann sent the invitation, so that the next check sees just the
  // answer to the request for pending ones.
  bob.Take<PlayInviteBroadcast>();
  for (Player* player : {&bob, &eve}) player->Send(PendingInvitesRequestBroadcast{});
  EXPECT_THAT(bob.Take<PlayInviteBroadcast>(), ElementsAre(FieldsAre("ann")));
  EXPECT_THAT(eve.Take<PlayInviteBroadcast>(), IsEmpty());
}

TEST_F(Inviting, AnInvitationThatEndedIsWithdrawnAndCannotBeAccepted) {
  Player& ann = SignedUp("ann");
  Player& bob = SignedUp("bob");
  Player& cat = SignedUp("cat");
  Befriend(ann, "ann", bob, "bob");
  Befriend(ann, "ann", cat, "cat");
  // Playing another comes last because it leaves ann in a match, from which she cannot invite. The
  // other endings leave her free to invite cat again in the next round.
  const std::pair<const char*, std::function<void()>> endings[] = {
      {"cancelled", [&] { ann.Send(CancelPlayInviteBroadcast{"cat"}); }},
      {"declined",
       [&] {
         cat.Send(AnswerPlayInviteBroadcast{"ann", false});
       }},
      {"reconnected", [&] { ann.SignIn(LoginRequestBroadcast{"ann"}); }},
      {"playing another", [&] { Arrange(ann, bob); }},
  };
  for (const auto& [how, end] : endings) {
    SCOPED_TRACE(how);
    ann.Send(InviteToPlayBroadcast{"cat"});
    // Index 1 is cat, who became ann's friend after bob.
    EXPECT_TRUE(ann.Last<FriendListBroadcast>().Friends->at(1).Invited);
    end();
    cat.Send(AnswerPlayInviteBroadcast{"ann", true});
    EXPECT_EQ(cat.Last<PlayInviteOffBroadcast>().FromUsername, "ann");
    EXPECT_THAT(cat.Take<MatchStartingBroadcast>(), IsEmpty());
    // Asks for a fresh list, so that the check does not read one from before the ending.
    ann.Send(FriendsRequestBroadcast{});
    EXPECT_FALSE(ann.Last<FriendListBroadcast>().Friends->at(1).Invited);
  }
}

TEST_F(Inviting, AnInvitationFollowsTheInvitersNewName) {
  auto [ann, bob] = AnnAndBob();
  ann.Send(InviteToPlayBroadcast{"bob"});
  ann.Send(EditProfileBroadcast{"anna", 0});
  // An invitation is known by the inviter's name, so the rename withdraws it under ann and sends
  // it again under anna. Bob has to answer with the name from the newest one.
  EXPECT_EQ(bob.Last<PlayInviteOffBroadcast>().FromUsername, "ann");
  bob.Send(AnswerPlayInviteBroadcast{bob.Last<PlayInviteBroadcast>().FromUsername, true});
  EXPECT_EQ(bob.Last<MatchStartingBroadcast>().OpponentUsername, "anna");
}

// Two friends who can start a match at once. Ann plays White and has the first turn, bob plays
// Black.
class Playing : public ServerFixture {
 protected:
  // Members are initialised before this body runs, so both players are signed up by the time they
  // are befriended.
  Playing() { Befriend(_ann, "ann", _bob, "bob"); }

  Player& _ann = SignedUp("ann");
  Player& _bob = SignedUp("bob");
};

TEST_F(Playing, AMatchIsCalledOffWhenAPlayerIsNotReadyInTime) {
  Arrange(_ann, _bob);
  _ann.Send(ReadyForMatchBroadcast{});
  // One second short of the limit nothing may happen yet; the next second calls the match off.
  Pass(Matches::SecondsToGetReady - 1);
  EXPECT_THAT(_ann.Take<MatchOffBroadcast>(), IsEmpty());
  Pass(1);
  EXPECT_EQ(_ann.Take<MatchOffBroadcast>().size(), 1);

  // Bob is ready too late. He hears of the end once in all, and the match is not revived; the new
  // start shows that both are free again.
  _bob.Send(ReadyForMatchBroadcast{});
  EXPECT_EQ(_bob.Take<MatchOffBroadcast>().size(), 1);
  EXPECT_FALSE(ServerHoldsAMatch());
  StartMatch(_ann, _bob);
}

TEST_F(Playing, LeavingBeforeTheStartCostsNothingAndAfterItForfeitsOnce) {
  Arrange(_ann, _bob);
  _bob.Send(ReadyForMatchBroadcast{});
  _ann.Send(LeaveMatchBroadcast{});
  EXPECT_EQ(_bob.Last<MatchOffBroadcast>().Message, "ann left.");

  StartMatch(_ann, _bob);
  _ann.Send(LeaveMatchBroadcast{});
  EXPECT_EQ(_ann.Match(), nullptr);
  EXPECT_EQ(_bob.Match()->Winner(), Side::Black);
  EXPECT_FALSE(_bob.Match()->BothHere());
  _bob.Send(LeaveMatchBroadcast{});
  // One record per player covers both matches: the first, left before it began, added none, and
  // neither did bob's leaving after the decision. The fields are wins, then losses.
  EXPECT_THAT(_ann.Take<ProfileRecordBroadcast>(), ElementsAre(FieldsAre(0, 1)));
  EXPECT_THAT(_bob.Take<ProfileRecordBroadcast>(), ElementsAre(FieldsAre(1, 0)));
  EXPECT_FALSE(ServerHoldsAMatch());
}

TEST_F(Playing, AMatchThatBothAbandonEndsOnTheClockAndIsFreed) {
  StartMatch(_ann, _bob);
  _ann.Client().StopConnection();
  Settle();
  EXPECT_FALSE(_bob.Match()->BothHere());
  EXPECT_EQ(_bob.Match()->Winner(), std::nullopt);

  _bob.Client().StopConnection();
  // With both gone nobody moves, so the turn clock has to finish the match, and within five full
  // turns.
  for (int turn = 0; turn < 5; ++turn) Pass(MatchController::TurnSeconds);
  EXPECT_FALSE(ServerHoldsAMatch());
  EXPECT_EQ(_ann.SignIn(LoginRequestBroadcast{"ann"}).Losses, 1);
  _ann.Send(ResumeMatchBroadcast{});
  EXPECT_THAT(_ann.Take<MatchStartingBroadcast>(), IsEmpty());
}

TEST_F(Playing, ALostConnectionForfeitsNothingAndTheSameMatchIsResumed) {
  StartMatch(_ann, _bob);
  _ann.Match()->Move(23, 2);
  Settle();
  _ann.Client().StopConnection();
  // Half a turn is long enough to see the clock run on without ann and too short for it to run
  // out.
  Pass(MatchController::TurnSeconds / 2);
  EXPECT_FALSE(_bob.Match()->BothHere());
  EXPECT_LT(_bob.Match()->SecondsLeft(), MatchController::TurnSeconds);
  EXPECT_EQ(_bob.Match()->Winner(), std::nullopt);

  _ann.SignIn(LoginRequestBroadcast{"ann"});
  _ann.Send(ResumeMatchBroadcast{});
  EXPECT_EQ(_ann.Last<MatchStartingBroadcast>().OpponentUsername, "bob");
  // Ann has a copy of the match again once she reports ready. It must equal bob's, with the move
  // she made before the loss still in it.
  _ann.Send(ReadyForMatchBroadcast{});
  ASSERT_NE(_ann.Match(), nullptr);
  EXPECT_EQ(_ann.Match()->State(), _bob.Match()->State());
  EXPECT_TRUE(_bob.Match()->BothHere());
  _ann.Match()->Move(23, 1);
  Settle();
  EXPECT_EQ(_bob.Match()->Winner(), Side::White);
}

TEST_F(Playing, ARematchStartsWhenBothAskAfterTheEnd) {
  StartMatch(_ann, _bob);
  // Asked before the end, so it must not count. If it did, ann's first request after her win would
  // start the rematch at once, and the winner checked below would be gone.
  _bob.Send(RematchBroadcast{});
  for (const int wins : {1, 2}) {
    WinAsWhite(_ann);
    EXPECT_THAT(_ann.Take<ProfileRecordBroadcast>(), ElementsAre(FieldsAre(wins, 0)));
    _ann.Send(RematchBroadcast{});
    // Asking twice does not stand in for the other player's request.
    _ann.Send(RematchBroadcast{});
    ASSERT_EQ(_ann.Match()->Winner(), Side::White);
    _bob.Send(RematchBroadcast{});
    ASSERT_EQ(_ann.Match()->Winner(), std::nullopt);
  }
}

TEST_F(Playing, NoRematchStartsWithAPlayerWhoHasGone) {
  StartMatch(_ann, _bob);
  WinAsWhite(_ann);
  // Bob asks and then goes, so ann's request would be the second of the two. His leaving has to
  // cancel his own, and the old result stands.
  _bob.Send(RematchBroadcast{});
  _bob.Send(LeaveMatchBroadcast{});
  _ann.Send(RematchBroadcast{});
  EXPECT_EQ(_ann.Match()->Winner(), Side::White);
  StartMatch(_ann, _bob);
  EXPECT_EQ(_ann.Match()->Winner(), std::nullopt);
}

// The same edit is sent twice: refused while the match is open, passed once it has a winner,
// though neither player has left it.
TEST_F(Playing, ANameStaysFixedUntilTheMatchIsDecided) {
  StartMatch(_ann, _bob);
  _ann.Send(EditProfileBroadcast{"anna", 0});
  EXPECT_FALSE(_ann.Last<ProfileEditedBroadcast>().Passed);
  WinAsWhite(_ann);
  _ann.Send(EditProfileBroadcast{"anna", 0});
  EXPECT_TRUE(_ann.Last<ProfileEditedBroadcast>().Passed);
}

}  // namespace
}  // namespace Mirabo::Server
