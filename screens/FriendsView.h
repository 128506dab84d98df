#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/GameInvites.h"

namespace Mirabo::Net {
struct FriendListBroadcast;
struct SearchResultsBroadcast;
}  // namespace Mirabo::Net

namespace Mirabo::UI {

/// Friends, requests and the user search. The server answers every action with whole lists, from which the rows are
/// built anew. A row is named "Friend:ann" or the like, and a button that it shows "Play:ann". Offline it does nothing.
class FriendsView final : public Component {
 public:
  struct Parts {
    /// Every list here holds its rows and nothing else. Each of these shows all the friends.
    std::vector<Node*> Friends;
    Label* FriendsNote = nullptr;
    /// Optional: shown while there are friends.
    Node* ProfileFriendsSection = nullptr;
    /// A section shows while its list, or its label, is not empty.
    Node* Requests = nullptr;
    Node* RequestsSection = nullptr;
    Node* Sent = nullptr;
    Node* SentSection = nullptr;
    TextField* Query = nullptr;
    Label* Status = nullptr;
    Node* StatusSection = nullptr;
    Node* Results = nullptr;
    GameInvites* Play = nullptr;
    /// Builds a row with the children "Face" (an image), "Dot" (a graphic), "Name" (a label) and all of RowButtons.
    Template RowTemplate;
    Colour Online{0.24f, 0.86f, 0.52f, 1};
    Colour Offline{0.35f, 0.39f, 0.5f, 1};
  };

  static constexpr const char* Loading = "Loading...";
  static constexpr const char* Searching = "Searching...";
  static constexpr std::array RowButtons{"Play", "Uninvite", "Add", "Confirm", "Delete", "Cancel"};
  /// The pause in typing after which the search goes out.
  static constexpr double TypingSeconds = 0.35;

  /// The colour by which a row says that its user is online.
  static inline Colour OnlineDot{0.24f, 0.86f, 0.52f, 1};

  void Wire(Parts parts) { _parts = std::move(parts); }

  void Search();
  void ClearSearch();

 private:
  class Row;

  void OnStart() override;
  void OnFrame() override;

  void OnTyping(std::string_view text);
  void OnResults(const Net::SearchResultsBroadcast& answer);
  void OnFriendList(const Net::FriendListBroadcast& lists);
  void Refresh();
  std::optional<std::string> WantedName() const;
  void DropLists();
  void DropResults();
  void Say(std::string_view text);

  Parts _parts;
  bool _listening = false;
  std::optional<double> _searchDue;
  /// The next results answer a search that the player did not ask for, and must leave the message alone.
  bool _quiet = false;
};

}  // namespace Mirabo::UI
