/*
 * Sends taps, drags, wheel turns and presses by name into a tree of buttons, and checks which of
 * them react and how they are drawn. Each button adds its letter to one string when clicked, so
 * that string shows both which buttons were hit and in what order. The last test places sprites in
 * the world and follows them through the camera to pixels and back to hits.
 */
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Stack.h"
#include "platform/engine/ui/World.h"
#include "tests/platform/ui/Stage.h"

namespace Platform {
namespace {

class PointerTest : public Stage {
 protected:
  /// Its face is a child, so presses have to find their way up.
  Button& Pressable(Node& node, char name) {
    Child(node).Add<Image>();
    return node.Add<Button>([this, name] { clicks += name; });
  }

  /// Ten buttons of 100, 'a' to 'j', in a view of 300.
  ScrollView& List() {
    ScrollView& view = AtPixels(0, 100, 500, 300).Add<ScrollView>();
    Node& content = Child(view.GetNode()).Add<Stack>().GetNode();
    // The content is 1000 high in a view of 300, so 700 can be scrolled. At the top a, b and c are
    // in view.
    for (char name = 'a'; name <= 'j'; ++name) Pressable(Child(content, Placement::Centred({0, 100})), name);
    engine.Frame();
    return view;
  }

  std::string clicks;
};

TEST_F(PointerTest, AClickNeedsThePointerToGoDownAndUpOnTheTopmostButton) {
  Pressable(AtPixels(0, 0, 400, 400), 'a');
  Pressable(AtPixels(200, 0, 400, 400), 'b');
  rig.Tap({100, 100});
  rig.Tap({300, 100});
  // Down on a and up on b clicks neither, and the lone release that follows has no press to
  // complete.
  rig.Drag({100, 100}, {500, 100});
  rig.Send(PointerUp{{100, 100}});
  EXPECT_EQ(clicks, "ab");
}

TEST_F(PointerTest, AButtonShowsItsStateAndSwallowsPressesWhileDisabled) {
  Node& scrim = Pressable(AtPixels(0, 0, 900, 900), 's').GetNode();
  Button& button = Pressable(Child(scrim, Placement::Centred({100, 100})), 'b');
  // The button's face comes after the scrim's in the draw list, so the last item is the one whose
  // tint changes.
  const auto tint = [&] { return ui.Draw().Items.back().Tint; };
  rig.Send(PointerDown{{450, 450}});
  EXPECT_LT(tint().R, 1);
  rig.Send(PointerUp{{450, 450}});
  EXPECT_EQ(tint(), Colour{});

  button.SetEnabled(false);
  // The disabled button takes this tap without a click, and the scrim behind it does not get it
  // either: no s is added.
  rig.Tap({450, 450});
  EXPECT_FALSE(ui.Press(button.GetNode()));
  EXPECT_LT(tint().A, 1);
  EXPECT_EQ(clicks, "b");
}

TEST_F(PointerTest, AGroupFadesDisablesAndLetsThrough) {
  Node& under = Pressable(AtPixels(0, 0, 400, 400), 'u').GetNode();
  Group& page = Child(canvas).Add<Group>();
  Node& over = Pressable(Child(page.GetNode()), 'o').GetNode();
  page.Opacity = 0.5f;
  EXPECT_EQ(ui.Draw().Items.back().Tint.A, 0.5f);

  // A group that cannot be used still covers what lies under it, so this tap reaches neither
  // button until BlocksPointer is off.
  page.Interactable = false;
  rig.Tap(under);
  EXPECT_FALSE(ui.Press(over));
  EXPECT_EQ(clicks, "");
  page.BlocksPointer = false;
  rig.Tap(under);
  EXPECT_EQ(clicks, "u");
}

TEST_F(PointerTest, APressByNameReachesOnlyTheNodeItselfAndMayDestroyIt) {
  Button& button = Pressable(AtPixels(0, 0, 400, 400), 'a');
  Node& node = button.GetNode();
  // The face is a child without a button. A tap on it would find its way up to the button, but a
  // press by name does not.
  EXPECT_FALSE(ui.Press(*node.Children().front()));
  // Added after the action that records the click, this one destroys the button while its actions
  // are still being run.
  button.AddAction([&] { node.Destroy(); });
  EXPECT_TRUE(ui.Press(node));
  EXPECT_EQ(clicks, "a");
  EXPECT_TRUE(ui.Draw().Items.empty());
}

TEST_F(PointerTest, AButtonReplacedUnderTheFingerIsNotClicked) {
  Pressable(AtPixels(0, 0, 400, 400), 'a');
  rig.Send(PointerDown{{10, 10}});
  canvas.DestroyChildren();
  Pressable(AtPixels(0, 0, 400, 400), 'b');
  // The new button covers the same pixels, so the release lands on it, but the press began on the
  // old one.
  engine.Frame();
  rig.Send(PointerUp{{10, 10}});
  EXPECT_EQ(clicks, "");
}

TEST_F(PointerTest, AScrollViewClipsAndTakesDragsFromItsButtons) {
  ScrollView& view = List();
  EXPECT_EQ(ui.Draw().Items.size(), 3u);
  EXPECT_THAT(ui.Draw().Items.front().Clip, IsRect(0, 100, 500, 300));
  // Button d would lie here, below the view's edge at 400, so it is clipped away and cannot be
  // hit.
  rig.Tap({10, 450});
  // A move of 10 is small enough to remain a click.
  rig.Drag({10, 150}, {10, 140});
  EXPECT_EQ(clicks, "a");

  // This long drag scrolls instead of clicking the button it began on. It moves the content up by
  // two buttons, which brings c to where a was.
  rig.Drag({10, 350}, {10, 150});
  rig.Tap({10, 150});
  EXPECT_EQ(clicks, "ac");

  rig.Send(WheelTurn{{10, 150}, -100});
  // Position is 0 at the bottom and 1 at the top. The wheel turn asks for more than there is and
  // stops at the end.
  EXPECT_EQ(view.Position(), 0);
  rig.Tap({10, 350});
  EXPECT_EQ(clicks, "acj");
}

TEST_F(PointerTest, AViewSentToTheBottomStaysThereUntilThePlayerScrolls) {
  ScrollView& view = List();
  const auto grow = [&] {
    Child(*view.GetNode().Children().front(), Placement::Centred({0, 100}));
    engine.Frame();
  };
  view.ScrollToBottom();
  grow();
  EXPECT_EQ(view.Position(), 0);
  // With eleven buttons 800 can be scrolled, so this reaches the top.
  view.ScrollBy(-800);
  grow();
  EXPECT_EQ(view.Position(), 1);
}

TEST_F(PointerTest, TheWorldLiesBetweenCanvasesAndIsSeenAndHitThroughTheCamera) {
  Node& root = engine.SceneRoot();
  Camera& camera = root.AddChild("Camera").Add<Camera>();
  camera.SetSize(9.6f);
  camera.GetNode().SetPosition({0, -1});
  Node& table = root.AddChild("Table");
  // Half a turn takes the piece from (2, 1) to (-2, -1) in the world, level with the camera and
  // two units to its left.
  table.SetRotation(180);
  Node& piece = table.AddChild("Piece");
  piece.SetPosition({2, 1});
  piece.Add<Sprite>("top", Vec2{1, 2}, 5);
  piece.Add<HitArea>(Rect::Around({}, {1, 2}));
  Node& strip = root.AddChild("Strip");
  strip.SetScale({-1, 1});
  strip.Add<Sprite>("mirrored", Vec2{1, 1});
  Node& backdrop = root.AddChild("Backdrop").Add<Canvas>(-1).GetNode().Add<Image>("back").GetNode();
  Node& panel = AtPixels(0, 0, 1080, 900).Add<Image>("panel").GetNode();
  engine.Frame();

  const auto& items = ui.Draw().Items;
  std::vector<DrawPicture> pictures;
  pictures.reserve(items.size());
  for (const DrawItem& item : items) pictures.push_back(std::get<DrawPicture>(item.What));
  // The canvas of order -1 comes first, then the sprites by their own order, 0 before 5 although
  // the strip was added later, then the stage's canvas.
  ASSERT_EQ(pictures, (std::vector<DrawPicture>{{"back"}, {"mirrored", true}, {"top"}, {"panel"}}));
  // The camera shows 9.6 units in 960 pixels, so a unit is 100 pixels. The centre is at 540 - 200
  // = 340 and 960, and the piece is 100 by 200.
  EXPECT_THAT(items[2].Box, IsRect(290, 860, 100, 200));
  // Half a turn is the same in either direction, so the sign is left open.
  EXPECT_EQ(std::abs(items[2].Rotation), 180);
  EXPECT_EQ(items[1].Rotation, 0);
  EXPECT_EQ(ui.HitTest(ui.PixelOf(piece)), &piece);
  // The point lies in the piece too, which begins at 860, but the panel reaches down to 900 and is
  // in front.
  EXPECT_EQ(ui.HitTest({340, 880}), &panel);
  EXPECT_EQ(ui.HitTest({400, 960}), &backdrop);

  panel.SetRotation(30);
  // Nodes turn anticlockwise and draw items clockwise, hence the changed sign.
  EXPECT_EQ(ui.Draw().Items.back().Rotation, -30);
}

}  // namespace
}  // namespace Platform
