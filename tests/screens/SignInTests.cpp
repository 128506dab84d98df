/*
 * Plays the phone's sign-in against a running, stopped or mute game server and reads the outcome
 * from the scene name, the labels and the times of the log lines. A test that needs the server
 * away stops or replaces it before it starts the phone, since the first try goes out right at the
 * start. The ways of signing in are told apart by how their log lines end: ResumeSession, LogIn or
 * SignUp. The clock moves only when a test steps it, so intervals can be checked to a few
 * hundredths of a second.
 */
#include "online/LocalCredentials.h"
#include "tests/screens/ScreenFixture.h"

namespace Mirabo::UI {
namespace {

using Net::ClientSession;
using testing::SizeIs;

using SignIn = ScreenFixture;

// At 0.9 seconds the phone must still be on Boot, though the server is up and answers within a few
// frames; the menu follows at 1 second, give or take 0.05.
TEST_F(SignIn, AGuestIsSignedUpAndTheMenuWaitsTillTheScreenHasShownASecond) {
  StartPhone();
  const double started = Now();
  EXPECT_EQ(Text("Message"), "Signing in...");
  EXPECT_FALSE(Showing("Toast"));
  Run(0.9);
  EXPECT_EQ(Scene(), "Boot");
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }));
  EXPECT_NEAR(Now() - started, 1, 0.05);

  EXPECT_TRUE(HasLogged("[Mirabo] connecting to "));
  EXPECT_TRUE(HasLogged(":7770 to SignUp"));
  ASSERT_NE(ClientSession::Profile(), nullptr);
  EXPECT_TRUE(ClientSession::Profile()->IsGuest());
  Step();
  EXPECT_EQ(Text("Username"), ClientSession::Profile()->Username);
  EXPECT_EQ(Text("Record"), "0 wins / 0 losses");
}

// The server refuses the stored token, and no account is called ghost, so signing up as a guest is
// what remains. Each way must be tried once, in that order.
TEST_F(SignIn, ARefusedSessionFallsBackToTheStoredNameAndThenToANewGuest) {
  StartPhone({{"mirabo.token", "long gone"}, {"mirabo.username", "ghost"}});
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }));

  const auto resume = LoggedAt("to ResumeSession");
  const auto logIn = LoggedAt("to LogIn");
  const auto signUp = LoggedAt("to SignUp");
  ASSERT_THAT(resume, SizeIs(1));
  ASSERT_THAT(logIn, SizeIs(1));
  ASSERT_THAT(signUp, SizeIs(1));
  // Each refusal comes back within a frame or two, and the next way is tried 0.3 seconds after it.
  EXPECT_NEAR(logIn[0] - resume[0], 0.3, 0.07);
  EXPECT_NEAR(signUp[0] - logIn[0], 0.3, 0.07);
  // A refusal that still has a next way to try is no failure, so that message must stay out of the
  // log.
  EXPECT_FALSE(HasLogged("[Mirabo] Could not"));
  EXPECT_TRUE(ClientSession::Profile()->IsGuest());
}

TEST_F(SignIn, AnUnreachableServerIsTriedEveryTwoSecondsUntilThePlayerActs) {
  StopServer();
  StartPhone();
  ASSERT_TRUE(RunUntil([&] { return Showing("Toast"); }, 1));
  EXPECT_EQ(Text("Message"), "");
  EXPECT_EQ(Text("ToastText"), AuthScreen::NoConnection);
  EXPECT_TRUE(HasLogged("[Mirabo] Could not sign in. Trying again..."));

  // The first try was logged right after the start, so the next ones fall near 2, 4 and 6 seconds:
  // four by now, with the fifth not due before 8.
  Run(6.5);
  const auto tries = LoggedAt("to SignUp");
  ASSERT_THAT(tries, SizeIs(4));
  for (std::size_t i = 1; i < tries.size(); ++i) EXPECT_NEAR(tries[i] - tries[i - 1], 2, 0.07);

  // Trying again at once, while the server is still away, fails the same way.
  ASSERT_TRUE(Press("Retry"));
  // Press steps a frame, so the try that the button starts is already in the log.
  EXPECT_THAT(LoggedAt("to SignUp"), SizeIs(5));
  ASSERT_TRUE(RunUntil([&] { return Showing("Toast"); }, 1));

  StartServer();
  ASSERT_TRUE(Press("Retry"));
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }, 3));
  EXPECT_FALSE(ClientSession::Offline());
  EXPECT_THAT(LoggedAt("to SignUp"), SizeIs(6));
}

