// Packets from two clients into the game's server side: the net layer's server manager with the whole message
// catalogue, the real authenticator, and a match that both clients play.
//
// Each step is one packet. The control byte's bit 0 picks the client, bit 1 the unreliable channel, bit 2 runs a frame
// after it, once the clock has moved on by three seconds times the top three bits, bit 3 has the client's connection
// end and come back before the packet, and bit 4 makes the bytes one whole message. A client that was dropped comes
// back too.

#include "tests/fuzz/NetRig.h"
#include "tests/fuzz/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::ServerHost host;
  Fuzzing::ScriptReader script({data, size});
  while (const auto step = script.Next()) {
    const int client = 1 + (step->Control & 1);
    if (step->Control & 8 && host.Transport.StopRemoteConnection(client, true)) host.Step(0);
    if (!host.Transport.IsConnected(client)) host.Transport.Connect(client);
    host.Transport.ToServer(step->Control & 2 ? Fuzzing::Channel::Unreliable : Fuzzing::Channel::Reliable,
                            Fuzzing::PacketOf(step->Bytes, step->Control & 16), client);
    if (step->Control & 4) host.Step(3 * (step->Control >> 5));
  }
  host.Step(0);
  return 0;
}
