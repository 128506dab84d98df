// Packets from a server into the game's client side: the net layer's client manager with the whole message
// catalogue, the real authenticator, and whatever copy of a match the server spawns, read as the board screen reads it.
//
// Each step is one packet. The control byte's bit 0 makes the bytes one whole message, bit 1 picks the unreliable
// channel, bit 2 runs a frame after it, once the clock has moved on by as many seconds as the top four bits say, and
// bit 3 has the client connect afresh before the packet. A client that has left the server connects again too.

#include "game/rules/Turn.h"
#include "tests/fuzz/NetRig.h"
#include "tests/fuzz/Script.h"

namespace {

/// What the screens ask of the match that they show.
void Look(const Mirabo::Game::MatchController& match) {
  (void)match.Winner();
  (void)match.SideOf("ann");
  if (auto state = match.TryReadState()) {
    Mirabo::Game::Turn turn(state->Board, state->ToMove, state->Dice);
    (void)turn.Legal();
    (void)turn.IsOver();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::ClientHost host;
  Fuzzing::ScriptReader script({data, size});
  while (const auto step = script.Next()) {
    if (step->Control & 8 || host.Client.State() == Fuzzing::LocalState::Stopped) {
      host.Client.StartConnection("127.0.0.1", 7770);
    }
    host.Transport.ToClient(step->Control & 2 ? Fuzzing::Channel::Unreliable : Fuzzing::Channel::Reliable,
                            Fuzzing::PacketOf(step->Bytes, step->Control & 1));
    if (step->Control & 4) host.Step(step->Control >> 4);
    if (const auto* match = host.Match()) Look(*match);
  }
  host.Step(0);
  return 0;
}
