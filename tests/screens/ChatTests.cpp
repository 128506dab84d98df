/*
 * Drives the game screen's chat in an offline game, where the computer answers what is said. Text
 * is typed and sent through fed input events, and the tests then read the match's chat, the
 * bubbles, the unread badge and the layout around the phone's keyboard. The row with the chat box
 * is moved out of its band for the keyboard and goes back when the chat closes, so the order of
 * those steps matters.
 */
#include "platform/engine/ui/Stack.h"
#include "platform/engine/ui/TextField.h"
#include "screens/GameScreen.h"
#include "tests/screens/ScreenFixture.h"

namespace Mirabo::UI {
namespace {

using Platform::Key;
using Platform::KeyPress;
using Platform::TextTyped;
using testing::ElementsAre;

class Chat : public ScreenFixture {
 protected:
  TextField& ChatBox() { return *Find("ChatBox")->Get<TextField>(); }
  Platform::Rect Bounds(std::string_view name) { return Find(name)->Get<Box>()->Bounds(); }
  // The input goes to the field that has the focus, so the chat must be open first.
  void Say(const std::string& text) {
    Feed(TextTyped{text});
    Feed(KeyPress{Key::Enter});
  }
};

TEST_F(Chat, TheBandOpensTheChatAndEnterSendsWithTheKeyboardKeptUp) {
  StartOfflineGame();
  EXPECT_FALSE(Showing("ChatOverlay"));
  Tap("ChatHole");
  ASSERT_TRUE(Showing("ChatOverlay"));
  ASSERT_TRUE(ChatBox().IsFocused());

  // Blank text is not sent, and is still cleared from the box.
  Say("  ");
  EXPECT_TRUE(Match()->Chat().empty());
  EXPECT_EQ(ChatBox().Text(), "");
  EXPECT_FALSE(Showing("Send"));

  Say("good luck");
  // The first character is the sender's side, W for White; the words follow.
  EXPECT_THAT(Match()->Chat(), ElementsAre("Wgood luck"));
  EXPECT_EQ(ChatBox().Text(), "");
  EXPECT_TRUE(ChatBox().IsFocused());
  EXPECT_EQ(Find("ChatWindow")->Descendant("Lines")->Children().size(), 1U);

  // The Send control sends as the finger comes down.
  Feed(TextTyped{"and you?"});
  ASSERT_TRUE(Showing("Send"));
  Feed(Platform::PointerDown{Ui().PixelOf(*Find("Send"))});
  EXPECT_EQ(Match()->Chat().size(), 2U);
  Feed(Platform::PointerUp{Ui().PixelOf(*Find("ChatBox"))});

  // The first back press drops the keyboard, the second closes the chat.
  Feed(KeyPress{Key::Back});
  EXPECT_TRUE(Showing("ChatOverlay"));
  EXPECT_FALSE(ChatBox().IsFocused());
  Feed(KeyPress{Key::Back});
  EXPECT_FALSE(Showing("ChatOverlay"));
}

TEST_F(Chat, ABubbleIsAsWideAsItsWordsUpToItsMost) {
  StartOfflineGame();
  Tap("ChatHole");
  Say("hi");
  // Far too long for one line, so this bubble stops at BubbleMax, while the short one measures its
  // words plus the padding on both sides.
  Say(std::string(300, 'w'));
  const auto bubbles = Find("ChatWindow")->Descendant("Lines")->Children();
  ASSERT_EQ(bubbles.size(), 2U);
  auto& words = *bubbles[0]->GetBelow<Label>();
  const float padding = bubbles[0]->Get<Platform::Stack>()->Style().Padding.Horizontal();
  EXPECT_GT(padding, 0);
  EXPECT_NEAR(bubbles[0]->Get<Box>()->Size().X, words.PreferredWidth() + padding, 0.5f);
  EXPECT_EQ(bubbles[1]->Get<Box>()->Size().X, GameScreen::Parts{}.BubbleMax);
}

TEST_F(Chat, WhatTheOtherSideSaysWhileTheChatIsClosedIsCountedOnAPulsingBadge) {
  StartOfflineGame();
  Tap("ChatHole");
  Say("hello");
  ASSERT_TRUE(Press("ChatScrim"));
  EXPECT_FALSE(Showing("ChatOverlay"));
  EXPECT_FALSE(Showing("Unread"));

  ASSERT_TRUE(RunUntil([&] { return Match()->Chat().size() == 2; }, 3)) << "the computer answers";
  Step();
  ASSERT_TRUE(Showing("Unread"));
  EXPECT_EQ(Find("Unread")->GetBelow<Label>()->Text(), "1");
  // The start values lie outside what is expected, one above and one below, so the first frame
  // replaces both. The 40 frames must take in a low under 0.95 and a high over 1.05.
  float least = 2;
  float most = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    least = std::min(least, Find("Unread")->Scale().X);
    most = std::max(most, Find("Unread")->Scale().X);
  }
  EXPECT_LT(least, 0.95f);
  EXPECT_GT(most, 1.05f);

  Tap("ChatHole");
  EXPECT_FALSE(Showing("Unread"));
}

TEST_F(Chat, TheBoxRowFloatsAboveTheKeyboardAndGrowsWithItsText) {
  StartOfflineGame();
  const Platform::Rect home = Bounds("ChatRow");
  Tap("ChatHole");
  Ui().SetKeyboard({.Visible = true, .Height = 400});
  Step();
  ASSERT_TRUE(Showing("ChatBoxGap"));
  EXPECT_EQ(Find("ChatRow")->Parent(), Find("Canvas"));
  const float canvasBottom = -Ui().CanvasSize().Y / 2;
  // The keyboard's height comes in pixels: 400 / Scale turns it into canvas units, measured up
  // from the bottom edge, which lies at minus half the height because 0 is the middle.
  EXPECT_NEAR(Bounds("ChatRow").Y - canvasBottom, 400 / Ui().Scale() + GameScreen::KeyboardMargin, 0.5f);
  EXPECT_NEAR(Bounds("ChatWindow").Y, Bounds("ChatRow").Max().Y + GameScreen::ChatToBoxGap, 0.5f);

  Feed(TextTyped{std::string(400, 'w')});
  const float grown = Bounds("ChatRow").Height;
  EXPECT_GT(grown, home.Height);
  // Growth stops at a third of the canvas; the 0.5 leaves room for rounding.
  EXPECT_LE(grown, Ui().CanvasSize().Y / 3 + 0.5f);
  EXPECT_EQ(Find("ChatBoxGap")->Get<Box>()->Size().Y, grown) << "the band keeps the row's room";

  // The keyboard going away only drops the focus; closing the chat puts the row back.
  Ui().SetKeyboard({});
  Step();
  EXPECT_FALSE(ChatBox().IsFocused());
  EXPECT_TRUE(Showing("ChatOverlay"));
  ASSERT_TRUE(Press("CloseChat"));
  Step();
  EXPECT_FALSE(Showing("ChatBoxGap"));
  EXPECT_EQ(Find("ChatRow")->Parent(), Find("ChatBand"));
}

}  // namespace
}  // namespace Mirabo::UI
