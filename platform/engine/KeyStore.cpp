/*
 * Encrypts texts with libsodium's secretbox and opens them again, both under the key that TheKey
 * makes or loads on first use. Open gives nothing for a text that lacks the mark, is malformed,
 * was altered or was sealed under another key.
 */
#include "platform/engine/KeyStore.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/runtime/Crypto.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace Platform {
namespace {

// A sealed text is the mark, then the nonce and the box in hexadecimal.
constexpr std::string_view Mark = "sealed:";
constexpr std::size_t NonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t Overhead = NonceBytes + crypto_secretbox_MACBYTES;

/// Takes the file's key if it holds one, and otherwise stores this one.
void AgreeOnKey(const std::filesystem::path& file, std::span<std::uint8_t, crypto_secretbox_KEYBYTES> key) {
  std::filesystem::create_directories(file.parent_path());
  // Reading and replacing happen under one lock, so two processes starting together end up with
  // the same key.
  const FileLock lock(file.string() + ".lock");
  const auto stored = ReadFile(file);
  if (stored && stored->size() == key.size()) {
    std::ranges::copy(AsBytes(*stored), key.begin());
  } else {
    ReplaceFile(file, AsText(key));
  }
}

}  // namespace

bool KeyStore::IsSealed(std::string_view text) { return text.starts_with(Mark); }

std::string KeyStore::Seal(std::string_view secret) {
  // A 5-byte secret takes 24 bytes of nonce, 16 of authentication tag and 5 of text: 45 bytes, or
  // 90 digits after the mark.
  std::vector<std::uint8_t> bytes(Overhead + secret.size());
  RandomBytes(std::span(bytes).first(NonceBytes));
  crypto_secretbox_easy(&bytes[NonceBytes], AsBytes(secret).data(), secret.size(), bytes.data(), TheKey().data());
  return std::string(Mark) + ToHex(bytes);
}

std::optional<std::string> KeyStore::Open(std::string_view sealed) {
  if (!IsSealed(sealed)) return std::nullopt;
  const std::string_view hex = sealed.substr(Mark.size());
  // Halving rounds down, so with an odd number of digits the last one does not fit and decoding
  // fails.
  std::vector<std::uint8_t> bytes(hex.size() / 2);
  // This also keeps the subtraction of Overhead below from wrapping round.
  if (bytes.size() < Overhead) return std::nullopt;
  if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, nullptr, nullptr) != 0) {
    return std::nullopt;
  }

  const auto box = std::span(bytes).subspan(NonceBytes);
  if (crypto_secretbox_open_easy(box.data(), box.data(), box.size(), bytes.data(), TheKey().data()) != 0) {
    return std::nullopt;
  }
  return std::string(AsText(box.first(bytes.size() - Overhead)));
}

const KeyStore::Key& KeyStore::TheKey() {
  if (_key) return *_key;
  // The random key is in place before the file is tried, so if that fails it serves for this run.
  RandomBytes(_key.emplace());
  try {
    if (!_file.empty()) AgreeOnKey(_file, *_key);
  } catch (const std::system_error& failure) {
    Log::Warning(std::string("Could not keep the app's key: ") + failure.what());
  }
  return *_key;
}

}  // namespace Platform
