/*
 * Walks through the menu as a signed-in phone, with other players joined as peers: tabs, friend
 * search, invitations, notices, add-friend links and the profile editor. A press shows its message
 * at once, while answers need frames to go to the server and back, so the tests wait with RunUntil
 * before they check them. Rows and buttons for a player carry the name in their node name, as in
 * Add:bob, and which of them is showing tells how things stand between the two players.
 */
#include "online/LocalCredentials.h"
#include "platform/engine/ui/Stack.h"
#include "platform/engine/ui/TextField.h"
#include "screens/FriendsView.h"
#include "screens/GameScreen.h"
#include "screens/MenuTabs.h"
#include "screens/ProfileView.h"
#include "tests/screens/ScreenFixture.h"

namespace Mirabo::UI {
namespace {

using Net::ClientSession;
using Platform::TextTyped;

using Menu = ScreenFixture;

TEST(InviteLink, TheNameIsTheLastPartOfALinkThatSaysAdd) {
  // The query is cut off before the last part is taken, or ?x=1/bob would give bob; empty parts at
  // the end are skipped, so ann//? still gives ann. Upper and lower case count as different in
  // add, and with nothing after it there is no name.
  const std::pair<const char*, const char*> links[] = {
      {"mirabo://add/ann", "ann"},
      {"https://mirabo.example/add/ann/", "ann"},
      {"https://mirabo.example/add/ann?x=1/bob", "ann"},
      {"mirabo://add/ann//?", "ann"},
      {"mirabo://add", ""},
      {"mirabo://add/", ""},
      {"https://mirabo.example/friend/ann", ""},
      {"https://mirabo.example/ADD/ann", ""},
      {"https://address.example/u/ann", "ann"},
      {"ann", ""},
      {"", ""},
  };
  for (const auto& [link, name] : links) EXPECT_EQ(InviteLink::UsernameFrom(link), name) << link;
}

TEST_F(Menu, TheTabsTurnToTheirPageAndOnlyTheShownPageTakesPresses) {
  StartSignedIn();
  // The chosen tab's tile is turned by Diamond and the one left behind goes back to 0, so the
  // angle tells which page is shown.
  const auto turned = [&](const char* tab) { return Find(tab)->Child("Tile")->Rotation(); };
  EXPECT_EQ(turned("GamesTab"), MenuTabs::Diamond);
  EXPECT_EQ(turned("ProfileTab"), 0);
  Tap("ProfileTab");
  // Caught in mid-turn: the tile is still on its way after 0.1 seconds and has arrived by 0.3.
  Run(0.1);
  EXPECT_GT(turned("ProfileTab"), 0);
  EXPECT_LT(turned("ProfileTab"), MenuTabs::Diamond);
  Run(0.2);
  EXPECT_EQ(turned("ProfileTab"), MenuTabs::Diamond);
  EXPECT_EQ(turned("GamesTab"), 0);
  EXPECT_EQ(Find("ProfileTab")->Descendant("Icon")->Rotation(), -MenuTabs::Diamond) << "the icon stays upright";

  // Every page stays active, so its labels can be read; the hidden ones take no presses.
  EXPECT_EQ(Text("GameStatus"), "");
  EXPECT_FALSE(Press("PlayBot"));
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_TRUE(Press("EditProfile"));
  ASSERT_TRUE(Press("CloseEdit"));
  EXPECT_FALSE(Showing("EditPanel"));
  EXPECT_TRUE(Press("EditProfile"));
  EXPECT_TRUE(Showing("EditPanel"));
  ASSERT_TRUE(Press("GamesTab"));
  EXPECT_FALSE(Showing("EditPanel")) << "a tab closes the panels";
}

TEST_F(Menu, ASearchGoesOutWhenTypingPausesAndARowsButtonTakesTheTapThatTheFieldLets) {
  StartSignedIn();
  NewPeer().SignUp("bob");
  ASSERT_TRUE(Press("FriendsTab"));
  EXPECT_EQ(Text("FriendsNote"), "No friends yet. Find someone below.");

  // What the message line said, frame by frame.
  std::vector<std::string> said;
  const auto run = [&](double seconds) {
    // Keeps a message just when it differs from the last one kept, so one that stays for many
    // frames counts once, and one that comes back counts again.
    for (int frame = 0; frame < seconds / FrameSeconds; ++frame) {
      Step();
      if (said.empty() || said.back() != Text("FriendMessage")) said.push_back(Text("FriendMessage"));
    }
  };
  Tap("SearchQuery");
  // Three keys 0.3 seconds apart make 0.9 seconds without a result, because the wait starts over
  // with each key. The result then comes within the next 0.3 seconds.
  for (const char* key : {"b", "o", "b"}) {
    Feed(TextTyped{key});
    run(0.3);
  }
  EXPECT_FALSE(Showing("Result:bob")) << "still typing";
  run(0.3);
  ASSERT_TRUE(Showing("Add:bob"));
  EXPECT_EQ(std::ranges::count(said, FriendsView::Searching), 1);
  EXPECT_EQ(Text("FriendMessage"), "1 player found.");

  // The field still has the focus; the finger that takes it away must still find the button when it lifts.
  ASSERT_TRUE(Find("SearchQuery")->Get<TextField>()->IsFocused());
  Tap("Add:bob");
  ASSERT_TRUE(RunUntil([&] { return Showing("Cancel:bob"); }, 1));
  EXPECT_EQ(Text("FriendMessage"), "Friend Request sent.") << "the quiet search leaves the message";
  EXPECT_TRUE(Showing("Sent:bob"));

  ASSERT_TRUE(Press("ClearSearch"));
  EXPECT_FALSE(Showing("Result:bob"));
  Run(0.2);
  EXPECT_FALSE(Showing("Result:bob")) << "an answer still on its way stays out";
  EXPECT_FALSE(Showing("FriendMessage"));
}

TEST_F(Menu, AFriendShowsOnBothListsAndLookingUpTheNameFindsTheFriendsPage) {
  StartSignedIn();
  Peer& bob = NewFriend("bob");
  EXPECT_TRUE(Find("Friend:bob")->IsWithin(*Find("FriendsPage")));
  EXPECT_TRUE(Find("Play:bob")->IsWithin(*Find("FriendsPage")));
  // bob has a row on the profile page too, yet his name finds the one on the friends page, which
  // presses on Play:bob rely on.
  EXPECT_EQ(Find("ProfileFriends")->Children().size(), 1U);
  EXPECT_EQ(Find("Friend:bob")->Child("Dot")->Get<Platform::Graphic>()->Tint(), FriendsView::OnlineDot);
  EXPECT_FALSE(Showing("FriendsNote"));

  ASSERT_TRUE(Press("Play:bob"));
  EXPECT_EQ(Text("GameStatus"), "Inviting bob...");
  ASSERT_TRUE(RunUntil([&] { return Showing("Uninvite:bob"); }, 1));
  ASSERT_EQ(bob.Inbox<Net::PlayInviteBroadcast>().size(), 1U);
  ASSERT_TRUE(Press("Uninvite:bob"));
  EXPECT_EQ(Text("GameStatus"), "Cancelling the invite to bob...");
  ASSERT_TRUE(RunUntil([&] { return Showing("Play:bob"); }, 1));
}

TEST_F(Menu, ANoticeStaysFourAndAHalfSecondsAfterTheLatestAndThenFadesAway) {
  StartSignedIn();
  NewFriend("bob");
  const Node& row = *Find("NoticeRow");
  const auto opacity = [&] { return row.Get<Platform::Group>()->Opacity; };
  const auto height = [&] { return row.Get<Platform::SizeHint>()->Height.Preferred; };

  ASSERT_TRUE(Press("Play:bob"));
  ASSERT_TRUE(RunUntil([&] { return Text("GameStatus") == "Waiting for bob to answer..."; }, 1));
  EXPECT_EQ(opacity(), 1);
  EXPECT_EQ(height(), GameInvites::NoticeHeight);
  ASSERT_TRUE(RunUntil([&] { return Showing("Uninvite:bob"); }, 1));
  // Two seconds of the first notice pass before the second. If the wait did not start again, the
  // row would already be fading at the check below, which comes at least 1.9 seconds after the
  // first notice's time is up.
  Run(2);
  ASSERT_TRUE(Press("Uninvite:bob"));
  ASSERT_TRUE(RunUntil([&] { return Text("GameStatus") == "Invite cancelled."; }, 1));
  const double latest = Now();

  Run(GameInvites::NoticeSeconds - 0.1);
  EXPECT_EQ(opacity(), 1) << "the wait starts again with each notice";
  // Now 0.2 seconds into the fade.
  Run(0.3);
  EXPECT_GT(opacity(), 0);
  EXPECT_LT(opacity(), 1);
  ASSERT_TRUE(RunUntil([&] { return opacity() == 0; }, 1));
  EXPECT_NEAR(Now() - latest, GameInvites::NoticeSeconds + GameInvites::FadeSeconds, 0.05);
  EXPECT_EQ(height(), 0);
  EXPECT_EQ(Text("GameStatus"), "Invite cancelled.") << "folded away, and still there to read";
}

TEST_F(Menu, AddFriendLinksThatLaunchOrReachTheAppAreSearchedFor) {
  NewPeer().SignUp("bob");
  NewPeer().SignUp("ann");
  // Set before the start, since it stands for the link that launches the app. Pending is empty
  // again once the search has used it, so the link is not left to be searched for a second time.
  LaunchLink = "mirabo://add/bob";
  StartSignedIn();
  ASSERT_TRUE(RunUntil([&] { return Showing("Add:bob"); }, 1));
  EXPECT_EQ(InviteLink::Pending, "");

  Phone().LinkOpened.Raise("https://mirabo.example/add/ann/?from=chat");
  ASSERT_TRUE(RunUntil([&] { return Showing("Add:ann"); }, 1));
  EXPECT_EQ(Find("SearchQuery")->Get<TextField>()->Text(), "ann");
  // Putting ann in the field changes its text, as typing does, and that must not set off the
  // delayed search as well.
  for (int frame = 0; frame < 25; ++frame) {
    Step();
    ASSERT_TRUE(Showing("Add:ann")) << "no second search clears the row " << frame << " frames later";
  }
  EXPECT_EQ(Text("FriendMessage"), "1 player found.");
}

TEST_F(Menu, TheNewestInvitationCanBeAnsweredFromEveryPage) {
  StartSignedIn();
  Peer& bob = NewFriend("bob");
  Peer& ann = NewFriend("ann");
  bob.Send(Net::InviteToPlayBroadcast{Me()});
  // Sent after bob's, so ann's is the one shown; bob's is kept behind it and comes back when ann
  // is declined.
  ann.Send(Net::InviteToPlayBroadcast{Me()});
  ASSERT_TRUE(RunUntil([&] { return Text("InviteText") == "ann wants to play."; }, 1));

  for (const char* tab : {"ProfileTab", "FriendsTab", "GamesTab"}) {
    ASSERT_TRUE(Press(tab));
    Run(0.3);
    // HitTest gives the node that a finger at this point would reach, so a page lying over the
    // prompt would be found here in place of Decline.
    Node* hit = Ui().HitTest(Ui().PixelOf(*Find("Decline")));
    ASSERT_NE(hit, nullptr) << tab;
    EXPECT_TRUE(hit->IsWithin(*Find("Decline"))) << tab << " covers it with " << hit->Name();
  }
  Tap("Decline");
  EXPECT_EQ(Text("InviteText"), "bob wants to play.");
  bob.Send(Net::CancelPlayInviteBroadcast{Me()});
  ASSERT_TRUE(RunUntil([&] { return !Showing("InvitePrompt"); }, 1));

  ann.Send(Net::InviteToPlayBroadcast{Me()});
  ASSERT_TRUE(RunUntil([&] { return Showing("InvitePrompt"); }, 1));
  Tap("Accept");
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }, 1));
  EXPECT_EQ(GameInvites::Opponent, "ann");
  EXPECT_FALSE(GameInvites::VsBot);
  EXPECT_EQ(Text("Status"), GameScreen::Waiting);
}

