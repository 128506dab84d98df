/*
 * Keeps the friend lists and the user search in step with the server. OnStart subscribes and asks
 * for the lists; each answer rebuilds its rows from nothing, and the rows' buttons send requests
 * back. Typing sets a deadline that OnFrame watches, so a search goes out only after a pause. A
 * new friend list also repeats the current search quietly, so that the result rows match it.
 * Without a client _listening stays false, and neither OnFrame nor Search does anything.
 */
#include "screens/FriendsView.h"

#include <functional>
#include <span>

#include "online/Messages.h"
#include "platform/runtime/Text.h"
#include "screens/AvatarSet.h"
#include "screens/InviteLink.h"
#include "screens/Session.h"

namespace Mirabo::UI {

using Net::FriendAction;
using Net::FriendState;

namespace {

/// A missing list counts as empty.
template <typename T>
std::span<const T> Entries(const Platform::NullableList<T>& list) {
  // The span only views the list, so the message must outlive it.
  return list ? std::span<const T>(*list) : std::span<const T>();
}

}  // namespace

/// Builds one user's row at the end of a list, and then gives it its buttons.
class FriendsView::Row {
 public:
  Row(const Parts& parts, Node& list, const std::string& kind, const auto& user)
      : _node(list.Instantiate(parts.RowTemplate)), _username(user.Username.value_or("")) {
    _node.SetName(kind + ":" + _username);
    // Every button starts hidden, so a row shows only what is offered to it afterwards.
    for (const char* button : RowButtons) _node.Descendant(button)->SetActive(false);
    _node.Descendant("Face")->Get<Image>()->SetPicture(AvatarSet::Of(user.AvatarId));
    _node.Descendant("Dot")->Get<Platform::Graphic>()->SetTint(user.Online ? parts.Online : parts.Offline);
    // Only the label gets the single-line form; the messages carry the name as it came.
    _node.Descendant("Name")->Get<Label>()->SetText(Platform::SingleLine(_username));
  }

  /// The buttons that move a friendship on from where it stands.
  void OfferFor(FriendState state) {
    // A state not named here, such as an existing friendship, gets no button.
    if (state == FriendState::Stranger) Offer("Add", FriendAction::Request);
    if (state == FriendState::RequestSent) Offer("Cancel", FriendAction::Cancel);
    if (state == FriendState::RequestReceived) {
      Offer("Confirm", FriendAction::Accept);
      Offer("Delete", FriendAction::Decline);
    }
  }

  void OfferGame(GameInvites& play, bool invited) {
    if (invited) {
      // The name is copied because the Row is a temporary that is gone before any click. The
      // invites are held by reference and must outlive the button.
      On("Uninvite", [&play, username = _username] { play.CancelInvite(username); });
    } else {
      On("Play", [&play, username = _username] { play.Invite(username); });
    }
  }

 private:
  void Offer(const std::string& button, FriendAction action) {
    On(button, [message = Net::FriendActionBroadcast{action, _username}] { SendToServer(message); });
  }

  void On(const std::string& name, std::function<void()> action) {
    Node& button = *_node.Descendant(name);
    button.SetActive(true);
    // Renaming makes the button unique to its user, as "Add:" and the name. The plain name no
    // longer finds it, so each button can be offered only once in a row.
    button.SetName(name + ":" + _username);
    button.GetOrAdd<Button>().AddAction(std::move(action));
  }

