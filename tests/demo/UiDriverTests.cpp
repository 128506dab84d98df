/*
 * Checks the functions with which a script presses, types into and reads the interface by node
 * name. The fixture builds small node trees under a canvas, and the static UiDriver calls are
 * given no engine or node, only names. Buttons made by PressCounter note their own name when
 * pressed, so a test sees which handler really ran as well as what the call returned.
 */
#include "demo/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/TextField.h"
#include "screens/FriendsView.h"
#include "tests/support/UiRig.h"

namespace Mirabo::UI {
namespace {

using namespace Platform;

class UiDriverTest : public testing::Test {
 protected:
  UiDriverTest() { canvas.Add<Canvas>(); }

  Node& PressCounter(Node& parent, const std::string& name) {
    Node& node = parent.AddChild(name);
    // The name is captured by value because the parameter is gone by the time the button is
    // pressed.
    node.Add<Button>([this, name] { pressed.push_back(name); });
    return node;
  }

  Engine engine;
  Testing::UiRig rig{engine};
  Node& canvas = engine.SceneRoot().AddChild("Canvas");
  std::vector<std::string> pressed;
};

// A press fails if the button is disabled, the node is hidden, a group above it is not
// interactable, or the node has no button of its own. In the last case a button on the parent does
// not stand in for it.
TEST_F(UiDriverTest, PressesOnlyALiveHandlerOnTheNodeItself) {
  PressCounter(canvas, "Live");
  PressCounter(canvas, "Disabled").Get<Button>()->SetEnabled(false);
  PressCounter(canvas, "Hidden").SetActive(false);
  Node& locked = canvas.AddChild("Locked");
  locked.Add<Group>().Interactable = false;
  PressCounter(locked, "Inside");
  PressCounter(canvas, "Outer").AddChild("Plain");

  const struct {
    const char* Name;
    bool Answered;
  } cases[] = {
      {"Live", true}, {"Disabled", false}, {"Hidden", false}, {"Inside", false}, {"Plain", false}, {"Nowhere", false},
  };
  for (const auto& test : cases) EXPECT_EQ(UiDriver::Click(test.Name), test.Answered) << test.Name;
  EXPECT_EQ(pressed, std::vector<std::string>{"Live"}) << "the parent of a plain node hears nothing of its press";
}

TEST_F(UiDriverTest, TypesTheWholeTextAndEndsTheEditEachTime) {
  auto& field = canvas.AddChild("Box").Add<TextField>();
  canvas.AddChild("Note").Add<Label>("not a field");
  std::vector<std::string> changed;
  std::vector<std::string> ended;
  const auto onChange = field.Changed.Subscribe([&](const std::string& text) { changed.push_back(text); });
  const auto onEnd = field.EditEnded.Subscribe([&](const std::string& text) { ended.push_back(text); });

  field.SetText("old words");
  // Drops whatever setting the old words reported, so that only the typing is counted.
  changed.clear();
  EXPECT_TRUE(UiDriver::Type("Box", "ann"));
  // Typing the same words again changes nothing, so Changed stays at one entry, yet the edit ends
  // a second time.
  EXPECT_TRUE(UiDriver::Type("Box", "ann"));
  EXPECT_EQ(field.Text(), "ann");
  EXPECT_EQ(changed, std::vector<std::string>{"ann"}) << "the text changed once";
  EXPECT_EQ(ended, (std::vector<std::string>{"ann", "ann"}));

  EXPECT_FALSE(UiDriver::Type("Note", "x"));
  EXPECT_FALSE(UiDriver::Focus("Note"));
  EXPECT_FALSE(UiDriver::Type("Nowhere", "x"));
  EXPECT_EQ(UiDriver::Text("Note"), "not a field");
  // Text reads labels only; a field gives no value rather than an empty string.
  EXPECT_EQ(UiDriver::Text("Box"), std::nullopt);
}

TEST_F(UiDriverTest, ReadsTheActiveRowsInTheirOrderWithTheirPresence) {
  Node& list = canvas.AddChild("Friends");
  const auto row = [&](const std::string& name, std::optional<Colour> dot) -> Node& {
    Node& node = list.AddChild("Row");
    node.AddChild("Name").Add<Label>(name);
    // Without a colour the row gets no dot at all, which must read as offline.
    if (dot) node.AddChild("Dot").Add<Image>(*dot);
    return node;
  };
  const Colour online = FriendsView::OnlineDot;
  row("zoe", online);
  row("hidden", online).SetActive(false);
  list.AddChild("Header").Add<Label>("no name child");
  // Differs from the online colour by a thousandth in alpha alone, and that is already enough to
  // count as offline.
  row("amy", Colour{online.R, online.G, online.B, online.A - 1e-3f});
  row("bea", std::nullopt);
  // Only a direct child counts as the row's name.
  list.AddChild("Wrapped").AddChild("Inner").AddChild("Name").Add<Label>("deep");

  // The hidden row, the header without a Name child and the row with a deeper Name are left out;
  // the others keep the order in which they were added.
  EXPECT_EQ(UiDriver::Labels("Friends"), (std::vector<std::string>{"zoe", "amy", "bea"}));
  EXPECT_EQ(UiDriver::Presence("Friends"),
            (std::vector<std::string>{"zoe (online)", "amy (offline)", "bea (offline)"}));
  EXPECT_TRUE(UiDriver::Labels("Nowhere").empty());
}

// The holder itself must be active to be found, but its children count whether active or not: one
// shown and one hidden die make 2. With no holder the count is 0.
TEST_F(UiDriverTest, CountsEveryDieInTheHolderShownOrNot) {
  EXPECT_EQ(UiDriver::Dice(), 0);
  Node& dice = canvas.AddChild("Dice");
  dice.AddChild("Die0");
  dice.AddChild("Die1").SetActive(false);
  EXPECT_EQ(UiDriver::Dice(), 2);
  dice.SetActive(false);
  EXPECT_EQ(UiDriver::Dice(), 0) << "a hidden holder is not found";
}

}  // namespace
}  // namespace Mirabo::UI
