/*
 * Builds the three profile pieces of the menu: the card on the profile page and the two panels,
 * edit and login, that open over the pages. The builders share one `Parts`, which they fill with
 * pointers to the nodes and components that the view needs later, so it is complete only when all
 * three have run. Presses and submitted fields go straight to methods of the view. Their callbacks
 * hold it by reference, so the view must live as long as the nodes do.
 */
#include <fmt/core.h>

#include "app/MenuPages.h"
#include "screens/AvatarSet.h"

namespace Mirabo::App {
namespace {

using Platform::DrawShape;
using UI::ProfileView;

constexpr float ThumbSize = 340;
constexpr int AvatarsAcross = 4;

/// The page writes its notes in ink and its refusals in red, and no one colour shows both well. This keeps the banner
/// light under the one and dark under the other, and its badge in the colour of the text.
class BannerContrast final : public Platform::Component {
 public:
  // Holds references and copies nothing, so the banner, badge and message must live as long as
  // this component.
  BannerContrast(Image& banner, Image& badge, const Label& message)
      : _banner(banner), _badge(badge), _message(message) {}

 private:
  // Sets the colours as soon as the component is enabled, so a banner that has just been shown
  // does not wait for the next frame.
  void OnEnabled() override { OnFrame(); }
  void OnFrame() override {
    // Only an exact match with `Working` gives the light banner; a message in any other tint is
    // treated as a refusal and gets the dark one.
    _banner.SetTint(_message.Tint() == ProfileView::Working ? Theme::Paper : Theme::Ink);
    _badge.SetTint(_message.Tint());
  }

