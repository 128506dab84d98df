#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/ArrayPool.h"

namespace Brevon::Extensions {

inline constexpr int UnsetIndex = -1;

/// The byte at which the first Unicode letter or decimal digit begins, or UnsetIndex.
int GetFirstLetterOrDigitIndex(std::string_view value);

/// "_count" becomes "Count". A name that begins, punctuation aside, with a capital or a digit stays as it is.
std::string MemberToPascalCase(std::string_view value);

/// "MaxSize" and "_MaxSize" become "_maxSize". A name without a letter or a digit stays as it is.
std::string PascalCaseToMember(std::string_view value, std::string_view prefix = "_");

/// The text's bytes in an array from the shared pool, whose size is their number. Invalid text throws.
/// One thread at a time, like Utf8EncodingPool.
Platform::PooledBytes ToBytesNonAllocated(std::string_view value);

}  // namespace Brevon::Extensions
