/*
 * Drives a text field with taps, keys, typed and composed text, and checks its text, its caret box
 * and the events it raises. The fixture writes the events of a field into one list, so a test can
 * compare their order as well. With 20 pixels a character and 50 a line, caret and selection boxes
 * follow from counting characters.
 */
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextField.h"
#include "tests/platform/ui/Stage.h"

namespace Platform {
namespace {

using testing::ElementsAre;

class TextFieldTest : public Stage {
 protected:
  /// Ten characters wide and two lines high, with its text area at the window's top left.
  TextField& Field(TextFieldStyle style = {}) {
    // Without padding the text begins at the window's left edge, so a caret after n characters is
    // centred on 20 * n.
    style.Padding = {};
    TextField& field = AtPixels(0, 0, 200, 100).Add<TextField>(style);
    // Detached, since the subscriptions are not kept here and would end with the statement.
    field.Changed.Subscribe([this](const std::string& text) { events.push_back("changed " + text); }).Detach();
    field.EditEnded.Subscribe([this](const std::string& text) { events.push_back("ended " + text); }).Detach();
    field.Submitted.Subscribe([this](const std::string& text) { events.push_back("sent " + text); }).Detach();
    field.FocusChanged.Subscribe([this](bool has) { events.push_back(has ? "focus" : "blur"); }).Detach();
    return field;
  }