// The mute server accepts the connection, so no network failure ends the try and the screen's own
// limit must. Waiting 8 seconds and pausing 2 puts the second try 10 seconds after the first.
TEST_F(SignIn, AServerThatNeverAnswersIsGivenEightSecondsAndTriedAgainTwoSecondsLater) {
  MuteServer();
  StartPhone();
  ASSERT_TRUE(RunUntil([&] { return Showing("Toast"); }, 9));
  const auto tries = [&] { return LoggedAt("to SignUp"); };
  ASSERT_THAT(tries(), SizeIs(1));
  EXPECT_NEAR(Now() - tries()[0], 8, 0.05);
  EXPECT_TRUE(HasLogged("[Mirabo] The server is not answering. Trying again..."));
  EXPECT_EQ(Text("Message"), "");

  Run(2);
  ASSERT_THAT(tries(), SizeIs(2));
  EXPECT_NEAR(tries()[1] - tries()[0], 10, 0.05);
  EXPECT_FALSE(HasLogged("[Mirabo] Could not sign in")) << "the screen's own stop is no second failure";
  EXPECT_EQ(Text("Message"), "Signing in...");
}

TEST_F(SignIn, GoingOfflineWithNothingStoredPlaysAsGuestWithoutFriends) {
  StopServer();
  StartPhone();
  ASSERT_TRUE(RunUntil([&] { return Showing("GoOffline"); }, 1));
  ASSERT_TRUE(Press("GoOffline"));
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }, 1));
  // Longer than the 2 seconds between tries, so one that was still due would show up in the count.
  Run(3);
  EXPECT_EQ(LoggedAt("connecting").size(), 1U) << "no more tries once offline";

  EXPECT_TRUE(ClientSession::Offline());
  EXPECT_EQ(ClientSession::Profile()->Username, "Guest");
  EXPECT_EQ(ClientSession::Profile()->AvatarId, 0);
  // Press returns false both for a button that is not there and for one that does not respond.
  EXPECT_FALSE(Press("FriendsTab"));
  EXPECT_FALSE(Press("PlayFriend"));
  ASSERT_TRUE(Press("ProfileTab"));
  EXPECT_FALSE(Press("EditProfile"));
  EXPECT_FALSE(Press("OpenLogin"));

  ASSERT_TRUE(Press("GoOnline"));
  Step();
  EXPECT_EQ(Scene(), "Boot");
}

TEST_F(SignIn, ARefusedLogInUnderATypedNameIsShownOnceInTheLogInWindow) {
  StartSignedIn();
  const std::string guest = ClientSession::Profile()->Username;
  ASSERT_TRUE(Press("ProfileTab"));
  ASSERT_TRUE(Press("OpenLogin"));
  ASSERT_TRUE(Showing("LoginPanel"));
  ASSERT_TRUE(Press("LogIn"));
  EXPECT_EQ(Text("LoginMessage"), "Type the name of the account.");
  EXPECT_TRUE(Showing("LoginMessage"));

  Enter("LoginName", "  nobody ");
  ASSERT_TRUE(Press("LogIn"));
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Boot"; }, 1));
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Menu"; }));
  // The guest came in by SignUp at the start, so the single LogIn is the typed name's and the
  // single ResumeSession is the return to the guest's account.
  EXPECT_THAT(LoggedAt("to LogIn"), SizeIs(1));
  EXPECT_THAT(LoggedAt("to ResumeSession"), SizeIs(1)) << "back the ordinary way, with the guest's session";
  Step();
  EXPECT_EQ(ClientSession::Profile()->Username, guest);
  EXPECT_TRUE(Showing("LoginPanel"));
  EXPECT_EQ(Text("LoginMessage"), "No account has that name.");
  EXPECT_EQ(ClientSession::Notice, "");
  ASSERT_TRUE(Press("CloseLogin"));
  EXPECT_FALSE(Showing("LoginPanel"));
}

}  // namespace
}  // namespace Mirabo::UI
