#include "platform/engine/ui/Label.h"
#include "tests/platform/ui/Stage.h"

namespace Platform {
namespace {

using LabelTest = Stage;
using testing::ElementsAre;

TEST_F(LabelTest, FitsLinesToTenCharacters) {
  // Two code points that make one character. After nine digits the e alone would still fit, but
  // the pair moves to the next line together.
  const std::string accented = "e\u0301";
  const struct {
    std::string Text;
    Overflow TooWide;
    std::vector<std::string> Lines;
  } cases[] = {
      {"exactly 10", Overflow::Wrap, {"exactly 10"}},
      {"exactly 10   and more", Overflow::Wrap, {"exactly 10", "and more"}},
      {"a 0123456789abc", Overflow::Wrap, {"a", "0123456789", "abc"}},
      {"日本語の長い文章は空白なし", Overflow::Wrap, {"日本語の長い文章は空", "白なし"}},
      {"012345678" + accented, Overflow::Wrap, {"012345678", accented}},
      {std::string(45, 'x'), Overflow::Shorten, {"xxxxxxxxx…"}},
      {"a\n\nb\tc\xFF", Overflow::Wrap, {"a", "b c\uFFFD"}},
      {"<align=right>x", Overflow::Shrink, {"<align=right>x"}},
  };
  for (const auto& each : cases) {
    canvas.DestroyChildren();
    AtPixels(0, 0, 200, 600).Add<Label>(each.Text, LabelStyle{.TooWide = each.TooWide});
    engine.Frame();
    EXPECT_EQ(rig.DrawnTexts(), each.Lines) << each.Text;
    for (const DrawItem& item : ui.Draw().Items) EXPECT_LE(item.Box.Width, 200) << each.Text;
  }
}

TEST_F(LabelTest, ALabelWithoutWidthStillComesToAnEnd) {
  // Each of the three letters gets a line of its own and the space gets none: 3 * 50.
  EXPECT_EQ(AtPixels(0, 0, 0, 0).Add<Label>("ab c").PreferredHeight(), 150);
}

TEST_F(LabelTest, AnAlignedLineCannotAlignItselfOrStartAnother) {
  const std::string forged = "<align=right>a<b\n<align=right>c";
  AtPixels(0, 0, 1000, 500)
      .Add<Label>(AlignedLine(Alignment::Start, forged) + "\n" + AlignedLine(Alignment::End, "mine"),
                  LabelStyle{.Vertical = Alignment::Start, .Markup = true});
  engine.Frame();
  EXPECT_THAT(rig.DrawnTexts(), ElementsAre("<align=right>a<b <align=right>c", "mine"));
  // The line break in the forged text became a space, so it is one line of 31 characters, 31 * 20
  // = 620.
  EXPECT_THAT(ui.Draw().Items.at(0).Box, IsRect(0, 0, 620, 50));
  // Four characters take 80, which ends at the right edge when it starts at 1000 - 80 = 920.
  EXPECT_THAT(ui.Draw().Items.at(1).Box, IsRect(920, 50, 80, 50));
}

}  // namespace
}  // namespace Platform