  std::vector<std::string> events;
};

TEST_F(TextFieldTest, TakesTextFromATapToEnter) {
  TextField& field = Field({.Placeholder = "Name"});
  // Nothing has the focus yet, so this text must go nowhere.
  rig.Type("lost");
  EXPECT_THAT(rig.DrawnTexts(), ElementsAre("Name"));
  EXPECT_FALSE(ui.TextEntry());

  rig.Tap(field.GetNode());
  rig.Type("hi");
  // Two characters end at 40 and the caret is 4 wide, so it starts at 38. One line of 50 stands in
  // the middle of 100.
  EXPECT_THAT(ui.TextEntry().value(), IsRect(38, 25, 4, 50));
  rig.Press(Key::Enter);
  EXPECT_THAT(events, ElementsAre("focus", "changed hi", "blur", "ended hi", "sent hi"));
}

TEST_F(TextFieldTest, LosesTheFocusWithoutEndingTheEdit) {
  TextField& field = Field();
  Node& button = AtPixels(0, 500, 100, 100).Add<Image>().GetNode().Add<Button>().GetNode();
  // Deactivation has to stay last, because the loop does not switch the field on again before it
  // asks for the focus.
  const std::function<void()> ways[] = {[&] { rig.Tap(button); },
                                        [&] {
                                          rig.Tap({900, 900});
                                        },
                                        [&] { rig.Press(Key::Back); }, [&] { field.GetNode().SetActive(false); }};
  for (const auto& leave : ways) {
    events.clear();
    field.Focus();
    leave();
    EXPECT_THAT(events, ElementsAre("focus", "blur"));
    EXPECT_FALSE(ui.TextEntry());
  }
}

TEST_F(TextFieldTest, KeysEditWholeCharactersWordsAndSelections) {
  // The second value extends the selection, as when shift is held.
  constexpr KeyPress SelectLeft{Key::Left, true};
  const struct {
    std::string Before;
    std::vector<KeyPress> Keys;
    std::string After;  ///< With a bar typed at the end.
  } cases[] = {
      {"ae\u0301", {{Key::Backspace}}, "a|"},
      {"🇸🇪é", {{Key::Home}, {Key::Delete}, {Key::Right}, {Key::Right}}, "é|"},
      {"", {{Key::Backspace}, {Key::Delete}, {Key::Left}}, "|"},
      {"one two ", {{.Pressed = Key::Backspace, .ByWord = true}}, "one |"},
      {"one two", {{Key::Home}, {.Pressed = Key::Right, .ByWord = true}}, "one| two"},
      {"abcd", {SelectLeft, SelectLeft}, "ab|"},
      {"abcd", {SelectLeft, SelectLeft, {Key::Left}}, "ab|cd"},
      {"abcd", {SelectLeft, {Key::Cut}, {Key::Home}, {Key::Paste}}, "d|abc"},
      {"ab", {{Key::SelectAll}, {Key::Copy}, {Key::End}, {Key::Copy}, {Key::Paste}}, "abab|"},
      {"first line ab", {{Key::Up}}, "fi|rst line ab"},
      {"first line ab", {{Key::Home}, {Key::Down}}, "first line |ab"},
  };
  // The wrapped cases break after "first line", which is just ten characters, so Up goes from the
  // end of "ab" to the place after "fi".
  TextField& field = Field({.Wraps = true});
  field.Focus();
  for (const auto& each : cases) {
    // The cases count on the caret being at the end of the new text. The bar typed after the keys
    // then shows where they left it, and replaces a selection if there is one.
    field.SetText(each.Before);
    for (const KeyPress key : each.Keys) rig.Send(key);
    rig.Type("|");
    EXPECT_EQ(field.Text(), each.After);
  }
}

TEST_F(TextFieldTest, APasteIsCleanedAndCutToTheLimit) {
  TextField& field = Field({.Limit = 5});
  field.Focus();
  rig.Clipboard().Write("a\nb\xFF😀c");
  rig.Press(Key::Paste);
  // The line break becomes a space and the bad byte a replacement character, which makes four
  // UTF-16 units. The emoji needs two more and would pass the limit of 5, so the text is cut
  // there, and the c behind it is dropped too.
  EXPECT_EQ(field.Text(), "a b\uFFFD");
}

TEST_F(TextFieldTest, DraggingSelects) {
  TextField& field = Field();
  field.SetText("abcdef");
  // The ends go to the nearest gap between characters: 25 to 20, after the a, and 72 to 80, after
  // the d. So bcd is selected.
  rig.Drag({25, 50}, {72, 50});
  EXPECT_THAT(rig.Drawn<DrawShape>().at(0).Box, IsRect(20, 25, 60, 50));
  rig.Type("-");
  EXPECT_EQ(field.Text(), "a-ef");
}

TEST_F(TextFieldTest, ComposedTextShowsButCountsOnlyOnceItIsTyped) {
  TextField& field = Field();
  field.SetText("ab");
  field.Focus();
  rig.Press(Key::Left);
  rig.Send(TextComposing{"にほ"});
  // While text is being composed, Enter neither sends the field nor takes the composed text into
  // it.
  rig.Press(Key::Enter);
  EXPECT_THAT(rig.DrawnTexts(), ElementsAre("aにほb"));
  EXPECT_EQ(field.Text(), "ab");
  // The typed text takes the place of the composed text, at the caret between a and b.
  rig.Type("日本");
  EXPECT_THAT(rig.DrawnTexts(), ElementsAre("a日本b"));
}

TEST_F(TextFieldTest, TheCaretStaysInViewOfALongText) {
  for (const bool wraps : {false, true}) {
    TextField& field = Field({.Wraps = wraps});
    field.Focus();
    rig.Type(std::string(45, 'x'));
    // Ten characters a line make five lines of 45, while the field shows two.
    EXPECT_EQ(field.PreferredHeight(), wraps ? 250 : 50);
    // Wrapped, the caret is on the lower visible line after its five characters, at 100.
    // Unwrapped, the text has scrolled until its end meets the right edge at 200.
    EXPECT_THAT(ui.TextEntry().value(), wraps ? IsRect(98, 50, 4, 50) : IsRect(198, 25, 4, 50));
    rig.Press(Key::Home);
    // Home leads to the start of the whole text, so the view has to scroll back to its first line.
    EXPECT_THAT(ui.TextEntry().value(), IsRect(-2, wraps ? 0 : 25, 4, 50));
  }
}

}  // namespace
}  // namespace Platform
