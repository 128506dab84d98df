/*
 * Checks the wire format without a network: header bytes, the splitting and reassembly of large
 * payloads, and the signatures computed for end points. Expected headers are spelled out byte by
 * byte, so a change of layout fails here even if writer and reader still agree with each other.
 * The reassembly test passes the splitter's datagrams through the header reader into the
 * reassembler, which covers the way from payload back to payload.
 */
#include <gmock/gmock.h>

#include <string>

#include "transport/packets/Segmentation.h"
#include "transport/security/Signatures.h"

namespace RavlinSocket {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Write returns the number of bytes used and the buffer is cut to it, so a field too many shows up
// in the comparison.
Bytes Written(const PacketHeader& header) {
  Bytes buffer(PacketHeader::MaxHeaderSize);
  buffer.resize(header.Write(buffer));
  return buffer;
}

TEST(PacketHeader, WritesLittleEndianFieldsOnlyForTypesThatCarryThem) {
  // Header fields are given as type, sequence, segment id, index and count. The Segmented case has
  // sequence 9 but writes none of it: 06, then id 0x0201 as 01 02, index 03, count 04.
  const struct {
    PacketHeader Header;
    Bytes Expected;
  } cases[] = {
      {{PacketType::Reliable, 0x1234}, {0x01, 0x34, 0x12}},
      {{PacketType::Segmented, 9, 0x0201, 3, 4}, {0x06, 0x01, 0x02, 0x03, 0x04}},
      {{PacketType::ReliableSegmented, 5, 7, 0, 2}, {0x07, 0x05, 0x00, 0x07, 0x00, 0x00, 0x02}},
      {{PacketType::Ack, 0xFFFF}, {0x02, 0xFF, 0xFF}},
      {{PacketType::KeepAlive, 3, 3, 3, 3}, {0x04}},
  };
  for (const auto& [header, expected] : cases) EXPECT_EQ(Written(header), expected);
  // A Reliable header takes three bytes, one more than this buffer has.
  Bytes tooShort(2);
  EXPECT_THROW(PacketHeader{PacketType::Reliable}.Write(tooShort), std::out_of_range);
}

TEST(PacketHeader, ReadsWhatItCanAndNamesWhatIsMissing) {
  // Each datagram stops short of a field its type requires: type 6 needs five bytes and gets four,
  // type 7 needs seven and gets six.
  const struct {
    Bytes Datagram;
    std::string Error;
  } broken[] = {
      {{}, "Buffer too small for header."},
      {{0x01}, "Buffer too small for sequence."},
      {{0x06, 0x01, 0x02, 0x03}, "Buffer too small for segment info."},
      {{0x07, 0x05, 0x00, 0x07, 0x00, 0x00}, "Buffer too small for segment info."},
  };
  for (const auto& [datagram, error] : broken) {
    try {
      PacketHeader::Read(datagram);
      // Reached only when Read accepts the broken datagram.
      ADD_FAILURE() << error;
    } catch (const std::invalid_argument& thrown) {
      EXPECT_EQ(thrown.what(), error);
    }
  }
  EXPECT_EQ(PacketHeader::Read(Bytes{0x02, 0x34, 0x12}), (PacketHeader{PacketType::Ack, 0x1234}));
  // An unknown type is no error at this level: it reads as a bare one-byte header, and the caller
  // decides what to do with it.
  EXPECT_EQ(PacketHeader::Read(Bytes{200}), PacketHeader{static_cast<PacketType>(200)});
  EXPECT_EQ(PacketHeader::Read(Bytes{0x04, 0xFF, 0xFF}).Size(), 1u);
  for (const int type : {0, 8, 9, 10, 255}) EXPECT_EQ(PacketHeader::ComputeHeaderSize(PacketType(type)), 1u);
}

TEST(PacketHeader, BuildsAPacketOnlyWhereItFits) {
  const Bytes payload{1, 2, 3};
  // Three header bytes and three of payload need six, so the second buffer is one short.
  Bytes exact(6), short_(5);
  EXPECT_EQ((PacketHeader{PacketType::Reliable, 1}.BuildPacket(exact, payload)), 6u);
  EXPECT_EQ(exact, (Bytes{1, 1, 0, 1, 2, 3}));
  EXPECT_THROW((PacketHeader{PacketType::Reliable, 1}.BuildPacket(short_, payload)), std::invalid_argument);
  EXPECT_EQ(PacketHeader{}.BuildPacket(short_, {}), 1u);
}

std::vector<std::size_t> Lengths(const Datagrams& message) {
  std::vector<std::size_t> lengths;
  for (const auto segment : message.Segments) lengths.push_back(segment.size());
  return lengths;
}

TEST(Segmentation, FillsEveryDatagramButTheLast) {
  PacketSplitter splitter;
  splitter.Initialize(1200, 10);
  const Bytes payload(3000, 0xAB);
  // A reliable segment has a 7-byte header, leaving 1193 of 1200 for payload: 3000 - 2 * 1193 =
  // 614, plus 7 is 621. Unreliable headers take 5, so the last one holds 610 + 5 = 615.
  EXPECT_THAT(Lengths(splitter.Split(payload, true, 4)), ElementsAre(1200, 1200, 621));
  EXPECT_THAT(Lengths(splitter.Split(payload, false, 0)), ElementsAre(1200, 1200, 615));
  // A payload that fills two datagrams exactly must not produce an empty third.
  EXPECT_THAT(Lengths(splitter.Split(Bytes(2 * 1193), true, 0)), ElementsAre(1200, 1200));
  EXPECT_TRUE(splitter.Split({}, true, 0).Segments.empty());

  const auto message = splitter.Split(payload, true, 9);
  for (std::uint8_t index = 0; index < 3; ++index) {
    // All segments share sequence 9 and differ only by index. Id 5 belongs to the fifth Split call
    // on this splitter, so it has to be kept in step with the calls above.
    EXPECT_EQ(PacketHeader::Read(message.Segments[index]),
              (PacketHeader{PacketType::ReliableSegmented, 9, 5, index, 3}));
  }
  PacketSplitter narrow;
  narrow.Initialize(1200, 2);
  try {
    narrow.Split(payload, true, 0);
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Payload requires 3 segments but limit is 2.");
  }
}

TEST(Segmentation, RefusesLimitsItCannotWorkWith) {
  PacketSplitter splitter;
  // A size of 7 would hold the longest header and no payload, while 8 leaves one byte. The count
  // travels in a single byte, hence the upper limit of 255.
  EXPECT_THROW(splitter.Initialize(7, 10), std::out_of_range);
  EXPECT_THROW(splitter.Initialize(1200, 0), std::out_of_range);
  EXPECT_THROW(splitter.Initialize(1200, 256), std::out_of_range);
  EXPECT_NO_THROW(splitter.Initialize(8, 255));
}

TEST(Segmentation, ReassemblesInAnyOrderAndDropsWhatContradicts) {
  PacketSplitter splitter;
  splitter.Initialize(1200, 10);
  Bytes payload(3000);
  // The pattern repeats every 256 bytes and the segments carry 1195, so swapped segments would not
  // pass unnoticed.
  for (std::size_t at = 0; at < payload.size(); ++at) payload[at] = static_cast<std::uint8_t>(at * 7);
  const auto message = splitter.Split(payload, false, 0);
  const auto feed = [&](PacketReassembler& reassembler, ByteView datagram, Ticks now = 1) {
    const auto header = PacketHeader::Read(datagram);
    return reassembler.TryReassemble(header, datagram.subspan(header.Size()), now);
  };

  PacketReassembler reassembler;
  reassembler.Initialize(1200, 10);
  EXPECT_FALSE(feed(reassembler, message.Segments[2]).Assembled);
  EXPECT_FALSE(feed(reassembler, message.Segments[0]).Assembled);
  // A repeated segment must not count twice, or the message would seem complete with segment 1
  // still absent.
  EXPECT_FALSE(feed(reassembler, message.Segments[0]).Assembled);
  const auto whole = feed(reassembler, message.Segments[1]);
  ASSERT_TRUE(whole.Assembled);
  EXPECT_THAT(whole.Assembled.Span(), ElementsAreArray(payload));

  Bytes otherCount(message.Segments[0].begin(), message.Segments[0].end());
  // Byte 4 of this header is the segment count, raised from 3 to 4.
  otherCount[4] = 4;
  // The message with this id is complete, so the segment opens a new assembly, which the next line
  // contradicts.
  EXPECT_FALSE(feed(reassembler, message.Segments[0]).IsProtocolViolation);
  EXPECT_TRUE(feed(reassembler, otherCount).IsProtocolViolation);
  Bytes impossible = otherCount;
  // Byte 3 is the index, and 4 lies outside a count of 4, whose last index is 3. Such a segment is
  // ignored without being reported as a violation.
  impossible[3] = 4;
  EXPECT_FALSE(feed(reassembler, impossible).IsProtocolViolation);

  // The mismatch dropped the assembly, so a new one starts; it expires only once older than the time-out.
  EXPECT_FALSE(feed(reassembler, message.Segments[0], 10).Assembled);
  // The assembly is 20 - 10 = 10 old, which equals the time-out, so it stays and can be completed.
  reassembler.RemoveExpiredSegments(20, 10);
  EXPECT_FALSE(feed(reassembler, message.Segments[1], 20).Assembled);
  EXPECT_TRUE(feed(reassembler, message.Segments[2], 20).Assembled);
  EXPECT_FALSE(feed(reassembler, message.Segments[0], 30).Assembled);
  // Now 41 - 30 = 11 exceeds 10, so segment 0 is dropped and the other two no longer complete the
  // message.
  reassembler.RemoveExpiredSegments(41, 10);
  EXPECT_FALSE(feed(reassembler, message.Segments[1], 41).Assembled);
  EXPECT_FALSE(feed(reassembler, message.Segments[2], 41).Assembled);
}

TEST(Signatures, HashTheEndpointAndMixInTheHandshake) {
  DefaultSignatureProvider provider;
  const EndPoint endPoint{*Platform::IpAddress::Parse("127.0.0.1"), 7770};
  EXPECT_EQ(provider.TryCompute(endPoint, {}), 0x84D707A5166D56B5u);
  // The handshake bytes leave the signature as it is; a nonce comes in only through Mix.
  EXPECT_EQ(provider.TryCompute(endPoint, Bytes{1, 2, 3, 4}), 0x84D707A5166D56B5u);

  // Replay keys of the signature above with each nonce: FNV-1a carried on over the nonce, worked out by hand. Bytes
  // above 0x7F count as unsigned.
  const struct {
    Bytes Nonce;
    std::uint64_t Key;
  } cases[] = {
      {{}, 0x84D707A5166D56B5u},
      {{1, 2, 3, 4}, 0xE4E22A5D74AB6CEDu},
      {{0xFF, 0x80, 0x00, 0x7F}, 0x41097DE7449E4463u},
  };
  // An empty nonce gives the signature back unchanged, as the first case shows.
  for (const auto& [nonce, key] : cases) EXPECT_EQ(DefaultSignatureProvider::Mix(0x84D707A5166D56B5u, nonce), key);
}

}  // namespace
}  // namespace RavlinSocket
