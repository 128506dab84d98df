#pragma once

#include "app/SceneKit.h"
#include "screens/FriendsView.h"
#include "screens/ProfileView.h"

// The larger pieces of the menu. Each builds under the node it is given and enters what it built in `parts`.
namespace Mirabo::App {

void BuildFriendsPage(Node& page, UI::FriendsView& view, UI::FriendsView::Parts& parts);
/// A further list of the friends, for another page.
void BuildFriendsDigest(Node& column, UI::FriendsView::Parts& parts);

void BuildProfileCard(Node& column, UI::ProfileView& view, UI::ProfileView::Parts& parts);
void BuildEditPanel(Node& over, UI::ProfileView& view, UI::ProfileView::Parts& parts);
void BuildLoginPanel(Node& over, UI::ProfileView& view, UI::ProfileView::Parts& parts);

}  // namespace Mirabo::App
