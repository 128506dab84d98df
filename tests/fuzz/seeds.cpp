// Writes a starting corpus for each fuzz target into the folder given, made by the code under test itself: the
// transport's own packet builders, a server and clients that really play, and the rules' own encoder.
//
//   fuzz_seeds CORPUS    writes CORPUS/datagrams/, CORPUS/server_packets/, CORPUS/client_packets/, CORPUS/state_line/

#include <filesystem>
#include <fstream>
#include <iostream>

#include "adapter/Ravlin.h"
#include "game/rules/Turn.h"
#include "platform/net/MessageStream.h"
#include "tests/fuzz/NetRig.h"
#include "tests/fuzz/Script.h"
#include "transport/connections/HandshakeTracker.h"
#include "transport/packets/Segmentation.h"
#include "util/Pool.h"

namespace {

namespace fs = std::filesystem;
using Fuzzing::Bytes;
using Fuzzing::ScriptWriter;

class Corpus {
 public:
  explicit Corpus(fs::path folder) : _folder(std::move(folder)) {}

  void Write(const std::string& target, const Bytes& seed) {
    const fs::path folder = _folder / target;
    fs::create_directories(folder);
    std::ofstream(folder / ("seed-" + std::to_string(++_counts[target])), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
  }

 private:
  fs::path _folder;
  std::map<std::string, int> _counts;
};

Bytes Packet(RavlinSocket::PacketHeader header, RavlinSocket::ByteView payload = {}) {
  Bytes bytes(header.Size() + payload.size());
  header.BuildPacket(bytes, payload);
  return bytes;
}

/// A peer that greets, sends in order and out of it, in one piece and in two, is acknowledged, and says goodbye.
void Datagrams(Corpus& corpus) {
  using namespace RavlinSocket;
  const auto handshake = [](bool isAnswer) {
    const auto nonce = HandshakeMark{.Life = HandshakeMark::DrawLife(), .IsAnswer = isAnswer}.DrawNonce();
    return Packet({PacketType::Handshake}, nonce);
  };
  const Bytes text{'m', 'o', 'v', 'e'};
  const Bytes large(1900, 0x5A);

  const auto splitter = Brevon::Performance::ResettableObjectPool<PacketSplitter>::RentShared();
  splitter->Initialize(Adapter::Ravlin::MaximumTransmissionUnit + Adapter::Ravlin::ReliableHeaderBytes, 2);
  const auto split = splitter->Split(large, true, 2);

  for (const std::uint8_t settings : {0, 128, 1 | 4 | 64}) {
    ScriptWriter script;
    script.Head({&settings, 1});
    script.Add(0, handshake(settings & 128));
    script.Add(1 << 2, Packet({PacketType::Reliable, 1}, text));
    script.Add(0, Packet({PacketType::Reliable, 0}, text));
    for (const auto segment : split.Segments) script.Add(0, segment);
    script.Add(0, Packet({PacketType::None}, text));
    script.Add(0, Packet({PacketType::Ack, 0}));
    script.Add(40 << 2, Packet({PacketType::KeepAlive}));
    script.Add(1, handshake(false));
    script.Add(1, Packet({PacketType::Disconnect}));
    script.Add(0, handshake(false));
    corpus.Write("datagrams", script.Script());
  }
}

/// Each message of the catalogue with default fields, one to a step, under the control byte that makes a step one
/// whole message.
void EveryMessage(Corpus& corpus, const std::string& target, std::uint8_t control) {
  std::apply(
      [&]<typename... Messages>(const Messages&...) {
        ScriptWriter script;
        (script.Add(control,
                    Platform::Encode(Platform::MessageKind::Broadcast, Platform::BroadcastKey<Messages>(), Messages{})),
         ...);
        corpus.Write(target, script.Script());
      },
      Mirabo::Net::AllMessages());
}

/// Writes down a conversation twice: packet by packet, and message by message.
class Recording {
 public:
  explicit Recording(std::uint8_t messageBit) : _messageBit(messageBit) {}

  void Add(std::uint8_t control, Platform::ByteView packet) {
    _packets.Add(control, packet);
    _stream.Receive(packet);
    while (const auto message = _stream.NextMessage()) _messages.Add(control | _messageBit, *message);
  }

