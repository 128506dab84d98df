/*
 * Checks the small helpers for names, text bytes, array segments and type sizes, mostly by
 * comparing inputs with expected outputs. The size test alone uses the log fixture, because that
 * helper reports a failure through the logger and returns zero.
 */
#include <array>
#include <tuple>

#include "platform/runtime/Text.h"
#include "tests/util/LogFixture.h"
#include "util/ArraySegmentExtensions.h"
#include "util/ManagedSizeOf.h"
#include "util/StringExtensions.h"

namespace Brevon::Extensions {
namespace {

using SizeOf = LogFixture;

TEST(Names, MembersBecomePascalCase) {
  // Leading characters are dropped only when a lower-case letter follows that can be raised.
  // `_Count` and `_9lives` therefore come back whole, underscore included.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"_count", "Count"}, {"count", "Count"},    {"_Count", "_Count"}, {"_9lives", "_9lives"}, {"", ""},
      {" ?!", " ?!"},      {"…éclair", "Éclair"}, {"\xFFx", "X"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(MemberToPascalCase(name), expected);
}

TEST(Names, PascalCaseBecomesAMemberWithOnePrefix) {
  // Just the first letter is lowered, so `AB` with prefix `ab` gives `abaB`. A prefix that is
  // already there is not doubled: `_Count` gives `_count`.
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"MaxSize", "_", "_maxSize"}, {"_Count", "_", "_count"}, {"Count", "", "count"},     {"AB", "ab", "abaB"},
      {"m_Size", "m_", "m_Size"},   {"__", "_", "__"},         {"Éclair", "_", "_éclair"},
  };
  for (const auto& [name, prefix, expected] : cases) EXPECT_EQ(PascalCaseToMember(name, prefix), expected);
}

TEST(Bytes, OnlyValidTextIsEncoded) {
  for (const std::string_view text : {"", "dé🎲"}) EXPECT_EQ(Platform::AsText(ToBytesNonAllocated(text)), text);
  EXPECT_THROW(ToBytesNonAllocated("\xED\xA0\x80"), std::invalid_argument);
}

TEST(Segments, AreWalkedFromTheirOffsetForTheirCount) {
  std::array numbers{0, 1, 2, 3, 4, 5};
  std::vector<int> walked;
  // `MoveNext` has to come before the first `Current`. Offset 2 and count 3 give 2, 3 and 4.
  for (auto walk = GetEnumerator(std::span(numbers).subspan(2, 3)); walk.MoveNext();) walked.push_back(walk.Current());
  EXPECT_EQ(walked, (std::vector{2, 3, 4}));
  EXPECT_FALSE(GetEnumerator(std::span<int>()).MoveNext());
}

TEST_F(SizeOf, ATypeWithoutANativeLayoutGivesZeroAndOneError) {
  EXPECT_EQ(Performance::ManagedSizeOf<Logging::LoggerLevel>::Value(), 1);
  EXPECT_EQ(Performance::ManagedSizeOf<RecordingLogger>::Value(), 0);
  // Asking again gives zero without a second error in the log.
  EXPECT_EQ(Performance::ManagedSizeOf<RecordingLogger>::Value(), 0);
  EXPECT_EQ(TakeLog(), Lines{"E [ManagedSizeOf::Measure]: Type [Brevon::RecordingLogger] caused an exception: [It has "
                             "no native layout]."});
}

}  // namespace
}  // namespace Brevon::Extensions
