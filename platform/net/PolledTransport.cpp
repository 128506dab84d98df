/*
 * Runs the state machine shared by polled transports. Starting and stopping act at once through
 * Open and Close, while PumpIncoming completes the transitions and polls an open side.
 */
#include "platform/net/PolledTransport.h"

#include <utility>

namespace Platform {

bool PolledTransport::StartConnection(Role side) {
  StopConnection(side);
  // A restart skips the wait for the next pump to report Stopped.
  Report(side, LocalState::Stopped);
  const bool opened = Open(side);
  if (opened) Report(side, LocalState::Starting);
  return opened;
}

bool PolledTransport::StopConnection(Role side) {
  if (State(side) == LocalState::Stopped || State(side) == LocalState::Stopping) return false;
  Close(side);
  Report(side, LocalState::Stopping);
  return true;
}

void PolledTransport::PumpIncoming(Role side) {
  if (side == Role::Server && State(side) == LocalState::Starting) Report(side, LocalState::Started);
  if (State(side) == LocalState::Starting || State(side) == LocalState::Started) Poll(side);
  // Checked after Poll, so a stop made by one of its handlers completes in the same pump.
  if (State(side) == LocalState::Stopping) Report(side, LocalState::Stopped);
}

void PolledTransport::Report(Role side, LocalState state) {
  // The state is stored before the event, so handlers already read the new one.
  if (std::exchange(Of(side).State, state) == state) return;
  (side == Role::Server ? ServerStateChanged : ClientStateChanged).Raise({state, Index()});
}

}  // namespace Platform