  Image& _banner;
  Image& _badge;
  const Label& _message;
};

struct Banner {
  Image& Fill;
  Image& Badge;
  Label& Message;
};

// Starts hidden, with an empty message. The braces of the return evaluate from left to right,
// which puts the badge before the label in the row; arguments of an ordinary call would have no
// fixed order.
Banner BuildBanner(Node& card, std::string name, std::string messageName) {
  Node& row = Hide(Row(card, std::move(name), 24, Insets::Sides(32, 28)));
  constexpr LabelStyle Style{{38, Platform::FontWeight::Medium}, ProfileView::Refusal};
  return {row.Add<Image>(Theme::Ink, DrawShape{.Radius = Theme::ControlRadius}),
          Picture(row, "Badge", "Icons/refusal", {Theme::IconSize, Theme::IconSize}, Style.Tint),
          Widen(Text(row, std::move(messageName), "", Style))};
}

/// Covers the pages with a card that has a title and a way out. Gives the card.
Node& BuildSheet(Node& sheet, const std::string& name, std::string title) {
  Node& card = Card(ScrollingColumn(sheet, name + "Scroll"), "Card");
  Node& top = Row(card, "Top");
  Widen(Text(top, "Title", std::move(title), Theme::Title));
  // Closing only deactivates the sheet, so its nodes remain and the pointers kept in `parts` still
  // hold.
  IconButton(top, "Close" + name, "Icons/close", [&] { sheet.SetActive(false); });
  return card;
}

/// A disc with an avatar inside it, which leaves a ring showing. Gives the avatar.
Image& RingedAvatar(Node& parent, std::string name, float size, Colour ring, std::string picture = {}) {
  Node& disc = Fix(Panel(parent, std::move(name)), {size, size});
  disc.Add<Image>(ring, DrawShape{.Radius = Theme::Round});
  // The 19 units are shared by both sides: a disc of 340 holds a portrait of 321, with a ring of
  // 9.5 around it.
  return Picture(disc, "Portrait", std::move(picture), {size - 19, size - 19});
}

void BuildThumb(Node& card, ProfileView& view, ProfileView::Parts& parts) {
  parts.EditThumb = &RingedAvatar(card, "ThumbRing", ThumbSize, Theme::Mint);
  // The ring is found as the portrait's parent, which relies on how `RingedAvatar` nests the two.
  Node& ring = *parts.EditThumb->GetNode().Parent();
  ring.Add<Button>([&] { view.ToggleAvatars(); });
  // Neither the badge nor its icon takes hits, so they do not keep a press from the button on the
  // ring.
  Node& badge = Shape(ring, "Badge", Theme::Mint, Theme::Round, Placement::At({1, 0}, {}, {100, 100})).GetNode();
  Picture(badge, "Icon", "Icons/edit", {52, 52}, Theme::Ink);
}

void BuildAvatarGrid(Node& card, ProfileView& view, ProfileView::Parts& parts) {
  parts.AvatarGrid = &Hide(Column(card, "AvatarGrid", 36, Insets::All(12)));
  Node* row = nullptr;
  for (int id = 0; id < UI::AvatarSet::Count; ++id) {
    // A new row starts at ids 0, 4, 8 and so on. Id 0 starts one too, so `row` is set before its
    // first use.
    if (id % AvatarsAcross == 0) row = &Row(*parts.AvatarGrid, "AvatarRow", 36);
    const Image& portrait = RingedAvatar(*row, fmt::format("Avatar{}", id + 1), 189, {}, UI::AvatarSet::Of(id));
    Node& ring = *portrait.GetNode().Parent();
    // The id is captured by value because the loop changes it; the view is captured by reference.
    ring.Add<Button>([&view, id] { view.PickAvatar(id); });
    // Entered in the order of the ids, so that the index in `AvatarButtons` is the avatar's id,
    // while node names count from 1: index 0 is "Avatar1". What is kept is the ring's image and
    // not the portrait.
    parts.AvatarButtons.push_back(ring.Get<Image>());
  }
  parts.Choose = &Hide(TextButton(
                           card, "Choose", "Choose", [&] { view.ChooseAvatar(); }, Theme::Secondary, "Icons/check"))
                      .GetNode();
}

}  // namespace

void BuildProfileCard(Node& column, ProfileView& view, ProfileView::Parts& parts) {
  Node& card = Card(column, "ProfileCard");
  parts.Avatar = &RingedAvatar(card, "AvatarRing", 380, Theme::Amber);
  parts.Username = &Text(card, "Username", "", Theme::OneLine(Theme::Centred(Theme::Title)));

  // The equal spacers at both ends keep the trophy and the record together in the middle, however
  // long the record is.
  Node& record = Row(card, "RecordRow", 20, {.Bottom = 20});
  Spacer(record);
  Picture(record, "Trophy", "Art/trophy", {72, 72});
  parts.Record = &Text(record, "Record", "", Theme::OneLine(Theme::Body));
  Spacer(record);

  Node& buttons = Row(card, "Buttons");
  parts.Edit = &Widen(TextButton(buttons, "EditProfile", "Edit profile", [&] { view.EditProfile(); }));
  parts.LogIn = &Widen(TextButton(
      buttons, "OpenLogin", "Log in", [&] { view.OpenLogin(); }, Theme::Secondary));
  parts.LogOut = &Widen(TextButton(
      buttons, "LogOut", "Log out", [&] { view.LogOut(); }, Theme::Danger));
  // Stands below the row of buttons and starts hidden. The node is kept and not the button, as
  // showing it is a matter of the node.
  parts.GoOnline = &Hide(TextButton(card, "GoOnline", "Go online", [&] { view.GoOnline(); })).GetNode();
}

void BuildEditPanel(Node& over, ProfileView& view, ProfileView::Parts& parts) {
  parts.EditPanel = &Hide(Backdrop(over, "EditPanel", Theme::Ink)).GetNode();
  Node& card = BuildSheet(*parts.EditPanel, "Edit", "Edit profile");
  parts.EditText = &Text(card, "EditText", "", Theme::Note);
  BuildThumb(card, view, parts);
  BuildAvatarGrid(card, view, parts);

  parts.EditName = &Field(card, "EditName", {.Placeholder = "Your name"});
  // Submitting the name does the same as pressing Save. The field keeps the subscription, so the
  // two last equally long.
  parts.EditName->Keep(parts.EditName->Submitted.Subscribe([&](const std::string&) { view.SaveProfile(); }));

  const auto [fill, badge, message] = BuildBanner(card, "EditBanner", "EditMessage");
  // Sits on the banner's own node, which `BuildBanner` left hidden. The login banner gets no such
  // component.
  fill.GetNode().Add<BannerContrast>(fill, badge, message);
  parts.EditBanner = &fill.GetNode();
  parts.EditMessage = &message;
  parts.EditBadge = &badge;
  parts.NoteBadge = "Icons/note";
  // The same picture that `BuildBanner` gives the badge at first, so change both together.
  parts.RefusalBadge = "Icons/refusal";

  TextButton(card, "Save", "Save", [&] { view.SaveProfile(); });
  parts.GoLogin = &TextButton(
                       card, "GoLogin", "I have an account", [&] { view.GoLogin(); }, Theme::Plain)
                       .GetNode();
}

void BuildLoginPanel(Node& over, ProfileView& view, ProfileView::Parts& parts) {
  parts.LoginPanel = &Hide(Backdrop(over, "LoginPanel", Theme::Ink)).GetNode();
  Node& card = BuildSheet(*parts.LoginPanel, "Login", "Log in");
  parts.LoginText = &Text(card, "LoginText", "", Theme::Note);
  parts.LoginThumb = &RingedAvatar(card, "LoginRing", ThumbSize, Theme::Amber);

  parts.LoginName = &Field(card, "LoginName", {.Placeholder = "Account name"});
  // Submitting the account name does the same as pressing the login button below.
  parts.LoginName->Keep(parts.LoginName->Submitted.Subscribe([&](const std::string&) { view.LogIn(); }));

  const Banner banner = BuildBanner(card, "LoginBanner", "LoginMessage");
  parts.LoginBanner = &banner.Fill.GetNode();
  parts.LoginMessage = &banner.Message;

  TextButton(card, "LogIn", "Log in", [&] { view.LogIn(); });
  TextButton(
      card, "GoSignUp", "Sign up instead", [&] { view.GoSignUp(); }, Theme::Plain);
}

}  // namespace Mirabo::App
