#pragma once

#include "transport/security/Signatures.h"

namespace RavlinSocket::Adapter {

/// Derive from these for signatures of your own, and name the result in SecurityConfig's two asset fields.
class SignatureProviderBase : public ISignatureProvider {};
class SignatureValidatorBase : public ISignatureValidator {};

}  // namespace RavlinSocket::Adapter
