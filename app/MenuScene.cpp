/*
 * Builds the menu scene under one canvas. The view components are made first, because the buttons'
 * callbacks refer to them; then come the pages, panels, notice, invitation and tab bar, whose
 * builders enter pointers in the `Parts` of each view. Only when everything is built does each
 * view get its parts through `Wire`. The order of building also matters for what lies over what
 * and for lookups by name.
 */
#include "app/MenuScene.h"

#include <algorithm>

#include "app/MenuPages.h"
#include "online/ClientSession.h"
#include "screens/MenuTabs.h"

namespace Mirabo::App {
namespace {

using Platform::Group;
using UI::GameInvites;
using UI::MenuTabs;

// Used for the header itself and for the top inset of the middle, so that the pages begin where
// the header ends. `TabBarHeight` does the same at the bottom.
constexpr float HeaderHeight = 170;
constexpr float TabBarHeight = 256;

/// Scales its node down while the parent is too low for it.
class ShrinkToFit final : public Platform::Component {
  void OnFrame() override {
    const float room = GetNode().Parent()->Get<Box>()->Size().Y;
    const float needed = GetNode().Get<Box>()->Size().Y;
    // With a room of 600 and a need of 800 the scale is 0.75; with a room of 1000 the ratio of
    // 1.25 is held to 1, so the node never grows. A height of zero, as before any layout, is
    // skipped to avoid dividing by it.
    if (needed > 0) GetNode().SetScale(Vec2{1, 1} * std::clamp(room / needed, 0.0f, 1.0f));
  }
};

Image& BuildHeader(Node& canvas) {
  Image& header = Backdrop(canvas, "Header", Theme::Bar, Placement::Top(HeaderHeight));
  Node& brand = Row(header.GetNode(), "Brand", Theme::Gap, Insets::Sides(Theme::Margin, 0));
  Picture(brand, "Logo", "Art/logo", {104, 104});
  Widen(Text(brand, "Wordmark", "Mirabo", Theme::Title));
  return header;
}

void BuildGamesPage(Node& page, MenuTabs& tabs, GameInvites& invites, GameInvites::Parts& parts) {
  Node& column = Column(page, "Content", Theme::Gap, Insets::All(Theme::Margin));

  // The welcome gives way to a notice or an invitation, so that the buttons stay in view.
  Node& welcome = Column(Heighten(Panel(column, "WelcomeRoom")), "Welcome", Theme::Gap, {.Bottom = Theme::Margin});
  // The width of 984 is the canvas's 1080 less a margin of 48 on each side. The height follows the
  // content, which gives `ShrinkToFit` a true need to compare with the room of the panel around
  // it.
  Place(welcome, Placement::Centred({984, 0}).FittingHeight()).Add<ShrinkToFit>();
  Picture(welcome, "Duel", "Art/duel", {984, 492});
  Text(welcome, "Greeting", "Ready to roll?", Theme::Centred(Theme::Display));
  // Chosen once, while the page is built; going online later changes this text only if the scene
  // is built again.
  Text(welcome, "Tagline",
       Net::ClientSession::Offline() ? "You are offline. To play a friend,\ngo online from your profile."
                                     : "Race your fifteen checkers home\nand bear them off first.",
       Theme::Centred(Theme::Note));

  TextButton(
      column, "PlayBot", "Play the computer", [&] { invites.PlayAlone(); }, Theme::Primary, "Icons/robot");
  parts.PlayFriend = &TextButton(
      column, "PlayFriend", "Play a friend", [&] { tabs.ShowFriends(); }, Theme::Secondary, "Icons/friends");
}

// The row folds to nothing and stays active, so its label can always be read.
void BuildNotice(Node& column, GameInvites::Parts& parts) {
  Node& row = Panel(column, "NoticeRow");
  // Left empty here: it is the handle by which the row's height can be set, since the notice
  // inside is placed by insets.
  row.Add<SizeHint>();
  // The row stays active even when folded, so it must not take presses meant for something else.
  row.Add<Group>().BlocksPointer = false;
  Node& notice = Place(Row(row, "Notice", Theme::Gap, Insets::Sides(40, 0)),
                       Placement::Fill(Insets::Sides(Theme::Margin, Theme::Gap)));
  notice.Add<Image>(Theme::Raised, Platform::DrawShape{.Radius = Theme::ControlRadius});
  Picture(notice, "Icon", "Icons/note", {Theme::IconSize, Theme::IconSize}, Theme::Amber);
  parts.Status = &Widen(Text(notice, "GameStatus", ""));
  parts.StatusRow = &row;
}

void BuildInvitePrompt(Node& column, GameInvites& invites, GameInvites::Parts& parts) {
  // The outer column only adds space around the card. Hiding it takes card and space away
  // together, and the pages get the height back.
  parts.Prompt = &Hide(Column(column, "InvitePrompt", 0, Insets::Sides(Theme::Margin, Theme::Gap)));
  Node& card = Card(*parts.Prompt, "Card");
  // Pinned, because the card is a column and would otherwise lay the edge out as one more line. It
  // takes no hits, so it does not get in the way of the answers.
  Pin(Panel(card, "Edge"), {}).Add<Image>(Theme::Amber, Platform::DrawShape{Theme::CardRadius, 5}).SetTakesHits(false);

  Node& line = Row(card, "Line");
  Picture(line, "Icon", "Icons/games", {84, 84}, Theme::Amber);
  parts.PromptText = &Widen(Text(line, "InviteText", "", Theme::Strong));

  Node& answers = Row(card, "Answers");
  Widen(TextButton(
      answers, "Decline", "Decline", [&] { invites.Decline(); }, Theme::Secondary));
  Widen(TextButton(answers, "Accept", "Accept", [&] { invites.Accept(); }));
}

struct Tab {
  Button& Press;
  MenuTabs::Page Page;
};

// Makes one button of the bar and describes the page that it opens. The page must exist already,
// as it is given a `Group` here.
Tab BuildTab(Node& bar, Node& page, const std::string& caption, std::string icon, Action open) {
  // `Widen` has to come after `Fix`, which would overwrite the flexible width with a fixed 0.
  // Three tabs without a gap share 1080 - 96 = 984 units, 328 each.
  Node& tab = Widen(Fix(Panel(bar, caption + "Tab"), {0, TabBarHeight}));
  // Invisible, but it lets the whole tab be pressed and not just the tile, which takes no hits.
  tab.Add<Image>(Platform::Transparent);
  Image& tile = Shape(tab, "Tile", Theme::Raised, 34, Placement::Centred({116, 116}, {0, 26}));
  Image& glyph = Picture(tile.GetNode(), "Icon", std::move(icon), {64, 64});
  Place(Text(tab, "Caption", caption, Theme::Centred(Theme::Small)), Placement::Bottom(44, {.Bottom = 22}));
  return {tab.Add<Button>(std::move(open)),
          {.Content = &page.Add<Group>(),
           .Tab = &tile,
           .Icon = &glyph,
           .Header = Theme::Bar,
           .Bar = Theme::Bar,
           .Body = Theme::Ink,
           .Idle = Theme::Raised,
           .IdleInk = Theme::Paper}};
}

}  // namespace

void BuildMenuScene(Node& root) {
  Node& canvas = root.AddChild("Canvas");
  canvas.Add<Platform::Canvas>();
  auto& tabs = canvas.Add<MenuTabs>();
  auto& invites = canvas.Add<GameInvites>();
  auto& friends = canvas.Add<UI::FriendsView>();
  auto& profile = canvas.Add<UI::ProfileView>();
  GameInvites::Parts inviteParts;
  // The friends view starts games through the invitations, so it is given that component from the
  // outset.
  UI::FriendsView::Parts friendParts{.Play = &invites};
  UI::ProfileView::Parts profileParts;

  Image& body = Backdrop(canvas, "Body", Theme::Ink);
  Image& header = BuildHeader(canvas);
  // The pages take whatever height the notice and the invitation leave in this column, so they get
  // lower when either appears.
  Node& middle = Place(Column(canvas, "Middle", 0), Placement::Fill({.Top = HeaderHeight, .Bottom = TabBarHeight}));
  Node& pages = Heighten(Panel(middle, "Pages"));

  // The Friends page comes first, so that looking for a friend's row by name finds the one there.
  Node& friendsPage = Panel(pages, "FriendsPage");
  BuildFriendsPage(friendsPage, friends, friendParts);
  Node& gamesPage = Panel(pages, "GamesPage");
  BuildGamesPage(gamesPage, tabs, invites, inviteParts);
  Node& profilePage = Panel(pages, "ProfilePage");
  Node& profileColumn = ScrollingColumn(profilePage, "ProfileScroll");
  BuildProfileCard(profileColumn, profile, profileParts);
  BuildFriendsDigest(profileColumn, friendParts);

  // Added after the pages so as to lie over them, and inside `pages` so that the header, the tab
  // bar and the invitation stay in reach.
  BuildEditPanel(pages, profile, profileParts);
  BuildLoginPanel(pages, profile, profileParts);

  // Below the pages and their panels: both are seen and can be pressed whatever is open, and they cover nothing.
  BuildNotice(middle, inviteParts);
  BuildInvitePrompt(middle, invites, inviteParts);

  Image& bar = Backdrop(canvas, "TabBar", Theme::Bar, Placement::Bottom(TabBarHeight));
  Node& row = Row(bar.GetNode(), "Tabs", 0, Insets::Sides(Theme::Margin, 0));
  // The order of these three calls is the order of the tabs from left to right, and it differs
  // from the order in which the pages were built.
  const Tab profileTab = BuildTab(row, profilePage, "Profile", "Icons/profile", [&] { tabs.ShowProfile(); });
  const Tab gamesTab = BuildTab(row, gamesPage, "Games", "Icons/games", [&] { tabs.ShowGames(); });
  const Tab friendsTab = BuildTab(row, friendsPage, "Friends", "Icons/friends", [&] { tabs.ShowFriends(); });

  // Reads the two overlays from `profileParts`, so it must come after both panels are built and
  // before those parts are moved from below.
  tabs.Wire({.Pages = {profileTab.Page, gamesTab.Page, friendsTab.Page},
             .Selected = Theme::Mint,
             .SelectedInk = Theme::Ink,
             .FriendsTab = &friendsTab.Press,
             .Header = &header,
             .Bar = &bar,
             .Body = &body,
             .Overlays = {profileParts.EditPanel, profileParts.LoginPanel}});
  invites.Wire(inviteParts);
  friends.Wire(std::move(friendParts));
  profile.Wire(std::move(profileParts));
}

}  // namespace Mirabo::App
