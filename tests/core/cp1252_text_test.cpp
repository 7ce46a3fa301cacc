/*
 * Checks the conversion between CP1252 bytes and UTF-8 in both directions, then the predicates
 * that judge a text before it is converted: whether it is well-formed UTF-8, and whether it is
 * printable in CP1252, with or without characters an earlier text already holds.
 */
#include "core/text/cp1252_text.h"

#include <gtest/gtest.h>

namespace tempolaris {
namespace {

TEST(Cp1252Text, ConvertsBothWays) {
  struct Case {
    std::string cp1252;
    std::string utf8;
  };
  // The first literal is split because a hex escape takes in every hex digit that follows, so the
  // c of "ck" would join \xFC.
  const Case cases[] = {
      {"Fr\xFChst\xFC"
       "ck",
       "Frühstück"},
      {"Alarm ausgel\xF6st", "Alarm ausgelöst"},
      {"\x80 5", "€ 5"},
      {"\x84Gr\xFC\xDF\x93", "„Grüß“"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Cp1252Text, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  // Includes bytes such as 0x81 to which CP1252 assigns no character; they too must come back
  // unchanged.
  for (int b = 1; b < 256; ++b) {
    all += static_cast<char>(b);
  }
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252Text, UnrepresentableAndMalformedInputBecomesQuestionMarks) {
  // One mark per character, not per byte: these two take six bytes in UTF-8.
  EXPECT_EQ(Utf8ToCp1252("日本"), "??");
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
  EXPECT_EQ(Utf8ToCp1252("\xFF\xFE"), "??");
}

TEST(Cp1252Text, RecognisesUtf8) {
  EXPECT_TRUE(IsValidUtf8("Frühstück"));
  EXPECT_TRUE(IsValidUtf8("ascii only"));
  EXPECT_FALSE(
      IsValidUtf8("Fr\xFChst\xFC"
                  "ck"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // cut short
}

TEST(Cp1252Text, TellsTextThatReachesTheFileUnchanged) {
  struct Case {
    const char* utf8;
    bool accepted;
  };
  // U+0081 (\xC2\x81) is refused as a control character, although its byte survives the round
  // trip.
  const Case cases[] = {
      {"Frühstück", true},  {"€ 5 – „Tee“", true}, {"", true},
      {"Pillen 💊", false},  {"日本", false},       {"Zeile\nzwei", false},
      {"Tab\there", false}, {"\xC2\x81", false},   {"Fr\xFC", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPrintableCp1252(c.utf8), c.accepted) << c.utf8;
  }
}

// A character that a hand-edited text brought along stays editable around it.
TEST(Cp1252Text, PassesCharactersTheKeptTextHoldsAlready) {
  EXPECT_TRUE(IsPrintableCp1252Besides("Tab\there", "Tab\t"));
  EXPECT_FALSE(IsPrintableCp1252Besides("Tab\there", "Tab"));
  EXPECT_FALSE(IsPrintableCp1252Besides("Pillen \xF0\x9F\x92\x8A", "Pillen ?"));
  // The explicit length keeps the NUL inside the string; a plain literal would end at "A" and
  // pass.
  EXPECT_FALSE(IsPrintableCp1252Besides(std::string("A\0B", 3), "AB"));
  EXPECT_TRUE(IsPrintableCp1252Besides("Fr\xC3\xBChst\xC3\xBC", ""));
}

}  // namespace
}  // namespace tempolaris
