#pragma once

#include <functional>
#include <limits>
#include <string>

#include "online/Messages.h"
#include "platform/net/Authenticator.h"
#include "platform/net/Transport.h"

namespace Mirabo::Net {

/// What the next connection asks for.
enum class AuthIntent { ResumeSession, LogIn, SignUp };

/// Both halves of signing in, on the network manager's node. Main thread only.
///
/// On a client it sends the chosen request as soon as the connection starts, stores the identity of a passed answer,
/// and returns to the sign-in scene when the connection drops during play. On a server it answers requests through
/// the three hooks, and tells the network layer whom to let in.
class MiraboAuthenticator final : public Platform::Authenticator {
 public:
  /// Game time between sending a refusal and ending its connection, so that the reason arrives first.
  static constexpr double RejectionGrace = 0.25;
  /// The least real time between two returns to the sign-in scene.
  static constexpr double KickWindow = 5;
  static constexpr const char* Boot = "Boot";

  /// The one initialised last, or null.
  static MiraboAuthenticator* Instance();

  void Initialize(Platform::NetworkManager& network) override;

  // The client's half. The sign-in screen sets these before it connects.
  AuthIntent Intent = AuthIntent::ResumeSession;
  std::string PendingUsername;
  int PendingAvatarId = 0;
  /// Raised for every answer. The identity in a passed one is already in LocalCredentials.
  Platform::Event<const AuthResponseBroadcast&> OnClientResponse;

  // The server's half. Each hook gives the whole answer to send; a request without a hook is refused.
  std::function<AuthResponseBroadcast(const std::string& token)> ResumeSession;
  std::function<AuthResponseBroadcast(const std::string& username)> LogIn;
  std::function<AuthResponseBroadcast(const std::string& username, int avatarId)> SignUp;
  /// Raised with the user id, once the connection has been let in.
  Platform::Event<const Platform::Connection&, const std::string&> OnServerAuthenticated;

 private:
  void OnClientConnectionState(Platform::LocalState state);
  void SendRequest();
  void SignBackIn();
  void OnAuthResponse(const AuthResponseBroadcast& response);
  static void OnRecord(const ProfileRecordBroadcast& record);

  void OnResumeRequest(const Platform::Connection& connection, const SessionResumeBroadcast& request);
  void OnLoginRequest(const Platform::Connection& connection, const LoginRequestBroadcast& request);
  void OnSignUpRequest(const Platform::Connection& connection, const SignUpRequestBroadcast& request);
  void Answer(const Platform::Connection& connection, const auto& hook, const auto&... fields);
  Platform::Routine RejectOnceTheReasonHasGone(Platform::Connection connection);

  double _lastSignBackIn = -std::numeric_limits<double>::infinity();
};

}  // namespace Mirabo::Net
