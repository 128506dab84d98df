#pragma once

#include <array>
#include <cstdint>
#include <span>

// Safe on any thread.
namespace Platform {

using Digest = std::array<std::uint8_t, 32>;

/// Fills the bytes from the system's cryptographic random source.
void RandomBytes(std::span<std::uint8_t> bytes);

Digest Sha256(std::span<const std::uint8_t> message);
Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

/// Compares in a time that depends on the lengths alone.
bool SecretsEqual(std::span<const std::uint8_t> left, std::span<const std::uint8_t> right);

}  // namespace Platform
