// Prints what the rules and the field encoding make of each input, one line for each, so that two builds can be
// compared: scripts/arm-checks runs it on a fuzz corpus natively and on 64-bit Arm, where char is unsigned.
//
//   fuzz_replay state FILE...    each file a state line, as the state_line target takes it
//   fuzz_replay wire FILE...     each file a script of packets, as the *_packets targets take it

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "game/rules/MatchState.h"
#include "game/rules/Turn.h"
#include "online/Messages.h"
#include "platform/net/MessageStream.h"
#include "tests/fuzz/Script.h"

namespace {

using namespace Mirabo;

std::string Hex(Platform::ByteView bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) text += {Digits[byte >> 4], Digits[byte & 15]};
  return text;
}

void State(std::string_view line) {
  auto state = Game::MatchState::Decode(line);
  if (!state) {
    std::cout << "-\n";
    return;
  }
  std::cout << Game::MatchState::Encode(state->Board, state->ToMove, state->Dice, state->Played) << ' '
            << static_cast<int>(state->Board.Outcome());
  Game::Turn turn(state->Board, state->ToMove, state->Dice);
  for (const Game::Move move : turn.Legal()) std::cout << ' ' << move.ToString();
  std::cout << '\n';
}

/// Each message of the catalogue read from the same bytes, and written again.
template <typename... Messages>
void AsEvery(Platform::ByteView fields) {
  const auto one = [&]<typename Message>(const Message*) {
    try {
      std::cout << ' ' << Hex(Platform::Encode(Platform::Decode<Message>(fields)));
    } catch (const Platform::ProtocolError& error) {
      std::cout << " !" << error.what();
    }
  };
  (one(static_cast<const Messages*>(nullptr)), ...);
}

void Wire(Platform::ByteView script) {
  Fuzzing::ScriptReader reader(script);
  Platform::MessageStream stream;
  try {
    while (const auto step = reader.Next()) {
      stream.Receive(step->Bytes);
      while (const auto message = stream.NextMessage()) {
        Platform::WireReader wire(*message);
        const int kind = wire.Next<int>();
        if (kind == static_cast<int>(Platform::MessageKind::Broadcast)) {
          std::cout << "key " << wire.Next<std::uint16_t>();
          std::apply([&]<typename... Messages>(const Messages&...) { AsEvery<Messages...>(wire.Rest()); },
                     Net::AllMessages());
        } else {
          std::cout << "kind " << kind << " object " << wire.Next<int>() << ' ' << Hex(wire.Rest());
        }
        std::cout << '\n';
      }
    }
  } catch (const Platform::ProtocolError& error) {
    std::cout << "!" << error.what() << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode != "state" && mode != "wire") {
    std::cerr << "usage: fuzz_replay state|wire FILE...\n";
    return 2;
  }
  for (int index = 2; index < argc; ++index) {
    std::ifstream file(argv[index], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::cout << "# " << std::string_view(argv[index]).substr(std::string_view(argv[index]).rfind('/') + 1) << '\n';
    if (mode == "state") {
      State(bytes);
    } else {
      Wire({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
  }
  return 0;
}
