/*
 * Builds the friends page with its search, and a shorter friends list for another column. The
 * lists start as empty columns, and the view gets one row template to fill them with. Sections for
 * requests, sent requests and the short list start hidden, and their nodes go into Parts so that
 * the view can show them.
 */
#include "app/MenuPages.h"

namespace Mirabo::App {
namespace {

using UI::FriendsView;

constexpr float RowGap = 16;
constexpr float RowPadding = 22;
constexpr float FaceSize = 120;
constexpr float LeastButtonWidth = 200;

void RowButton(Node& row, std::string name, std::string caption, Theme::ButtonLook look) {
  Node& button = TextButton(row, std::move(name), std::move(caption), nullptr, look).GetNode();
  // The hint comes from TextButton and is changed in place, so this relies on its being there.
  button.Get<SizeHint>()->Height = {Theme::TouchTarget};
  Place(button, Placement::Centred({LeastButtonWidth, Theme::TouchTarget}));
}

// One row holds the buttons for every case, without actions, and whoever fills the row has to
// choose and connect them. Only the row itself is returned, so its parts are reached through their
// names or order; a change to either affects the view.
Node& BuildRow(Node& list) {
  Node& row = Row(list, "Row", 20, Insets::All(RowPadding));
  row.Add<Image>(Theme::Surface, Platform::DrawShape{.Radius = Theme::CardRadius});
  Picture(row, "Face", "", {FaceSize, FaceSize});

  const auto onFace = [](float size) {
    // The face spans 22 to 142, with its middle at 82. The dot's middle is at 22 + 120 - 16 = 126
    // and 44 lower, about on the edge of a circle of radius 60. The rim of 48 leaves 7.5 around
    // the dot of 33, in the row's own colour, as if cut out of the face.
    return Placement{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {RowPadding + FaceSize - 16, -44}, {size, size}};
  };
  Pin(Shape(row, "DotRim", Theme::Surface, Theme::Round), onFace(48));
  Pin(Shape(row, "Dot", Theme::Muted, Theme::Round), onFace(33));

  Widen(Text(row, "Name", "", Theme::OneLine(Theme::Strong)));
  RowButton(row, "Play", "Play", Theme::Primary);
  RowButton(row, "Uninvite", "Cancel Invite", Theme::Secondary);
  RowButton(row, "Add", "Add", Theme::Primary);
  RowButton(row, "Confirm", "Confirm", Theme::Primary);
  RowButton(row, "Delete", "Delete", Theme::Danger);
  RowButton(row, "Cancel", "Cancel", Theme::Secondary);
  return row;
}

Node& Section(Node& column, std::string name, std::string heading) {
  Node& section = Column(column, std::move(name), 20, {.Bottom = 20});
  Text(section, "Heading", std::move(heading), Theme::Heading);
  return section;
}

void BuildSearch(Node& column, FriendsView& view, FriendsView::Parts& parts) {
  Node& section = Section(column, "SearchSection", "Find a Player");
  constexpr float Side = Theme::TouchTarget;
  TextField& query =
      Field(section, "SearchQuery", {.Placeholder = "Name or link", .Padding = {Side - 8, 24, Side, 24}});
  query.Keep(query.EditEnded.Subscribe([&](const std::string&) { view.Search(); }));
  Place(Picture(query.GetNode(), "Icon", "Icons/search", {}, Theme::Muted),
        Placement::At({0, 0.5f}, {36, 0}, {52, 52}));

  Button& clear = IconButton(
      query.GetNode(), "ClearSearch", "Icons/close", [&] { view.ClearSearch(); }, Theme::Plain);
  Hide(Place(clear, Placement::At({1, 0.5f}, {-8, 0}, {Side, Side})));
  // The button starts hidden to match the empty field, then follows each change of the text.
  query.Keep(query.Changed.Subscribe([&](const std::string& text) { clear.GetNode().SetActive(!text.empty()); }));

  parts.Query = &query;
  parts.StatusSection = &Hide(Column(section, "MessageSection", 0));
  parts.Status = &Text(*parts.StatusSection, "FriendMessage", "", Theme::Note);
  parts.Results = &Column(section, "Results", RowGap);
}

}  // namespace

void BuildFriendsPage(Node& page, FriendsView& view, FriendsView::Parts& parts) {
  Node& column = ScrollingColumn(page, "FriendsScroll");
  parts.RowTemplate = BuildRow;

  parts.RequestsSection = &Hide(Section(column, "RequestsSection", "Friend Requests"));
  parts.Requests = &Column(*parts.RequestsSection, "Requests", RowGap);

  Node& friends = Section(column, "FriendsSection", "Friends");
  parts.FriendsNote = &Text(friends, "FriendsNote", "", Theme::Note);
  // Friends takes several columns: BuildFriendsDigest adds its own to the same vector, in the
  // order of the calls.
  parts.Friends.push_back(&Column(friends, "Friends", RowGap));

  BuildSearch(column, view, parts);

  parts.SentSection = &Hide(Section(column, "SentSection", "Requests Sent"));
  parts.Sent = &Column(*parts.SentSection, "Sent", RowGap);
}

void BuildFriendsDigest(Node& column, FriendsView::Parts& parts) {
  parts.ProfileFriendsSection = &Hide(Section(column, "ProfileFriendsSection", "Friends"));
  parts.Friends.push_back(&Column(*parts.ProfileFriendsSection, "ProfileFriends", RowGap));
}

}  // namespace Mirabo::App
