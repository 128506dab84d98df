/*
 * Runs both ends of the sign-in exchange. On the client, a started connection sends the request
 * that Intent selects, and a passed response is stored before OnClientResponse is raised. On the
 * server, three thin handlers turn absent fields into empty strings and hand over to Answer, which
 * runs the matching hook, sends its response, and reports the connection as accepted at once or as
 * refused after a delay. Intent and the pending fields are read when the connection starts, so
 * they must be set by then.
 */
#include "online/MiraboAuthenticator.h"

#include "online/ClientSession.h"
#include "online/LocalCredentials.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetworkManager.h"

namespace Mirabo::Net {
namespace {

using Platform::Connection;
using Platform::LocalState;

Platform::Handle<MiraboAuthenticator> instance;

}  // namespace

MiraboAuthenticator* MiraboAuthenticator::Instance() { return instance.Get(); }

void MiraboAuthenticator::Initialize(Platform::NetworkManager& network) {
  Authenticator::Initialize(network);
  instance = this;

  using Self = MiraboAuthenticator;
  constexpr auto Anyone = Platform::Senders::Anyone;
  auto& server = network.Server();
  // Someone asking to sign in is not authenticated yet, hence Anyone. Keep ends these
  // subscriptions when this component is destroyed, so the bound this does not outlive it.
  Keep(server.Subscribe<SessionResumeBroadcast>(std::bind_front(&Self::OnResumeRequest, this), Anyone));
  Keep(server.Subscribe<LoginRequestBroadcast>(std::bind_front(&Self::OnLoginRequest, this), Anyone));
  Keep(server.Subscribe<SignUpRequestBroadcast>(std::bind_front(&Self::OnSignUpRequest, this), Anyone));

  auto& client = network.Client();
  Keep(client.StateChanged.Subscribe(std::bind_front(&Self::OnClientConnectionState, this)));
  Keep(client.Subscribe<AuthResponseBroadcast>(std::bind_front(&Self::OnAuthResponse, this)));
  Keep(client.Subscribe<ProfileRecordBroadcast>(OnRecord));
}

void MiraboAuthenticator::OnClientConnectionState(LocalState state) {
  if (state == LocalState::Started) SendRequest();
  if (state == LocalState::Stopped) SignBackIn();
}

void MiraboAuthenticator::SendRequest() {
  auto& client = Network().Client();
  switch (Intent) {
    case AuthIntent::SignUp: return client.Send(SignUpRequestBroadcast{PendingUsername, PendingAvatarId});
    case AuthIntent::LogIn: return client.Send(LoginRequestBroadcast{PendingUsername});
    default: return client.Send(SessionResumeBroadcast{LocalCredentials::Token()});
  }
}

void MiraboAuthenticator::SignBackIn() {
  const std::string& scene = GetEngine().SceneName();
  // In other scenes, Boot included, a stopped connection changes nothing here.
  if ((scene != "Menu" && scene != "Game") || !ClientSession::SignedInOnline()) return;

  const double now = Time().Real();
  // A stop within the window is dropped, not postponed: after a return at 100 s, one at 103 s is
  // ignored and one at 105 s goes through. The initial minus infinity lets the first pass.
  if (now - _lastSignBackIn < KickWindow) return;
  _lastSignBackIn = now;
  GetEngine().LoadScene(Boot);
}

void MiraboAuthenticator::OnAuthResponse(const AuthResponseBroadcast& response) {
  if (response.Passed) {
    LocalCredentials::Save(response.UserId.value_or(""), response.Username.value_or(""), response.AvatarId,
                           response.Token.value_or(""));
  }
  OnClientResponse.Raise(response);
}

void MiraboAuthenticator::OnRecord(const ProfileRecordBroadcast& record) {
  ClientSession::SetRecord(record.Wins, record.Losses);
}

void MiraboAuthenticator::Answer(const Connection& connection, const auto& hook, const auto&... fields) {
  // Before the hook runs: a request that gets no answer must not make an account or replace a token.
  if (connection.IsAuthenticated()) {
    Network().Server().Disconnect(connection);
    return;
  }

  // Calling an empty std::function would throw, so an unset hook is answered with a reason
  // instead.
  const auto response = hook ? hook(fields...) : AuthResponseBroadcast{.Reason = "Server is not ready."};
  Network().Server().Send(connection, response);
  if (response.Passed) {
    AuthenticationResult.Raise(connection, true);
    OnServerAuthenticated.Raise(connection, response.UserId.value_or(""));
  } else {
    StartRoutine(RejectOnceTheReasonHasGone(connection));
  }
}

void MiraboAuthenticator::OnResumeRequest(const Connection& connection, const SessionResumeBroadcast& request) {
  Answer(connection, ResumeSession, request.Token.value_or(""));
}

void MiraboAuthenticator::OnLoginRequest(const Connection& connection, const LoginRequestBroadcast& request) {
  Answer(connection, LogIn, request.Username.value_or(""));
}

void MiraboAuthenticator::OnSignUpRequest(const Connection& connection, const SignUpRequestBroadcast& request) {
  Answer(connection, SignUp, request.Username.value_or(""), request.AvatarId);
}

// The connection is taken by value because the routine runs on after Answer has returned, when a
// reference could dangle.
Platform::Routine MiraboAuthenticator::RejectOnceTheReasonHasGone(Connection connection) {
  co_await Platform::Seconds(RejectionGrace);
  // The client may have left meanwhile, and another may have its id.
  if (connection.IsActive()) AuthenticationResult.Raise(connection, false);
}

}  // namespace Mirabo::Net
