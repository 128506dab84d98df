/*
 * Checks where boxes and stacks put their nodes, and how much text measuring a frame costs. The
 * layout tests build a small tree, run a frame and compare boxes in pixels from the stage's top
 * left. The measuring tests use an engine of their own with a measure that counts its calls, and
 * reset the count between frames to see what a change costs.
 */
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
  // The width stays 1080 units and the height grows with the window: 900 * 1080 / 450 = 2160.
  EXPECT_EQ(ui.CanvasSize(), (Vec2{1080, 2160}));
  // In a wide window the stage keeps 9 to 16, so it is 960 * 9 / 16 = 540 wide and starts at (1600
  // - 540) / 2 = 530.
  EXPECT_THAT(drawnIn({1600, 960}), IsRect(530, 0, 540, 960));
  backdrop.SetBleeds(true);
  EXPECT_THAT(drawnIn({1600, 960}), IsRect(0, 0, 1600, 960));
}

TEST_F(LayoutTest, BoxesFollowTheirAnchors) {
  Node& panel = AtPixels(100, 200, 400, 600);
  // Insets run left, top, right, bottom: the width is 400 - 10 - 30 and the height 600 - 20 - 40.
  EXPECT_THAT(Pixels(Child(panel, Placement::Fill({10, 20, 30, 40}))), IsRect(110, 220, 360, 540));
  EXPECT_THAT(Pixels(Child(panel, Placement::Top(50, {10, 20, 30, 0}))), IsRect(110, 220, 360, 50));
  EXPECT_THAT(Pixels(Child(panel, Placement::Bottom(50, {0, 0, 0, 40}))), IsRect(100, 710, 400, 50));
  // Anchor (1, 0) is the bottom right corner and offsets count upwards, so the box ends 10 short
  // of 500 and of 800.
  EXPECT_THAT(Pixels(Child(panel, Placement::At({1, 0}, {-10, 10}, {80, 60}))), IsRect(410, 730, 80, 60));

  Node& window = Child(panel, Placement::Fill(Insets::All(20)));
  // The later bottom inset replaces the 20 instead of adding to it: the box runs from 220 to 800 -
  // 300 = 500.
  window.Get<Box>()->SetBottomInset(300);
  EXPECT_THAT(Pixels(window), IsRect(120, 220, 360, 280));

  Node& marker = Child(panel, Placement::Centred({20, 20}));
  // The target is the middle of the canvas, pixel (540, 960), not the middle of the panel.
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

  // Inside the padding there are 960 by 160. The fixed child and two gaps take 120, and the
  // remaining 840 is split 1 to 2 into 280 and 560. The inactive and the loose child take neither
  // room nor a gap.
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
  // Padding, one line, gap, footer and padding: 20 + 50 + 10 + 70 + 20 = 170.
  EXPECT_THAT(Pixels(card), IsRect(0, 0, 400, 170));

  // Inside the padding the row is 360 wide and the icon keeps 160, which leaves ten characters a
  // line. Three lines make the row 150 high, and the icon, the footer and the card follow.
  label.SetText("text that takes up 3 lines");
  EXPECT_THAT(Pixels(card), IsRect(0, 0, 400, 270));
  EXPECT_THAT(Pixels(icon), IsRect(20, 20, 160, 150));
  EXPECT_THAT(Pixels(footer), IsRect(20, 180, 360, 70));
}

struct CountingMeasure : TextMeasure {
  float Width(std::string_view text, Font font) override { return ++Calls, FixedAdvanceMeasure().Width(text, font); }
  int Calls = 0;
};

TEST_F(LayoutTest, AQuietFrameMeasuresNoText) {
  CountingMeasure measure;
  Engine other;
  Ui counted(other, measure, rig.Clipboard());
  Node& column = other.SceneRoot().AddChild("Column").Add<Canvas>().GetNode().Add<Stack>().GetNode();
  Label& label = Child(column).Add<Label>(std::string(200, 'x'));
  other.Frame();
  const DrawList first = counted.Draw();
  // Reads the count and sets it back to zero. It has to be above zero here, or the zero at the end
  // would prove nothing.
  ASSERT_GT(std::exchange(measure.Calls, 0), 0);

  // An equal text in a new string must not count as a change.
  label.SetText(std::string(200, 'x'));
  other.Frame();
  EXPECT_TRUE(counted.Draw() == first);
  EXPECT_EQ(measure.Calls, 0);
}

TEST_F(LayoutTest, ALogThatGainsALineMeasuresAndWrapsOnlyThatLine) {
  CountingMeasure measure;
  Engine other;
  Ui counted(other, measure, rig.Clipboard());
  Node& canvas = other.SceneRoot().AddChild("Canvas").Add<Canvas>().GetNode();
  Label& log = canvas.AddChild("Log").Add<Box>(Placement::At({0, 1}, {}, {200, 0})).GetNode().Add<Label>();
  std::vector<std::string> lines;
  lines.reserve(100);
  for (int line = 0; line < 100; ++line) lines.push_back("line " + std::to_string(line) + " wraps here");
  const auto show = [&] {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    log.SetText(text);
    other.Frame();
    return counted.Draw();
  };
  show();
  ASSERT_GT(std::exchange(measure.Calls, 0), 100);

  // Dropping the first line moves all the others up by one, so results kept by line number would
  // not match any more.
  lines.erase(lines.begin());
  lines.push_back("the new line wraps too");
  show();
  EXPECT_LT(measure.Calls, 30);
  EXPECT_EQ(log.PreferredHeight(), (99 * 2 + 3) * 50) << "two lines each, and three for the new one";

  // At another width, every line is fitted anew.
  log.GetBox().SetSize({400, 0});
  lines.push_back("one more");
  show();
  // Twenty characters now fit: the 99 old lines take one line each, the 22 characters of the
  // longer one take two, and the last takes one.
  EXPECT_EQ(log.PreferredHeight(), (99 + 2 + 1) * 50);
}

}  // namespace
}  // namespace Platform
