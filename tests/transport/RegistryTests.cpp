/*
 * Checks the connection registry by itself, with no sockets or threads. The first test removes
 * connections one by one and follows the list positions that the connections themselves store. The
 * second follows the signatures that lead to one record, and what happens to them when that record
 * is replaced.
 */
#include <gmock/gmock.h>

#include "transport/connections/ConnectionManager.h"

namespace RavlinSocket {
namespace {

using testing::ElementsAre;

const Platform::IpAddress Address = Platform::IpAddress::LoopbackV4();

/// Each listed connection knows its place, and the list agrees.
void ExpectIndexesAgree(const ConnectionManager& registry) {
  const auto listed = registry.Connections();
  for (std::size_t at = 0; at < listed.size(); ++at) EXPECT_EQ(listed[at]->ConnectionsIndex(), static_cast<int>(at));
}

TEST(Registry, FillsAGapWithTheLastConnectionAndMovesNoOther) {
  ConnectionManager registry;
  std::vector<ConnectionPtr> added;
  // The port doubles as the signature, so b has signature 2, which the last check of this test
  // looks for.
  for (std::uint16_t port = 1; port <= 4; ++port)
    added.push_back(registry.GetOrAdd({Address, port}, port, 0).Connection);
  const auto& a = added[0];
  const auto& b = added[1];
  const auto& c = added[2];
  const auto& d = added[3];

  EXPECT_TRUE(registry.Remove(b));
  // d, the last, has moved into slot 1 and c has kept slot 2; closing the gap by shifting would
  // give a, c, d.
  EXPECT_THAT(registry.Connections(), ElementsAre(a, d, c));
  ExpectIndexesAgree(registry);
  EXPECT_EQ(b->ConnectionsIndex(), RavlinConnection::UnsetConnectionsIndex);

  // d now sits in slot 1, so this works only if its stored index changed along with the move.
  EXPECT_EQ(registry.Remove(d->RemoteEndPoint()), d);
  EXPECT_THAT(registry.Connections(), ElementsAre(a, c));
  ExpectIndexesAgree(registry);
  EXPECT_TRUE(registry.Remove(c));
  EXPECT_THAT(registry.Connections(), ElementsAre(a));
  ExpectIndexesAgree(registry);

  // c is already out, so a second removal reports false and changes nothing.
  EXPECT_FALSE(registry.Remove(c));
  EXPECT_EQ(registry.Remove(EndPoint{Address, 9}), nullptr);
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_FALSE(registry.ConnectionsBySignature().contains(2));
}

TEST(Registry, LetsEveryHandshakesSignatureLeadToTheRecordAndAConnectReplaceItQuietly) {
  ConnectionManager registry;
  std::vector<std::uint64_t> collisions;
  const auto subscription =
      registry.SignatureCollisionDetected.Subscribe([&](std::uint64_t signature) { collisions.push_back(signature); });
  const EndPoint peer{Address, 1};

  const auto [first, isFound] = registry.GetOrAdd(peer, 10, 0);
  EXPECT_FALSE(isFound);
  EXPECT_EQ(first->State(), ConnectionState::Pending);

  // A known endpoint keeps its record and that record's signature; the new signature leads to it as well.
  const auto again = registry.GetOrAdd(peer, 11, 0);
  EXPECT_TRUE(again.IsFound);
  EXPECT_EQ(again.Connection, first);
  EXPECT_EQ(first->Signature(), 10u);
  EXPECT_EQ(registry.ConnectionsBySignature().at(11), first);
  EXPECT_TRUE(collisions.empty());
  // Signature 10 already leads to this record, and using it again is reported even though the
  // record is the same; 11 was new and went unreported.
  registry.GetOrAdd(peer, 10, 0);
  EXPECT_THAT(collisions, ElementsAre(10u));

  // The replacement takes over signature 10 without a report, so the list of collisions keeps its
  // single entry.
  const auto replacement = registry.CreateNew(peer, 10, 0);
  EXPECT_NE(replacement, first);
  EXPECT_EQ(registry.Find(peer), replacement);
  EXPECT_THAT(registry.Connections(), ElementsAre(replacement));
  EXPECT_EQ(registry.ConnectionsBySignature().at(10), replacement);
  EXPECT_EQ(first->ConnectionsIndex(), RavlinConnection::UnsetConnectionsIndex);
  EXPECT_THAT(collisions, ElementsAre(10u));
}

}  // namespace
}  // namespace RavlinSocket
