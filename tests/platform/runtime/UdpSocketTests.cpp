/*
 * Sends and receives datagrams over loopback to check the socket's batch calls. One test follows a
 * burst from socket to socket past a datagram that fails; the other stops reception while a second
 * thread may be waiting. Both receive through a Batch, whose buffers and results share an index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <future>
#include <vector>

#include "platform/runtime/UdpSocket.h"
#include "tests/support/Loopback.h"

namespace Platform {
namespace {

EndPoint OwnLoopback() { return {*IpAddress::Parse(::Testing::OwnLoopbackAddress()), 0}; }

/// Receive buffers for a few datagrams, and room for what became of them.
struct Batch {
  // Makes spans over all eight arrays and keeps the first count of them, so count may be at most
  // 8. The spans point into this object's own Bytes, so a copy would still refer to the original's
  // arrays.
  explicit Batch(std::size_t count) : Results(count) {
    for (auto& bytes : Bytes) Buffers.emplace_back(bytes);
    Buffers.resize(count);
  }

  std::array<std::array<std::uint8_t, 16>, 8> Bytes{};
  std::vector<std::span<std::uint8_t>> Buffers;
  std::vector<UdpSocket::Received> Results;
};

TEST(UdpSocket, ABurstGoesOutAndComesInWholeAndInOrderPastAFailedDatagram) {
  UdpSocket sender(OwnLoopback()), receiver(OwnLoopback());
  const std::array<std::uint8_t, 5> data{1, 2, 3, 4, 5};
  const EndPoint unreachable{IpAddress::LoopbackV6(), receiver.LocalEndPoint().Port};
  const std::vector<UdpSocket::Outgoing> burst{{std::span(data).first(1), receiver.LocalEndPoint()},
                                               {std::span(data).first(2), receiver.LocalEndPoint()},
                                               {std::span(data).first(3), unreachable},
                                               {std::span(data).first(4), receiver.LocalEndPoint()},
                                               {std::span(data).first(5), receiver.LocalEndPoint()}};

  const auto sent = sender.SendMany(burst);
  EXPECT_EQ(sent.Count, 4);
  EXPECT_TRUE(sent.Error);

  // Loopback has queued them all by now; a call takes no more than it has buffers for.
  Batch two(2), many(8);
  ASSERT_EQ(receiver.ReceiveMany(two.Buffers, two.Results), 2);
  ASSERT_EQ(receiver.ReceiveMany(many.Buffers, many.Results), 2);
  std::vector<std::size_t> sizes;
  for (const auto& got : {two.Results[0], two.Results[1], many.Results[0], many.Results[1]}) {
    EXPECT_FALSE(got.Error);
    EXPECT_EQ(got.From, sender.LocalEndPoint());
    sizes.push_back(got.Size);
  }
  // Size 3 is the datagram that failed; those behind it still went out.
  EXPECT_THAT(sizes, testing::ElementsAre(1, 2, 4, 5));
  EXPECT_THAT(std::span(many.Bytes[1]).first(5), testing::ElementsAreArray(data));
}

TEST(UdpSocket, StoppingEndsAWaitingBatchAndEveryLaterOne) {
  UdpSocket socket(OwnLoopback());
  auto waiting = std::async(std::launch::async, [&] {
    Batch batch(4);
    const auto count = socket.ReceiveMany(batch.Buffers, batch.Results);
    // A cancelled wait is one result that carries the error. Any other count returns an empty
    // code, which fails the comparison below.
    return count == 1 ? batch.Results[0].Error : std::error_code();
  });
  // This may run before or after the other thread starts to wait. Both orders pass, since a batch
  // begun after the stop is cancelled too.
  socket.StopReceiving();
  EXPECT_EQ(waiting.get(), std::errc::operation_canceled);

  Batch later(4);
  ASSERT_EQ(socket.ReceiveMany(later.Buffers, later.Results), 1);
  EXPECT_EQ(later.Results[0].Error, std::errc::operation_canceled);
  EXPECT_FALSE(socket.SendTo(std::array<std::uint8_t, 1>{}, socket.LocalEndPoint()));
}

}  // namespace
}  // namespace Platform
