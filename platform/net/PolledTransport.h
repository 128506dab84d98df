#pragma once

#include <array>

#include "platform/net/Transport.h"

namespace Platform {

/// The settings and the life cycle of a transport that does all its work on the main thread.
/// Starting and Stopping are reported at the call, Started and Stopped by a later PumpIncoming.
class PolledTransport : public Transport {
 public:
  bool StartConnection(Role side) final;
  bool StopConnection(Role side) final;
  LocalState State(Role side) const final { return Of(side).State; }
  void PumpIncoming(Role side) final;
  std::size_t Mtu(Channel) const final { return 1200; }

  double TimeoutSeconds(Role side) const final { return Of(side).TimeoutSeconds; }
  void SetTimeoutSeconds(double seconds, Role side) final { Of(side).TimeoutSeconds = seconds; }
  int MaximumClients() const final { return _maximumClients; }
  void SetMaximumClients(int count) final { _maximumClients = count; }
  std::string ClientAddress() const final { return _clientAddress; }
  void SetClientAddress(std::string address) final { _clientAddress = std::move(address); }
  std::string BindAddress(AddressType type) const final { return _bindAddresses[type == AddressType::IPv6]; }
  void SetBindAddress(std::string address, AddressType type) final {
    _bindAddresses[type == AddressType::IPv6] = std::move(address);
  }
  std::uint16_t Port() const final { return _port; }
  void SetPort(std::uint16_t port) final { _port = port; }

 protected:
  /// Logs the reason when it fails.
  virtual bool Open(Role side) = 0;
  /// Tells the other end. Raises no event.
  virtual void Close(Role side) = 0;
  /// Raises the events of an open side, the client's Started among them. Any handler may close or reopen the side.
  virtual void Poll(Role side) = 0;

  void Report(Role side, LocalState state);

 private:
  struct Side {
    LocalState State = LocalState::Stopped;
    double TimeoutSeconds = 15;
  };

  Side& Of(Role side) { return _sides[side == Role::Server]; }
  const Side& Of(Role side) const { return _sides[side == Role::Server]; }

  std::array<Side, 2> _sides;
  int _maximumClients = 4095;
  std::string _clientAddress = "localhost";
  std::array<std::string, 2> _bindAddresses;
  std::uint16_t _port = 7770;
};

}  // namespace Platform
