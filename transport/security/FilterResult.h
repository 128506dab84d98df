/*
 * Lists the outcomes of filtering a datagram and spells them as text.
 */
#pragma once

#include <string>

namespace RavlinSocket::inline Security {

/// The verdict on one datagram.
enum class FilterResult { Allowed, Oversized, Blacklisted, RateLimited, SignatureFailure };

inline std::string ToString(FilterResult result) {
  switch (result) {
    case FilterResult::Allowed: return "Allowed";
    case FilterResult::Oversized: return "Oversized";
    case FilterResult::Blacklisted: return "Blacklisted";
    case FilterResult::RateLimited: return "RateLimited";
    case FilterResult::SignatureFailure: return "SignatureFailure";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer: 7 comes
  // out as "7".
  return std::to_string(static_cast<int>(result));
}

}  // namespace RavlinSocket::inline Security
