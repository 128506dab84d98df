#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "online/Messages.h"
#include "platform/net/Broadcast.h"
#include "platform/runtime/Text.h"

// One filled instance of every message of the catalogue, pinned to the bytes worked out by hand from the field
// encoding of the protocol (docs/protocol.md, "Messages"). The field lists write and read a message alike, and client
// and server share them, so only bytes written out here show a field that is swapped, missing or of the wrong type.
namespace Mirabo::Net {
namespace {

using namespace Platform;

/// Each field as text, in the order of its record's field list. Two messages of one type whose descriptions agree
/// agree in every field that travels.
struct Describer {
  void operator()(auto&... fields) { (Add(fields), ...); }
  void Add(bool flag) { Fields.push_back(flag ? "true" : "false"); }
  void Add(int number) { Fields.push_back(std::to_string(number)); }
  void Add(WireEnum auto value) { Fields.push_back("enum " + std::to_string(static_cast<int>(value))); }
  void Add(const NullableText& text) { Fields.push_back(text ? '"' + *text + '"' : "missing text"); }
  template <typename T>
  void Add(const NullableList<T>& list) {
    if (!list) return Fields.push_back("missing list");
    Fields.push_back("list of " + std::to_string(list->size()) + " [");
    for (T element : *list) element.Fields(*this);
    Fields.push_back("]");
  }
  std::vector<std::string> Fields;
};

template <typename Message>
std::vector<std::string> Describe(Message message) {
  Describer describer;
  message.Fields(describer);
  return describer.Fields;
}

/// Two hexadecimal digits a byte. Bars part the fields of a message and commas those of a record: they and spaces only
/// make the groups readable.
Bytes FromHex(std::string_view hex) {
  std::string digits;
  for (const char digit : hex)
    if (digit != ' ' && digit != '|' && digit != ',') digits += digit;
  Bytes bytes;
  for (std::size_t at = 0; at + 1 < digits.size(); at += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(at, 2), nullptr, 16)));
  EXPECT_EQ(digits.size() % 2, 0U) << hex;
  return bytes;
}

struct Pinned {
  /// The type's name in the catalogue, which with the namespace makes its key.
  std::string Name;
  std::string Hex;
  std::string FullTypeName;
  std::function<void(const Bytes&)> Check;
};

template <typename Message>
std::string NameOf() {
  return FullTypeName(typeid(Message));
}

/// Writing the message gives the bytes, and reading the bytes gives the message back, field by field.
template <typename Message>
Pinned Pin(std::string name, Message message, std::string hex) {
  return {std::move(name), std::move(hex), NameOf<Message>(), [message](const Bytes& bytes) {
            EXPECT_EQ(ToHex(Encode(message)), ToHex(bytes)) << "writing";
            try {
              EXPECT_EQ(Describe(Decode<Message>(bytes)), Describe(message)) << "reading";
            } catch (const ProtocolError& error) {
              ADD_FAILURE() << "reading: " << error.what();
            }
          }};
}

