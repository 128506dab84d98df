/*
 * Thin wrappers over libsodium for random bytes, SHA-256, HMAC-SHA-256 and the comparison of
 * secrets. Those that produce bytes start the library through EnsureReady first.
 */
#include "platform/runtime/Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace Platform {
namespace {

void EnsureReady() {
  // sodium_init gives 1 when it has run before, so only a negative result is a failure. The static
  // keeps the answer, so after a failure later calls throw as well.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("The cryptographic library could not start.");
}

}  // namespace

void RandomBytes(std::span<std::uint8_t> bytes) {
  EnsureReady();
  if (!bytes.empty()) randombytes_buf(bytes.data(), bytes.size());
}

Digest Sha256(std::span<const std::uint8_t> message) {
  EnsureReady();
  Digest digest;
  crypto_hash_sha256(digest.data(), message.data(), message.size());
  return digest;
}

Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  EnsureReady();
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.data(), key.size());
  crypto_auth_hmacsha256_update(&state, message.data(), message.size());
  Digest digest;
  crypto_auth_hmacsha256_final(&state, digest.data());
  return digest;
}

bool SecretsEqual(std::span<const std::uint8_t> left, std::span<const std::uint8_t> right) {
  // Sizes come first, as sodium_memcmp reads equally many bytes from both sides.
  return left.size() == right.size() && sodium_memcmp(left.data(), right.data(), left.size()) == 0;
}

}  // namespace Platform
