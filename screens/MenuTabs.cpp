/*
 * Switches between the menu's pages by setting their groups, recolouring the menu and turning the
 * tabs. Each tab has its own level and its own routine, so a quick change of page can reverse a
 * turn midway. The first page is drawn at once; later changes are animated.
 */
#include "screens/MenuTabs.h"

#include <cmath>

#include "online/ClientSession.h"
#include "screens/Easing.h"

namespace Mirabo::UI {

void MenuTabs::OnStart() {
  _parts.FriendsTab->SetEnabled(!Net::ClientSession::Offline());
  Show(GamesPage, false);
}

void MenuTabs::ShowFriends() {
  if (_parts.FriendsTab->Enabled()) Open(FriendsPage);
}

void MenuTabs::Open(std::size_t page) {
  for (Node* overlay : _parts.Overlays) overlay->SetActive(false);
  Show(page, true);
}

void MenuTabs::Show(std::size_t page, bool animated) {
  _page = page;
  const Page& shown = _parts.Pages[page];
  if (_parts.Body) _parts.Body->SetTint(shown.Body);
  if (_parts.Header) _parts.Header->SetTint(shown.Header);
  if (_parts.Bar) _parts.Bar->SetTint(shown.Bar);

  for (std::size_t tab = 0; tab < PageCount; ++tab) {
    const float target = tab == page ? 1 : 0;
    Platform::Group& content = *_parts.Pages[tab].Content;
    content.Opacity = target;
    content.Interactable = content.BlocksPointer = tab == page;

    // Two routines on one tab would fight over its level. The stopped one leaves its last level in
    // _turned, from which the new turn sets out.
    _turning[tab].Stop();
    if (animated) {
      _turning[tab] = StartRoutine(Turn(tab, target));
    } else {
      DrawTab(tab, target);
    }
  }
}

void MenuTabs::DrawTab(std::size_t tab, float level) {
  _turned[tab] = level;
  const Page& drawn = _parts.Pages[tab];
  const Page& shown = _parts.Pages[_page];
  drawn.Tab->GetNode().SetRotation(level * Diamond);
  // The icon is the tab's child, so the opposite angle cancels the tab's: 45 - 45 = 0.
  drawn.Icon->GetNode().SetRotation(level * -Diamond);
  // Idle colours come from the page shown, not the tab's own, so every tab needs redrawing on a
  // change.
  drawn.Tab->SetTint(Mix(shown.Idle, _parts.Selected, level));
  drawn.Icon->SetTint(Mix(shown.IdleInk, _parts.SelectedInk, level));
}

Routine MenuTabs::Turn(std::size_t tab, float target) {
  const float from = _turned[tab];
  for (double progress = 0; progress < 1; progress += Time().UnscaledDelta() / TurnSeconds) {
    DrawTab(tab, std::lerp(from, target, SmoothStep(static_cast<float>(progress))));
    co_await Platform::NextFrame();
  }
  DrawTab(tab, target);
}

}  // namespace Mirabo::UI
