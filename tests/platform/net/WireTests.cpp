/*
 * Pins down the bytes of encoded fields, the keys of broadcasts and the framing of messages.
 * Tables pair values with exact bytes, so a changed format fails here even if encoder and decoder
 * still agree with each other. Malformed input has to end in a `ProtocolError`.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/Broadcast.h"
#include "platform/net/MessageStream.h"
#include "platform/net/Wire.h"

namespace Sample::Post {

enum class Size { Small, Large };

struct Item {
  Size Kind{};
  bool Fragile = false;
  void Fields(auto& wire) { wire(Kind, Fragile); }
};

struct Parcel {
  Platform::NullableText Label;
  Platform::NullableList<Item> Items;
  void Fields(auto& wire) { wire(Label, Items); }
};

}  // namespace Sample::Post

namespace Platform {
namespace {

using namespace Sample::Post;

// Zigzag maps n to 2n and a negative n to -2n - 1, then seven bits go into each byte, lowest
// first. So -300 becomes 599, which is 4 * 128 + 87, written as 0xD7 0x04.
TEST(Wire, IntegersAreZigZagVarints) {
  const std::pair<int, Bytes> cases[] = {
      {0, {0x00}},
      {-1, {0x01}},
      {63, {0x7E}},
      {64, {0x80, 0x01}},
      {-300, {0xD7, 0x04}},
      {std::numeric_limits<int>::max(), {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
      {std::numeric_limits<int>::min(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(Encode(value), bytes);
    EXPECT_EQ(Decode<int>(bytes), value);
  }
}

TEST(Wire, MissingEmptyAndFilledFieldsStayApart) {
  // A length of -1, byte 1, marks a missing field, and 0 an empty one. In the last case 4 stands
  // for the two bytes of "é" and then for two items; `Large` is 2 by zigzag, while `true` is a
  // plain 1.
  const std::pair<Parcel, Bytes> cases[] = {
      {{}, {1, 1}},
      {{"", std::vector<Item>{}}, {0, 0}},
      {{"é", {{{Size::Large, true}, {Size::Small, false}}}}, {4, 0xC3, 0xA9, 4, 2, 1, 0, 0}},
  };
  for (const auto& [parcel, bytes] : cases) {
    EXPECT_EQ(Encode(parcel), bytes);
    // `Parcel` has no equality operator, so the decoded value is compared by encoding it again.
    EXPECT_EQ(Encode(Decode<Parcel>(bytes)), bytes);
  }
}

TEST(Wire, OnlyOneReadsAsTrue) { EXPECT_FALSE(Decode<bool>(Bytes{2})); }

TEST(Wire, InvalidTextIsRepairedBeforeItIsSent) {
  // 0xFF cannot occur in UTF-8. Sent as it is, it would make the receiver refuse the message.
  EXPECT_EQ(Decode<std::string>(Encode(std::string("a\xFF"))), "a\uFFFD");
}

TEST(Wire, MalformedFieldsAreRefused) {
  // Where the label is at fault, a final 1 usually supplies a valid missing list, so nothing else
  // is wrong. In the number above 32 bits, the 0x10 of the fifth byte sets bit 32.
  const std::pair<const char*, Bytes> cases[] = {
      {"nothing", {}},
      {"an unfinished number", {0x80}},
      {"a number of six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 1}},
      {"a number above 32 bits", {0x80, 0x80, 0x80, 0x80, 0x10, 1}},
      {"a length of -2", {3, 1}},
      {"a text beyond the end", {10, 'a', 1}},
      {"invalid UTF-8", {2, 0xFF, 1}},
      {"a count beyond the end", {1, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0}},
      {"half an element", {1, 2, 0}},
      {"a byte too many", {1, 1, 0}},
  };
  for (const auto& [what, bytes] : cases) EXPECT_THROW(Decode<Parcel>(bytes), ProtocolError) << what;
}

TEST(BroadcastKeys, ComeFromTheDottedNameAndNeverChange) {
  EXPECT_EQ(BroadcastKey<Parcel>(), RegisterBroadcastName("Sample.Post.Parcel"));
  // The published FNV-1a hash of "foobar" is BF9CF968.
  EXPECT_EQ(RegisterBroadcastName("foobar"), 0xBF9C ^ 0xF968);
}

TEST(BroadcastKeysDeathTest, ACollisionFailsAtRegistration) {
  // In a process of its own, since the names stay registered.
  const auto registerMoreNamesThanKeys = []() noexcept {
    // Registers 65,537 names for 65,536 possible keys, so two must collide.
    for (int number = 0; number <= 0x10000; ++number) RegisterBroadcastName(fmt::format("Name{}", number));
  };
  EXPECT_DEATH(registerMoreNamesThanKeys(), "share the key");
}

TEST(MessageStream, FillsPacketsAndRejoinsMessagesWhereverTheyAreCut) {
  const std::vector<Bytes> messages = {Bytes(3, 1), Bytes(), Bytes(20'000, 2), Bytes(64, 3)};
  // The lengths 3, 0, 20,000 and 64 take prefixes of 1, 1, 3 and 2 bytes, as zigzag doubles them
  // first.
  constexpr std::size_t WithPrefixes = 4 + 1 + 20'003 + 66;
  for (const std::size_t packetSize : {1, 7, 1200, 30'000}) {
    MessageStream sender;
    MessageStream receiver;
    for (const Bytes& message : messages) ASSERT_TRUE(sender.Queue(message));

    std::vector<Bytes> received;
    std::size_t packets = 0;
    sender.Flush(packetSize, [&](ByteView packet) {
      ++packets;
      EXPECT_LE(packet.size(), packetSize);
      receiver.Receive(packet);
      while (const auto message = receiver.NextMessage()) received.push_back(*message);
    });
    EXPECT_EQ(received, messages);
    // Rounds up: 20,074 bytes in packets of 1,200 make 17, so all but the last are full.
    EXPECT_EQ(packets, (WithPrefixes + packetSize - 1) / packetSize);
  }
}

TEST(MessageStream, NeitherSendsNorAwaitsAMessageAboveTheCap) {
  EXPECT_TRUE(MessageStream().Queue(Bytes(MessageStream::LargestMessage)));
  EXPECT_FALSE(MessageStream().Queue(Bytes(MessageStream::LargestMessage + 1)));
  for (const int length : {static_cast<int>(MessageStream::LargestMessage) + 1, -1}) {
    MessageStream stream;
    // The prefix alone must be refused, without waiting for a message to follow.
    stream.Receive(Encode(length));
    EXPECT_THROW(stream.NextMessage(), ProtocolError);
  }
}

}  // namespace
}  // namespace Platform
