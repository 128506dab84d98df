/*
 * Pins down the edge cases of parsing integers and of trimming, cutting and repairing UTF-8 text,
 * and checks HMAC-SHA256 against a known result.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Crypto.h"
#include "platform/runtime/Text.h"

namespace Platform {
namespace {

TEST(Text, IntegersTakeASignAndSpacesAndNothingElse) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"42", 42},         {" -5\t", -5}, {"+7", 7},   {"-2147483648", INT32_MIN},
      {"2147483648", {}}, {"", {}},      {" ", {}},   {"+", {}},
      {"+-1", {}},        {"- 1", {}},   {"1.0", {}}, {"0x1", {}}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseInteger(text), value) << text;
}

TEST(Text, TrimKnowsUnicodeSpacesAndKeepsInvalidBytes) {
  EXPECT_EQ(Trim("\u00A0\u3000 a b\r\n\u2028"), "a b");
  EXPECT_EQ(Trim(" \xA0 "), "\xA0");
  EXPECT_TRUE(IsBlank("\t\u2003"));
}

TEST(Text, ACutNeverSplitsACharacter) {
  EXPECT_EQ(Utf16Length("é🎲z"), 4u);
  // The die takes two UTF-16 units, so the whole text counts 1 + 2 + 1. A limit of 2 would fall
  // inside the die, which is then left out whole.
  EXPECT_EQ(CutToUtf16("é🎲z", 2), "é");
  EXPECT_EQ(CutToUtf16("é🎲z", 3), "é🎲");
}

TEST(Text, InvalidUtf8IsFoundAndRepaired) {
  // In turn: an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short and a
  // byte that UTF-8 does not use.
  for (const std::string_view bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82", "\xFF"}) {
    EXPECT_FALSE(IsValidUtf8(bad));
    EXPECT_TRUE(IsValidUtf8(RepairUtf8(bad)));
  }
  EXPECT_EQ(RepairUtf8("é\xFFz"), "é\uFFFDz");
}

TEST(Crypto, HmacMatchesThePublishedVector) {
  EXPECT_EQ(ToHex(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
}  // namespace Platform
