#pragma once

#include <array>
#include <vector>

#include "screens/Widgets.h"

namespace Mirabo::UI {

/// The menu's tab bar. Pages are hidden through their groups and stay active, so all of them keep listening.
class MenuTabs final : public Component {
 public:
  static constexpr std::size_t PageCount = 3;

  struct Page {
    Platform::Group* Content = nullptr;
    /// Turns to a diamond when selected, while its icon, a child of it, stays upright.
    Image* Tab = nullptr;
    Image* Icon = nullptr;
    /// The colours of the menu while this page shows. `Idle` and `IdleInk` are for the other pages' tabs and icons.
    Colour Header;
    Colour Bar;
    Colour Body;
    Colour Idle;
    Colour IdleInk;
  };

  struct Parts {
    /// Profile, Games, Friends.
    std::array<Page, PageCount> Pages;
    Colour Selected;
    Colour SelectedInk;
    /// Disabled offline.
    Button* FriendsTab = nullptr;
    /// Each is optional.
    Image* Header = nullptr;
    Image* Bar = nullptr;
    Image* Body = nullptr;
    /// Hidden whenever a tab is opened.
    std::vector<Node*> Overlays;
  };

  static constexpr double TurnSeconds = 0.25;
  static constexpr float Diamond = 45;

  void Wire(Parts parts) { _parts = std::move(parts); }

  void ShowProfile() { Open(ProfilePage); }
  void ShowGames() { Open(GamesPage); }
  void ShowFriends();

 private:
  enum : std::size_t { ProfilePage, GamesPage, FriendsPage };

  void OnStart() override;

  void Open(std::size_t page);
  void Show(std::size_t page, bool animated);
  void DrawTab(std::size_t tab, float level);
  Routine Turn(std::size_t tab, float target);

  Parts _parts;
  std::size_t _page = GamesPage;
  /// From 0, idle, to 1, selected.
  std::array<float, PageCount> _turned{};
  std::array<RoutineHandle, PageCount> _turning;
};

}  // namespace Mirabo::UI
