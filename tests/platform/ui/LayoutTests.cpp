#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Stack.h"
#include "tests/platform/ui/Stage.h"

namespace Platform {
namespace {

using LayoutTest = Stage;

TEST_F(LayoutTest, TheStageFillsATallWindowAndStandsInTheMiddleOfAWideOne) {
  Image& backdrop = Child(canvas).Add<Image>();
  const auto drawnIn = [&](Vec2 window) {
    ui.Resize(window);
    engine.Frame();
    return ui.Draw().Items.at(0).Box;
  };
  EXPECT_THAT(drawnIn({450, 900}), IsRect(0, 0, 450, 900));
  EXPECT_EQ(ui.CanvasSize(), (Vec2{1080, 2160}));
  EXPECT_THAT(drawnIn({1600, 960}), IsRect(530, 0, 540, 960));
  backdrop.SetBleeds(true);
  EXPECT_THAT(drawnIn({1600, 960}), IsRect(0, 0, 1600, 960));
}

TEST_F(LayoutTest, BoxesFollowTheirAnchors) {
  Node& panel = AtPixels(100, 200, 400, 600);
  EXPECT_THAT(Pixels(Child(panel, Placement::Fill({10, 20, 30, 40}))), IsRect(110, 220, 360, 540));
  EXPECT_THAT(Pixels(Child(panel, Placement::Top(50, {10, 20, 30, 0}))), IsRect(110, 220, 360, 50));
  EXPECT_THAT(Pixels(Child(panel, Placement::Bottom(50, {0, 0, 0, 40}))), IsRect(100, 710, 400, 50));
  EXPECT_THAT(Pixels(Child(panel, Placement::At({1, 0}, {-10, 10}, {80, 60}))), IsRect(410, 730, 80, 60));

  Node& window = Child(panel, Placement::Fill(Insets::All(20)));
  window.Get<Box>()->SetBottomInset(300);
  EXPECT_THAT(Pixels(window), IsRect(120, 220, 360, 280));

  Node& marker = Child(panel, Placement::Centred({20, 20}));
  marker.Get<Box>()->MoveTo({0, 0});
  EXPECT_THAT(Pixels(marker), IsRect(530, 950, 20, 20));
}

TEST_F(LayoutTest, ARowSharesSpareRoomByWeightAndSkipsInactiveAndLooseChildren) {
  Node& row = AtPixels(0, 0, 1000, 200);
  row.Add<Stack>(
      StackStyle{.Runs = Direction::Row, .Gap = 10, .Padding = Insets::All(20), .Across = Alignment::Middle});
  Node& fixed = Child(row, Placement::Centred({100, 60}));
  Child(row, Placement::Centred({100, 60})).SetActive(false);
  Node& loose = Child(row);
  loose.Add<SizeHint>().Loose = true;
  Node& one = Child(row).Add<SizeHint>(LengthHint{.Flexible = 1}, LengthHint{.Flexible = 1}).GetNode();
  Node& two = Child(row).Add<SizeHint>(LengthHint{.Flexible = 2}, LengthHint{40}).GetNode();
  two.Get<SizeHint>()->Across = Alignment::End;

  EXPECT_THAT(Pixels(fixed), IsRect(20, 70, 100, 60));
  EXPECT_THAT(Pixels(one), IsRect(130, 20, 280, 160));
  EXPECT_THAT(Pixels(two), IsRect(420, 140, 560, 40));
  EXPECT_THAT(Pixels(loose), IsRect(0, 0, 1000, 200));
}

TEST_F(LayoutTest, TextGivesWayInARowAndItsHeightReachesTheCardAroundIt) {
  Node& card = Child(canvas, Placement::At({0, 1}, {}, {400, 0}).FittingHeight());
  card.Add<Stack>(StackStyle{.Gap = 10, .Padding = Insets::All(20)});
  Node& row = Child(card).Add<Stack>(StackStyle{.Runs = Direction::Row}).GetNode();
  Node& icon = Child(row, Placement::Centred({160, 30}));
  Label& label = Child(row).Add<Label>("short");
  Node& footer = Child(card, Placement::Centred({0, 70}));
  EXPECT_THAT(Pixels(card), IsRect(0, 0, 400, 170));

  label.SetText("text that takes up 3 lines");
  EXPECT_THAT(Pixels(card), IsRect(0, 0, 400, 270));
  EXPECT_THAT(Pixels(icon), IsRect(20, 20, 160, 150));
  EXPECT_THAT(Pixels(footer), IsRect(20, 180, 360, 70));
}

TEST_F(LayoutTest, AQuietFrameMeasuresNoText) {
  struct Counting : TextMeasure {
    float Width(std::string_view text, Font font) override { return ++Calls, FixedAdvanceMeasure().Width(text, font); }
    int Calls = 0;
  } measure;
  Engine other;
  Ui counted(other, measure, rig.Clipboard());
  Node& column = other.SceneRoot().AddChild("Column").Add<Canvas>().GetNode().Add<Stack>().GetNode();
  Label& label = Child(column).Add<Label>(std::string(200, 'x'));
  other.Frame();
  const DrawList first = counted.Draw();
  ASSERT_GT(std::exchange(measure.Calls, 0), 0);

  label.SetText(std::string(200, 'x'));
  other.Frame();
  EXPECT_TRUE(counted.Draw() == first);
  EXPECT_EQ(measure.Calls, 0);
}

}  // namespace
}  // namespace Platform