  Node& _node;
  std::string _username;
};

void FriendsView::OnStart() {
  auto* const client = OnlineClient();
  if (!client) return;

  OnlineDot = _parts.Online;
  _listening = true;
  // The subscriptions come before the request at the end, so that its answer finds a listener.
  Keep(client->Subscribe<Net::FriendListBroadcast>([this](const auto& lists) { OnFriendList(lists); }));
  Keep(client->Subscribe<Net::SearchResultsBroadcast>([this](const auto& answer) { OnResults(answer); }));
  Keep(_parts.Query->Changed.Subscribe([this](const std::string& text) { OnTyping(text); }));

  DropLists();
  DropResults();
  _parts.RequestsSection->SetActive(false);
  _parts.SentSection->SetActive(false);
  _parts.FriendsNote->SetText(Loading);
  client->Send(Net::FriendsRequestBroadcast{});
}

void FriendsView::OnFrame() {
  if (!_listening) return;
  // Each change of text moves the deadline on, so only the last of a quick run of keys leads to a
  // search. Unscaled time is used, so the wait does not depend on the game's time scale.
  if (_searchDue && Time().Unscaled() >= *_searchDue) {
    _searchDue.reset();
    Search();
  }
  if (!InviteLink::Pending.empty()) {
    // The exchange empties the pending link, so it is searched for once and not on every frame.
    _parts.Query->SetText(std::exchange(InviteLink::Pending, {}));
    Search();
  }
}

void FriendsView::OnTyping(std::string_view text) {
  if (Platform::IsBlank(text)) {
    _searchDue.reset();
    DropResults();
  } else {
    _searchDue = Time().Unscaled() + TypingSeconds;
  }
}

std::optional<std::string> FriendsView::WantedName() const {
  const std::string_view text = Platform::Trim(_parts.Query->Text());
  if (text.empty()) return std::nullopt;
  // A pasted invite link yields the username in it; any other text is taken as the name itself.
  const std::string linked = InviteLink::UsernameFrom(text);
  return linked.empty() ? std::string(text) : linked;
}

void FriendsView::Search() {
  // A search that typing had made due would only repeat this one, and clear its rows under the finger.
  _searchDue.reset();
  const auto name = WantedName();
  if (!name || !_listening) return;
  _parts.Results->DestroyChildren();
  Say(Searching);
  SendToServer(Net::SearchUsersBroadcast{name});
}

void FriendsView::Refresh() {
  const auto name = WantedName();
  if (!name) return;
  // The flag is for the next answer: it replaces the rows but leaves the status text alone. The
  // old rows stay until then, unlike in Search, which clears them at once.
  _quiet = true;
  SendToServer(Net::SearchUsersBroadcast{name});
}

void FriendsView::ClearSearch() {
  _parts.Query->SetText({});
  DropResults();
}

void FriendsView::OnResults(const Net::SearchResultsBroadcast& answer) {
  // Taken before the early return below, so that a dropped answer does not leave the flag set for
  // a later one.
  const bool quiet = std::exchange(_quiet, false);
  // An answer that was on its way when the player emptied the field would bring the rows back.
  if (!WantedName()) return;
  _parts.Results->DestroyChildren();
  if (!quiet) Say(answer.Message.value_or(""));
  for (const auto& user : Entries(answer.Results)) Row(_parts, *_parts.Results, "Result", user).OfferFor(user.State);
}

void FriendsView::OnFriendList(const Net::FriendListBroadcast& lists) {
  const auto friends = Entries(lists.Friends);
  const auto requests = Entries(lists.Requests);
  const auto sent = Entries(lists.Sent);

  DropLists();
  // Friends can be shown in several lists, and each list gets a full set of rows.
  for (Node* list : _parts.Friends) {
    for (const auto& user : friends) Row(_parts, *list, "Friend", user).OfferGame(*_parts.Play, user.Invited);
  }
  for (const auto& user : requests) {
    Row(_parts, *_parts.Requests, "Request", user).OfferFor(FriendState::RequestReceived);
  }
  for (const auto& user : sent) Row(_parts, *_parts.Sent, "Sent", user).OfferFor(FriendState::RequestSent);

  _parts.RequestsSection->SetActive(!requests.empty());
  _parts.SentSection->SetActive(!sent.empty());
  if (_parts.ProfileFriendsSection) _parts.ProfileFriendsSection->SetActive(!friends.empty());
  _parts.FriendsNote->SetText(friends.empty() ? "No friends yet. Find someone below." : "");
  _parts.FriendsNote->GetNode().SetActive(friends.empty());

  // The refresh that follows is quiet, so its answer does not wipe this message.
  Say(lists.Message.value_or(""));
  // The result rows still show how things stood before.
  Refresh();
}

void FriendsView::DropLists() {
  for (Node* list : _parts.Friends) list->DestroyChildren();
  _parts.Requests->DestroyChildren();
  _parts.Sent->DestroyChildren();
}

void FriendsView::DropResults() {
  _parts.Results->DestroyChildren();
  Say({});
}

void FriendsView::Say(std::string_view text) {
  _parts.Status->SetText(text);
  // An empty text hides the whole section, which is how DropResults clears the status.
  _parts.StatusSection->SetActive(!text.empty());
}

}  // namespace Mirabo::UI