// Texts are short ASCII, one of them not, so that their bytes can be read off: a 61, b 62 ... z 7a, { 7b, } 7d.
// Numbers zig-zag: v >= 0 gives 2v, v < 0 gives -2v - 1, in 7-bit groups lowest first.
TEST(Messages, EveryOneHasTheBytesThatTheProtocolGivesIt) {
  const Pinned table[] = {
      // Signing in.
      Pin("SessionResumeBroadcast", SessionResumeBroadcast{.Token = "tok"}, "06 74 6f 6b"),
      Pin("LoginRequestBroadcast", LoginRequestBroadcast{.Username = "ann"}, "06 61 6e 6e"),
      Pin("SignUpRequestBroadcast", SignUpRequestBroadcast{.Username = "bo", .AvatarId = 11}, "04 62 6f | 16"),
      Pin("AuthResponseBroadcast",
          AuthResponseBroadcast{.Passed = true,
                                .Reason = "why",
                                .Token = "tk",
                                .UserId = "u1",
                                .Username = "\u00e9",
                                .AvatarId = 7,
                                .Wins = 300,
                                .Losses = -3},
          "01 | 06 77 68 79 | 04 74 6b | 04 75 31 | 04 c3 a9 | 0e | d8 04 | 05"),
      // The profile.
      Pin("EditProfileBroadcast", EditProfileBroadcast{.Username = "cy", .AvatarId = 64}, "04 63 79 | 80 01"),
      Pin("ProfileEditedBroadcast",
          ProfileEditedBroadcast{.Passed = true, .Reason = "ok", .Username = "di", .AvatarId = -1},
          "01 | 04 6f 6b | 04 64 69 | 01"),
      Pin("ProfileRecordBroadcast", ProfileRecordBroadcast{.Wins = 12, .Losses = -300}, "18 | d7 04"),
      // Friends.
      Pin("FriendsRequestBroadcast", FriendsRequestBroadcast{}, "00"),
      Pin("SearchUsersBroadcast", SearchUsersBroadcast{.Query = "an"}, "04 61 6e"),
      Pin("SearchResultsBroadcast",
          SearchResultsBroadcast{
              .Results =
                  std::vector<SearchResult>{
                      {.Username = "ed", .Online = true, .State = FriendState::RequestReceived, .AvatarId = 5},
                      {.Username = "f", .State = FriendState::Friends, .AvatarId = 63}},
              .Message = "m"},
          "04 | 04 65 64, 01, 04, 0a | 02 66, 00, 06, 7e | 02 6d"),
      Pin("FriendActionBroadcast", FriendActionBroadcast{.Action = FriendAction::Decline, .Username = "g"},
          "04 | 02 67"),
      Pin("FriendListBroadcast",
          FriendListBroadcast{
              .Friends = std::vector<FriendEntry>{{.Username = "h", .Online = true, .AvatarId = 1, .Invited = true},
                                                  {.Username = "ii", .AvatarId = -65}},
              .Requests = std::vector<FriendEntry>{{.Username = "j", .Online = true, .AvatarId = 2}},
              .Sent = std::vector<FriendEntry>{{.Username = "k", .AvatarId = 3, .Invited = true}},
              .Message = "hi"},
          "04 | 02 68, 01, 02, 01 | 04 69 69, 00, 81 01, 00"
          "| 02 | 02 6a, 01, 04, 00"
          "| 02 | 02 6b, 00, 06, 01"
          "| 04 68 69"),
      // Invitations.
      Pin("InviteToPlayBroadcast", InviteToPlayBroadcast{.Username = "lu"}, "04 6c 75"),
      Pin("CancelPlayInviteBroadcast", CancelPlayInviteBroadcast{.Username = "pi"}, "04 70 69"),
      Pin("AnswerPlayInviteBroadcast", AnswerPlayInviteBroadcast{.FromUsername = "ny", .Accepted = true},
          "04 6e 79 | 01"),
      Pin("PendingInvitesRequestBroadcast", PendingInvitesRequestBroadcast{}, "00"),
      Pin("PlayInviteBroadcast", PlayInviteBroadcast{.FromUsername = "mo"}, "04 6d 6f"),
      Pin("PlayInviteOffBroadcast", PlayInviteOffBroadcast{.FromUsername = "qu"}, "04 71 75"),
      Pin("PlayNoticeBroadcast", PlayNoticeBroadcast{.Message = "Wait"}, "08 57 61 69 74"),
      // Around a match.
      Pin("MatchStartingBroadcast", MatchStartingBroadcast{.OpponentUsername = "ola"}, "06 6f 6c 61"),
      Pin("ReadyForMatchBroadcast", ReadyForMatchBroadcast{}, "00"),
      Pin("ResumeMatchBroadcast", ResumeMatchBroadcast{}, "00"),
      Pin("LeaveMatchBroadcast", LeaveMatchBroadcast{}, "00"),
      Pin("RematchBroadcast", RematchBroadcast{}, "00"),
      Pin("MatchOffBroadcast", MatchOffBroadcast{.Message = "bye"}, "06 62 79 65"),
      Pin("PlayAloneBroadcast", PlayAloneBroadcast{}, "00"),
      // The client's log.
      Pin("ClientLogBroadcast", ClientLogBroadcast{.Lines = "{}\n"}, "06 7b 7d 0a"),
      Pin("LogAckBroadcast", LogAckBroadcast{}, "00"),
  };

  std::set<std::string> pinned;
  for (const Pinned& row : table) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.FullTypeName, "Mirabo.Net." + row.Name);
    EXPECT_TRUE(pinned.insert(row.FullTypeName).second) << "pinned twice";
    row.Check(FromHex(row.Hex));
  }
  // The catalogue has 28 messages, and none of them goes unpinned.
  EXPECT_EQ(pinned.size(), 28U);
  EXPECT_EQ(std::tuple_size_v<AllMessages>, 28U);
  const auto isPinned = [&](const std::string& name) {
    EXPECT_TRUE(pinned.contains(name)) << name << " is not pinned";
  };
  std::apply([&]<typename... Messages>(const Messages&...) { (isPinned(NameOf<Messages>()), ...); }, AllMessages());
}

}  // namespace
}  // namespace Mirabo::Net