  void WriteTo(Corpus& corpus, const std::string& target) {
    corpus.Write(target, _packets.Script());
    corpus.Write(target, _messages.Script());
  }

 private:
  const std::uint8_t _messageBit;
  ScriptWriter _packets;
  ScriptWriter _messages;
  // One stream serves both clients: each packet that they send holds whole messages.
  Platform::MessageStream _stream;
};

/// A server and two clients that sign in, play a few moves, take one back, pass and chat, while every packet is
/// written down: what reaches the server from both clients, and what reaches the first.
void Conversation(Corpus& corpus) {
  using Fuzzing::Channel;
  Fuzzing::ServerHost server;
  Fuzzing::ClientHost ann("ann");
  Fuzzing::ClientHost bob("bob");
  Recording toServer(16);
  Recording toAnn(1);

  ann.Transport.Sent = [&](Channel channel, Platform::ByteView packet, int) {
    toServer.Add(4, packet);
    server.Transport.ToServer(channel, packet, 1);
  };
  bob.Transport.Sent = [&](Channel channel, Platform::ByteView packet, int) {
    toServer.Add(5, packet);
    server.Transport.ToServer(channel, packet, 2);
  };
  server.Transport.Sent = [&](Channel channel, Platform::ByteView packet, int client) {
    if (client == 1) {
      toAnn.Add(4, packet);
      ann.Transport.ToClient(channel, packet);
    } else {
      bob.Transport.ToClient(channel, packet);
    }
  };
  // The clients asked to log in as they started, before anyone listened.
  ann.Client.Send(Mirabo::Net::LoginRequestBroadcast{"ann"});
  bob.Client.Send(Mirabo::Net::LoginRequestBroadcast{"bob"});

  const auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      ann.Step(0.02);
      bob.Step(0.02);
      server.Step(0.02);
    }
  };
  frames(5);
  for (int turn = 0; turn < 4; ++turn) {
    for (Fuzzing::ClientHost* player : {&ann, &bob}) {
      auto* const match = player->Match();
      if (!match) continue;
      match->Say("hello");
      for (int move = 0; move < 4; ++move) {
        auto state = match->TryReadState();
        if (!state) break;
        const auto legal = Mirabo::Game::Turn(state->Board, state->ToMove, state->Dice).Legal();
        if (legal.empty()) break;
        match->Move(legal.front().From, legal.front().Die);
        frames(2);
      }
      if (turn == 1) match->Undo();
      match->Done();
      frames(3);
    }
  }
  ann.Client.Send(Mirabo::Net::FriendsRequestBroadcast{});
  ann.Client.Send(Mirabo::Net::SearchUsersBroadcast{"b"});
  ann.Client.Send(Mirabo::Net::LeaveMatchBroadcast{});
  frames(3);
  toServer.WriteTo(corpus, "server_packets");
  toAnn.WriteTo(corpus, "client_packets");
}

void StateLines(Corpus& corpus) {
  using namespace Mirabo::Game;
  const auto line = [&](const Board& board, Side side, std::vector<int> dice, int played) {
    const std::string text = MatchState::Encode(board, side, dice, played);
    corpus.Write("state_line", Bytes(text.begin(), text.end()));
  };
  line(Board::Start(), Side::White, {3, 1}, 0);
  line(Board::Start(), Side::Black, {6, 6, 6, 6}, 0);
  Board entering = Board::Start();
  entering.Place(0, Side::White, 1);
  entering.PlaceOnBar(Side::White, 1);
  line(entering, Side::White, {5, 2}, 1);
  Board home = Board::Empty();
  home.Place(22, Side::White, 3);
  home.PlaceOff(Side::White, 12);
  home.Place(3, Side::Black, 15);
  line(home, Side::White, {6, 4}, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds CORPUS\n";
    return 2;
  }
  Corpus corpus(argv[1]);
  Datagrams(corpus);
  StateLines(corpus);
  Conversation(corpus);
  EveryMessage(corpus, "server_packets", 16 | 4);
  EveryMessage(corpus, "client_packets", 1 | 4);
  return 0;
}
