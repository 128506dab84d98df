/*
 * Gathers what the transport reports about one server into a batch until Take hands it over and
 * leaves an empty one behind. Events of other end points are dropped before the lock is taken,
 * which works because _server is const. Packets keep their order, but a batch does not tell
 * whether a close came before or after them.
 */
#include "adapter/ClientInbox.h"

#include "transport/connections/RavlinConnection.h"

namespace RavlinSocket::Adapter {
namespace {

/// The network may deliver any datagram twice, and the transport has ignored the copy.
bool IsReplayedHandshake(const ConnectionFailedEventArgs& args) {
  return args.Reason == ConnectionRejectedReason::SignatureRejected && args.Message == "Handshake replay detected";
}

}  // namespace

void ClientInbox::OnPacketReceived(const PacketReceivedEventArgs& args) {
  if (args.Connection->RemoteEndPoint() != _server) return;
  const std::scoped_lock lock(_mutex);
  _batch.Packets.emplace_back(0, args.Payload, ChannelFor(args.IsReliable));
}

void ClientInbox::OnConnectionClosed(const ConnectionEventArgs& args) {
  if (args.Connection->RemoteEndPoint() != _server) return;
  const std::scoped_lock lock(_mutex);
  _batch.IsClosed = true;
}

void ClientInbox::OnConnectionFailed(const ConnectionFailedEventArgs& args) {
  // A failed bind concerns our own socket, so it counts whichever end point it names.
  const bool isOurs = args.EndPoint == _server || args.Reason == ConnectionRejectedReason::BindFailed;
  if (!isOurs || IsReplayedHandshake(args)) return;
  const std::scoped_lock lock(_mutex);
  // The first failure wins until the next Take.
  if (!_batch.Failure) _batch.Failure = args;
}

ClientInbox::Batch ClientInbox::Take() {
  const std::scoped_lock lock(_mutex);
  return std::exchange(_batch, {});
}

}  // namespace RavlinSocket::Adapter