TEST_F(Menu, TheProfileEditorSavesANameAndAvatarAndShowsARefusal) {
  StartSignedIn();
  NewPeer().SignUp("bob");
  ASSERT_TRUE(Press("ProfileTab"));
  EXPECT_TRUE(Showing("OpenLogin")) << "a guest can log in";
  EXPECT_FALSE(Showing("LogOut"));
  ASSERT_TRUE(Press("EditProfile"));
  EXPECT_EQ(Text("EditText"), ProfileView::GuestWelcome);
  EXPECT_TRUE(Showing("GoLogin"));

  ASSERT_TRUE(Press("ThumbRing"));
  ASSERT_TRUE(Showing("AvatarGrid"));
  EXPECT_FALSE(Showing("ThumbRing"));
  ASSERT_TRUE(Press("Avatar5"));
  EXPECT_EQ(Find("Avatar5")->Scale().X, ProfileView::ChosenScale);
  EXPECT_EQ(Find("Avatar5")->Get<Image>()->Tint(), ProfileView::ChosenRing);
  // The back key closes the grid first, then the editor.
  Feed(Platform::KeyPress{Platform::Key::Back});
  EXPECT_FALSE(Showing("AvatarGrid"));
  EXPECT_TRUE(Showing("EditPanel"));

  Enter("EditName", "bob");
  ASSERT_TRUE(Press("Save"));
  EXPECT_EQ(Text("EditMessage"), "Saving...");
  ASSERT_TRUE(RunUntil([&] { return Text("EditMessage") != "Saving..."; }, 1));
  EXPECT_EQ(Text("EditMessage"), "That name is taken.");
  EXPECT_EQ(Find("EditMessage")->Get<Label>()->Tint(), ProfileView::Refusal);

  // The spaces around the name are cut off before it is saved.
  Enter("EditName", " carol ");
  ASSERT_TRUE(Press("Save"));
  ASSERT_TRUE(RunUntil([&] { return !Showing("EditPanel"); }, 1));
  EXPECT_EQ(Text("Username"), "carol");
  // Avatar5 was pressed and 4 is stored: the id is one less than the number in the node's name.
  // The choice also outlived the refused save.
  EXPECT_EQ(ClientSession::Profile()->AvatarId, 4);
  EXPECT_TRUE(Showing("LogOut"));
  EXPECT_FALSE(Showing("OpenLogin"));

  // Logging out goes back through Boot, and the menu then opens with a new guest.
  ASSERT_TRUE(Press("LogOut"));
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Boot"; }, 1));
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }, 3));
  EXPECT_NE(Me(), "carol") << "a new guest";
  EXPECT_TRUE(ClientSession::Profile()->IsGuest());
}

}  // namespace
}  // namespace Mirabo::UI
