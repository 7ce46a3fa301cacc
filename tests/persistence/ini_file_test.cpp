/*
 * Checks IniDocument from bytes to bytes: Parse takes the content of a file, lookups and writes
 * work on the document in memory, and Serialize gives the bytes to save. Names and values cross
 * the interface in Windows-1252 whatever the encoding of the file, so the tables expect
 * Windows-1252 even for UTF-8 input. Parse judges the encoding from the bytes alone, and a single
 * write can tip that judgement. Many write tests therefore parse the serialized result again
 * instead of relying on the document in memory.
 */
#include "persistence/ini_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "case_name.h"

namespace tempolaris {
namespace {

// "Frühstück" and "ausgelöst" in the two encodings a settings file may use.
const std::string kFruehstueckCp1252 =
    "Fr\xFChst\xFC"
    "ck";
// Cut before "ck" because a hex escape takes in all hex digits that follow, and "c" is one.
const std::string kFruehstueckUtf8 =
    "Fr\xC3\xBChst\xC3\xBC"
    "ck";
const std::string kAusgeloestCp1252 = "Alarm ausgel\xF6st";

// One lookup in one file. The default is mostly "d", a value that no file of the table holds, so
// an expected "d" means that the key was not found.
struct StringCase {
  const char* what;
  std::string file;
  std::string section;
  std::string key;
  std::string default_value;
  std::string expected;
};

void PrintTo(const StringCase& c, std::ostream* os) {
  *os << c.what;
}

class IniStringRead : public ::testing::TestWithParam<StringCase> {};

TEST_P(IniStringRead, FindsTheValueByTheWindowsRules) {
  const StringCase& c = GetParam();
  const IniDocument doc = IniDocument::Parse(c.file);
  EXPECT_EQ(doc.ReadString(c.section, c.key, c.default_value), c.expected) << c.what;
}

// 3000 characters, 953 more than the 2047 that ReadString returns.
const std::string kLongValue(3000, 'a');

// A default is trimmed differently from a stored value: "  Mittag        " keeps its leading
// blanks, while a stored value loses the blanks on both sides. A key with nothing after "=" is
// present and gives "", not the default. "[B" without its bracket opens no section, so the k below
// it still belongs to A. The binary case passes its length, because a string made from the bare
// pointer would end at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniStringRead,
    ::testing::Values(
        StringCase{"names ignore letter case", "[alarm-texte]\nALARMTEXT01=Hallo\n", "Alarm-Texte",
                   "AlarmText01", "d", "Hallo"},
        StringCase{"names ignore surrounding blanks", "[ Parameter-Record ]\n  Start-Option1 =1\n",
                   "Parameter-Record", "Start-Option1    ", "d", "1"},
        StringCase{"Latin-1 letters fold too", "[A]\nALARM AUSGEL\xD6ST=7\n", "a",
                   kAusgeloestCp1252, "d", "7"},
        StringCase{"value loses surrounding blanks", "[A]\nk=  \t a b \t \n", "A", "k", "d", "a b"},
        StringCase{"missing key: default loses trailing blanks only", "[A]\n", "A", "k",
                   "  Mittag        ", "  Mittag"},
        StringCase{"missing key: Windows-1252 default", "", "Alarm-Texte", "AlarmText01",
                   kFruehstueckCp1252 + "     ", kFruehstueckCp1252},
        StringCase{"present empty value is not the default", "[A]\nk=\n", "A", "k", "d", ""},
        StringCase{"value cut to 2047 characters", "[A]\nk=" + kLongValue + "\n", "A", "k", "d",
                   std::string(IniDocument::kMaxValueLength, 'a')},
        StringCase{"CRLF lines", "[A]\r\nk=v\r\nj=w\r\n", "A", "k", "d", "v"},
        StringCase{"Windows-1252 key with 0xF6 in a CRLF file",
                   "[Alarm-Parameter01]\r\n" + kAusgeloestCp1252 + "=1\r\n", "Alarm-Parameter01",
                   kAusgeloestCp1252, "d", "1"},
        StringCase{"Windows-1252 value", "[T]\nx=" + kFruehstueckCp1252 + "\n", "T", "x", "d",
                   kFruehstueckCp1252},
        StringCase{"UTF-8 value of a hand-edited file", "[T]\nx=" + kFruehstueckUtf8 + "\n", "T",
                   "x", "d", kFruehstueckCp1252},
        StringCase{"UTF-8 key of a hand-edited file", "[A]\nAlarm ausgel\xC3\xB6st=1\n", "A",
                   kAusgeloestCp1252, "d", "1"},
        StringCase{"UTF-8 file with a byte order mark", "\xEF\xBB\xBF[T]\nx=" + kFruehstueckUtf8,
                   "T", "x", "d", kFruehstueckCp1252},
        StringCase{"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", "d", "d"},
        StringCase{"key before any section", "k=1\n[A]\n", "A", "k", "d", "d"},
        StringCase{"comment line is no key", "[A]\n;k=1\n#k=2\n", "A", "k", "d", "d"},
        StringCase{"line without '=' is no key", "[A]\nk\n", "A", "k", "d", "d"},
        StringCase{"unclosed bracket starts no section", "[A]\n[B\nk=1\n", "A", "k", "d", "1"},
        StringCase{"first of two equal keys", "[A]\nk=1\nK=2\n", "A", "k", "d", "1"},
        StringCase{"'=' inside the value", "[A]\nk=a=b\n", "A", "k", "d", "a=b"},
        StringCase{"binary junk",
                   std::string("\x7F"
                               "ELF\x02\x01\x00\x00\xFF\xD8[\x01\n=\x00",
                               16),
                   "A", "k", "d", "d"},
        StringCase{"empty file", "", "A", "k", "d", "d"}),
    testing::ByWhat());

// `value` is the raw text after "k=", blanks included.
struct IntegerCase {
  const char* value;
  std::int32_t expected;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << '"' << c.value << '"';
}

class IniIntegerRead : public ::testing::TestWithParam<IntegerCase> {};

// No text in the table parses to 42, so an expected kDefault can only come from the fallback.
constexpr std::int32_t kDefault = 42;

TEST_P(IniIntegerRead, ParsesOrFallsBackToTheDefault) {
  const IntegerCase& c = GetParam();
  const IniDocument doc = IniDocument::Parse(std::string("[S]\nk=") + c.value + "\n");
  EXPECT_EQ(doc.ReadInteger("S", "k", kDefault), c.expected) << "value \"" << c.value << "\"";
}

// "0x" and "$" both mark hexadecimal: "$18" is 1 * 16 + 8 = 24. Leading zeros do not mean octal,
// so "007" is 7. 2147483648 is one above the largest 32-bit value and gives the default instead of
// wrapping round; 0x80000000 is the same number and is not taken as a negative bit pattern. Text
// that is a number only in part, such as "12abc" or "1.5", is refused as a whole. In test names
// the signs drop out, so the empty text becomes "_16" and the index keeps the names apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerRead,
    ::testing::Values(IntegerCase{"17", 17}, IntegerCase{"-5", -5}, IntegerCase{"+8", 8},
                      IntegerCase{"007", 7}, IntegerCase{"  12  ", 12}, IntegerCase{"0x18", 24},
                      IntegerCase{"0X1f", 31}, IntegerCase{"$18", 24}, IntegerCase{"$fF", 255},
                      IntegerCase{"-0x10", -16}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      IntegerCase{"2147483648", kDefault}, IntegerCase{"-2147483649", kDefault},
                      IntegerCase{"0x80000000", kDefault},
                      IntegerCase{"99999999999999999999999", kDefault}, IntegerCase{"", kDefault},
                      IntegerCase{"abc", kDefault}, IntegerCase{"12abc", kDefault},
                      IntegerCase{"1 2", kDefault}, IntegerCase{"1.5", kDefault},
                      IntegerCase{"0x", kDefault}, IntegerCase{"$", kDefault},
                      IntegerCase{"-", kDefault}, IntegerCase{"0x1g", kDefault},
                      IntegerCase{"--1", kDefault}),
    [](const auto& info) { return testing::CaseName(info.param.value, info.index); });

// The table's tests run as Cases/IniIntegerRead, so this plain suite of the same name does not
// clash with them.
TEST(IniIntegerRead, MissingKeyGivesTheDefault) {
  EXPECT_EQ(IniDocument::Parse("[S]\n").ReadInteger("S", "k", kDefault), kDefault);
}

TEST(IniBoolRead, AnyNonZeroIntegerIsTrue) {
  const IniDocument doc = IniDocument::Parse("[S]\nzero=0\ntwo=2\nminus=-1\nhex=$10\njunk=ja\n");
  // The default passed for a valid number is the opposite of the expected result, so a fallback
  // cannot pass for a parsed value. "ja" is no integer and gives back whichever default was
  // passed.
  EXPECT_FALSE(doc.ReadBool("S", "zero", true));
  EXPECT_TRUE(doc.ReadBool("S", "two", false));
  EXPECT_TRUE(doc.ReadBool("S", "minus", false));
  EXPECT_TRUE(doc.ReadBool("S", "hex", false));
  EXPECT_TRUE(doc.ReadBool("S", "junk", true));
  EXPECT_FALSE(doc.ReadBool("S", "junk", false));
  EXPECT_TRUE(doc.ReadBool("S", "missing", true));
}

TEST(IniWrite, IntoAnEmptyDocumentCreatesSectionAndKeyAsPassed) {
  IniDocument doc;
  doc.WriteString("Last start", "1:", "14:05:09");
  doc.WriteInteger("Parameter-Record", "Start-Option1    ", 1);
  doc.WriteBool("Alarm-Parameter01", kAusgeloestCp1252, false);
  // Sections appear in the order of the writes, with an empty line between them. Names are stored
  // just as passed, with the blanks after "Start-Option1" too, although lookups ignore those
  // blanks. A bool is stored as 1 or 0, and a document that started empty gets plain LF line ends.
  EXPECT_EQ(doc.Serialize(),
            "[Last start]\n1:=14:05:09\n\n"
            "[Parameter-Record]\nStart-Option1    =1\n\n"
            "[Alarm-Parameter01]\n" +
                kAusgeloestCp1252 + "=0\n");
}

TEST(IniWrite, ReplacesOnlyTheKeyAndKeepsEverythingElse) {
  const std::string original =
      "; hand-written note\r\n"
      "[WindowPosition]\r\n"
      "  left = 5\r\n"
      "Top=6\r\n"
      "\r\n"
      "[Fremd]\r\n"
      "Left=99\r\n"
      "odd line without equals\r\n"
      "[Letzte]\r\n"
      "x=1";
  IniDocument doc = IniDocument::Parse(original);
  doc.WriteInteger("WINDOWPOSITION", "Left", 7);     // existing key, other spelling
  doc.WriteInteger("WindowPosition", "Width", 685);  // new key in an existing section
  doc.WriteString("Neu", "k", "v");                  // new section at the end
  // In "  left = 5" the value alone is exchanged; the indent, the spelling and the blanks round
  // "=" stay. Width goes after the last key of its section, in front of the empty line that
  // separates it from [Fremd]. "x=1" had no line end and gets one before the new section starts,
  // and added lines use CRLF as the rest of the file does.
  EXPECT_EQ(doc.Serialize(),
            "; hand-written note\r\n"
            "[WindowPosition]\r\n"
            "  left = 7\r\n"
            "Top=6\r\n"
            "Width=685\r\n"
            "\r\n"
            "[Fremd]\r\n"
            "Left=99\r\n"
            "odd line without equals\r\n"
            "[Letzte]\r\n"
            "x=1\r\n"
            "\r\n"
            "[Neu]\r\n"
            "k=v\r\n");
}

TEST(IniWrite, EachWriteReplacesTheValue) {
  IniDocument doc;
  doc.WriteInteger("S", "Reserve          ", 1);
  doc.WriteInteger("S", "reserve", 0);
  // The second write finds the key in spite of its other spelling and replaces the value. The name
  // stays as first written, and no second line appears.
  EXPECT_EQ(doc.Serialize(), "[S]\nReserve          =0\n");
  EXPECT_EQ(doc.ReadInteger("S", "Reserve", kDefault), 0);
}

TEST(IniWrite, AnAsciiFileIsWrittenInWindows1252) {
  IniDocument doc = IniDocument::Parse("[A]\nx=1\n");
  // Pure ASCII bytes are the same in both encodings; such a file counts as Windows-1252.
  EXPECT_EQ(doc.encoding(), IniEncoding::Cp1252);
  // The byte 0xF6 followed by "s" is not well-formed UTF-8, so the result will be taken as
  // Windows-1252 again and the bytes can be stored as passed.
  doc.WriteString("A", kAusgeloestCp1252, kFruehstueckCp1252);
  EXPECT_EQ(doc.Serialize(), "[A]\nx=1\n" + kAusgeloestCp1252 + "=" + kFruehstueckCp1252 + "\n");
}

TEST(IniWrite, AHandEditedUtf8FileStaysUtf8AndLosesNothing) {
  // A comment with a character Windows-1252 cannot hold, and a byte order mark.
  const std::string original =
      "\xEF\xBB\xBF# Wecker \xE2\x8F\xB0 \xE2\x80\x93 von Hand\n"
      "[Alarm-Texte]\n"
      "AlarmText01=" +
      kFruehstueckUtf8 + "\n";
  IniDocument doc = IniDocument::Parse(original);
  ASSERT_EQ(doc.encoding(), IniEncoding::Utf8);
  // Passed as the single byte 0xFC, stored as C3 BC, since the document is UTF-8.
  doc.WriteString("Alarm-Texte", "AlarmText02", "Tier f\xFCttern");
  doc.WriteBool("Alarm-Parameter01", kAusgeloestCp1252, true);
  // The old content has to come back byte for byte as the start of the new one. The clock sign in
  // the comment has no Windows-1252 form, so text that is not written to must not take a detour
  // through that encoding.
  EXPECT_EQ(doc.Serialize(), original +
                                 "AlarmText02=Tier f\xC3\xBCttern\n"
                                 "\n[Alarm-Parameter01]\nAlarm ausgel\xC3\xB6st=1\n");
  EXPECT_EQ(IniDocument::Parse(doc.Serialize()).ReadString("Alarm-Texte", "AlarmText02", ""),
            "Tier f\xFCttern");
}

TEST(IniWrite, ALineBreakInAValueCannotPlantKeys) {
  IniDocument doc;
  // Kept as they are, the line breaks would make evil=1 a key of its own in the next Parse.
  doc.WriteString("S", "text", "a\nb\r\n[S]\nevil=1");
  const IniDocument reread = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(reread.ReadInteger("S", "evil", kDefault), kDefault);
  // CR and LF each become one blank, so the CRLF after "b" shows as two.
  EXPECT_EQ(reread.ReadString("S", "text", ""), "a b  [S] evil=1");
}

TEST(IniWrite, IntoJunkKeepsTheJunkAndAddsTheKey) {
  // The length is given because the text begins with a zero byte: four bytes and then the five of
  // " junk".
  const std::string junk("\x00\x01\xFE\xFF junk", 9);
  IniDocument doc = IniDocument::Parse(junk);
  doc.WriteInteger("S", "k", 3);
  // The first line feed ends the junk line, which had no line end; the second makes the empty line
  // before a new section.
  EXPECT_EQ(doc.Serialize(), junk + "\n\n[S]\nk=3\n");
  EXPECT_EQ(IniDocument::Parse(doc.Serialize()).ReadInteger("S", "k", kDefault), 3);
}

// A file whose last line has no line end, as a hand edit leaves it: the
// written key gets a line of its own, and the old last line keeps its value.
struct AppendCase {
  const char* what;
  std::string file;
  std::string section;
  std::string key;
  std::string value;
  std::string expected;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << c.what;
}

class IniWriteAfterALastLineWithoutLineEnd : public ::testing::TestWithParam<AppendCase> {};

TEST_P(IniWriteAfterALastLineWithoutLineEnd, PutsTheKeyOnALineOfItsOwn) {
  const AppendCase& c = GetParam();
  const IniDocument before = IniDocument::Parse(c.file);
  // Parsed twice, so that `before` keeps the state without the write for the comparison at the
  // end.
  IniDocument doc = IniDocument::Parse(c.file);
  doc.WriteString(c.section, c.key, c.value);
  EXPECT_EQ(doc.Serialize(), c.expected);
  const IniDocument reread = IniDocument::Parse(doc.Serialize());
  // Find gives an optional, so a missing key cannot pass for an empty value as it could with
  // ReadString and a default of "".
  EXPECT_EQ(reread.Find(c.section, c.key), c.value);
  // The line the key was put after reads as before.
  const std::size_t last_line = c.file.rfind('\n') + 1;  // npos + 1 == 0
  const std::string last = c.file.substr(last_line);
  // For "[=]=" the last line is the section line itself, and this gives "[". The check below then
  // compares two lookups of the same name, before and after.
  const std::string last_key = last.substr(0, last.find('='));
  // For "x=1\r" this shows that the CR still belongs to the value. A bare LF put after it would
  // have made the two a CRLF line end and taken the CR out of the value.
  EXPECT_EQ(reread.Find(c.section, last_key), before.Find(c.section, last_key));
}

// "[=]=" opens a section named "=", although the line ends in an equals sign after the bracket; a
// key written to that section has to go below the line and not into it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteAfterALastLineWithoutLineEnd,
    ::testing::Values(AppendCase{"Autostart without line end",
                                 "[Parameter-Record]\nAutostart        =0", "Parameter-Record",
                                 "Kanal1-Ton       ", "1",
                                 "[Parameter-Record]\nAutostart        =0\nKanal1-Ton       =1\n"},
                      AppendCase{"Top without final newline", "[WindowPosition]\nTop=200",
                                 "WindowPosition", "Left", "5",
                                 "[WindowPosition]\nTop=200\nLeft=5\n"},
                      AppendCase{"the four bytes [=]= and a key into section =", "[=]=", "=", "k",
                                 "v", "[=]=\nk=v\n"},
                      AppendCase{"CRLF file without final line end", "[A]\r\nx=1", "A", "y", "2",
                                 "[A]\r\nx=1\r\ny=2\r\n"},
                      // The lone CR is part of the value; a CRLF after it keeps it there.
                      AppendCase{"last line ending in a lone CR", "[A]\nx=1\r", "A", "y", "2",
                                 "[A]\nx=1\r\r\ny=2\n"}),
    testing::ByWhat());

// A write changes its own line only: after Serialize() and Parse(), every key
// reads back what it read before, and the written key reads back the value
// written, whatever bytes the write and the document hold.
struct Document {
  // A document with its bytes and the keys to be watched. Where no keys are listed, the written
  // key alone is checked.
  const char* what;
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> keys;  // section and key, Windows-1252
};

struct Write {
  const char* what;
  std::string section;
  std::string key;
  std::string value;  // Windows-1252, as every write at the interface
};

void PrintTo(const Document& d, std::ostream* os) {
  *os << d.what;
}

void PrintTo(const Write& w, std::ostream* os) {
  *os << w.what;
}

// "Spaß™" in Windows-1252: its two last bytes are also well-formed UTF-8.
const std::string kSpassCp1252 = "Spa\xDF\x99";

// The documents differ above all in what decides their encoding. Bytes that are well-formed UTF-8
// throughout and not plain ASCII are read as UTF-8; one byte that does not fit, such as a lone FC,
// makes the whole file Windows-1252, even if it begins with the bytes of a byte order mark. A new
// document is most useful where a write moves it from one side to the other.
const Document kDocuments[] = {
    {"two bytes l 02", "l\x02", {}},
    {"ASCII file", "[T]\nx=1\ny=abc\n", {{"T", "x"}, {"T", "y"}}},
    {"Windows CRLF file with 0xF6",
     "[Alarm-Parameter01]\r\n" + kAusgeloestCp1252 +
         "=1\r\nKanal=2\r\n[T]\r\nx=" + kFruehstueckCp1252 + "\r\n",
     {{"Alarm-Parameter01", kAusgeloestCp1252}, {"Alarm-Parameter01", "Kanal"}, {"T", "x"}}},
    {"Windows-1252 file with one value that is not UTF-8",
     "[T]\nx=" + kSpassCp1252 + "\nbad=\xFC\n[Z]\nz=\x80\n",
     {{"T", "x"}, {"T", "bad"}, {"Z", "z"}}},
    {"hand-edited UTF-8 with a byte order mark",
     "\xEF\xBB\xBF# \xE2\x8F\xB0\n[T]\nx=" + kFruehstueckUtf8 + "\n",
     {{"T", "x"}}},
    {"hand-edited UTF-8 without a byte order mark",
     "[T]\nx=\xE2\x82\xAC 5\ny=1\n",
     {{"T", "x"}, {"T", "y"}}},
    {"UTF-8 whose only non-ASCII value is written",
     "[T]\nx=\xC3\xBC\ny=1\n",
     {{"T", "x"}, {"T", "y"}}},
    {"Windows-1252 bytes of a byte order mark",
     "\xEF\xBB\xBF\n[T]\nx=\xFC\ny=\xC3\xBC\n",
     {{"T", "x"}, {"T", "y"}}},
    {"Windows-1252 name of a section",
     "[Gr\xFC\xDF"
     "e]\nk=1\n[T]\nx=2\n",
     {{"Gr\xFC\xDF"
       "e",
       "k"},
      {"T", "x"}}},
    {"last line without line end",
     "[Parameter-Record]\nAutostart        =0",
     {{"Parameter-Record", "Autostart"}}},
    {"the four bytes [=]=", "[=]=", {}},
    {"last line ending in a lone CR", "[T]\nx=1\r", {{"T", "x"}}},
    {"junk", std::string("\x00\x01\xFE\xFF junk\n[T]\nx=\x01", 16), {{"T", "x"}}},
    {"empty", "", {}},
};

// C3 BC is two characters in Windows-1252 but also one well-formed UTF-8 character, so writing it
// can make a file look like UTF-8. A lone FC or 80 does the opposite. The ASCII values over "bad"
// and x take such bytes away instead of adding them.
const Write kWrites[] = {
    {"ASCII value into T x", "T", "x", "plain"},
    {"ASCII value over the only non-UTF-8 value", "T", "bad", "ok"},
    {"ASCII value over x of a non-UTF-8 file", "T", "x", "ok"},
    {"bytes C3 BC into a new key", "S", "k", "\xC3\xBC"},
    {"bytes C3 BC into T x", "T", "x", "\xC3\xBC"},
    {"0xFC into T y", "T", "y", "\xFC"},
    {"Spass into a new section", "Neu", "k", kSpassCp1252},
    {"euro sign", "T", "x", "\x80"},
    {"bytes of a byte order mark", "T", "x", "\xEF\xBB\xBF"},
    {"into section =", "=", "k", "\xC3\xBC"},
    {"into a key after the last line", "Parameter-Record", "Kanal1", "1"},
    {"a Windows-1252 key name", "Alarm-Parameter01", kAusgeloestCp1252, "0"},
    {"a Windows-1252 section name",
     "Gr\xFC\xDF"
     "e",
     "neu", "\xC3\xA4"},
};

using ReadBack = std::vector<std::optional<std::string>>;

// Gives the values in the order of d.keys, so that index i stands for the same key in each result.
// A key that is not found stays an empty optional and differs from a key with an empty value.
ReadBack ReadAll(const IniDocument& doc, const Document& d) {
  ReadBack values;
  for (const auto& [section, key] : d.keys) {
    values.push_back(doc.Find(section, key));
  }
  return values;
}

class IniWriteChangesItsOwnLineOnly : public ::testing::TestWithParam<std::tuple<Document, Write>> {
};

TEST_P(IniWriteChangesItsOwnLineOnly, EveryOtherKeyReadsBackAsBefore) {
  const auto& [d, w] = GetParam();
  IniDocument doc = IniDocument::Parse(d.bytes);
  ReadBack expected = ReadAll(doc, d);
  for (std::size_t i = 0; i < d.keys.size(); ++i) {
    // This comparison is exact, while lookups in the document ignore letter case and outer blanks.
    // A write meant to hit a watched key has to spell it just as the document's list does.
    if (d.keys[i].first == w.section && d.keys[i].second == w.key) {
      expected[i] = w.value;
    }
  }
  doc.WriteString(w.section, w.key, w.value);
  // Checked in memory first and again after the round trip below: values may be right in the
  // document and still come back changed when the saved bytes are taken for the other encoding.
  EXPECT_EQ(ReadAll(doc, d), expected);
  EXPECT_EQ(doc.Find(w.section, w.key), w.value);

  const IniDocument reread = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(ReadAll(reread, d), expected);
  EXPECT_EQ(reread.Find(w.section, w.key), w.value);
}

// Every document meets every write, 14 * 13 = 182 tests. The first one is named
// TwoBytesL02WithASCIIValueIntoTX_0.
INSTANTIATE_TEST_SUITE_P(Cases, IniWriteChangesItsOwnLineOnly,
                         ::testing::Combine(::testing::ValuesIn(kDocuments),
                                            ::testing::ValuesIn(kWrites)),
                         [](const auto& info) {
                           return testing::CaseName(std::string(std::get<0>(info.param).what) +
                                                        " with " + std::get<1>(info.param).what,
                                                    info.index);
                         });

TEST(IniWrite, WellFormedUtf8BytesIntoAnAsciiFileTurnItIntoUtf8) {
  IniDocument doc = IniDocument::Parse("l\x02");
  doc.WriteString("S", "k", "\xC3\xBC");
  // Stored as passed, C3 BC would make the file well-formed UTF-8 and come back as the single
  // character FC. So the document changes to UTF-8 and encodes both characters: C3 becomes C3 83,
  // and BC becomes C2 BC.
  EXPECT_EQ(doc.Serialize(), "l\x02\n\n[S]\nk=\xC3\x83\xC2\xBC\n");
  EXPECT_EQ(doc.encoding(), IniEncoding::Utf8);
  EXPECT_EQ(IniDocument::Parse(doc.Serialize()).ReadString("S", "k", ""), "\xC3\xBC");
}

TEST(IniWrite, OverwritingTheOnlyNonUtf8ValueTurnsTheFileIntoUtf8) {
  IniDocument doc = IniDocument::Parse("[T]\nx=" + kSpassCp1252 + "\nbad=\xFC\n");
  // FC was the one byte that kept this file from being read as UTF-8. Once it is gone, the DF 99
  // in x would be taken for a single UTF-8 character.
  doc.WriteString("T", "bad", "ok");
  // To keep x, the whole document is converted although the write was plain ASCII: DF becomes C3
  // 9F, and 99 becomes E2 84 A2.
  EXPECT_EQ(doc.Serialize(), "[T]\nx=Spa\xC3\x9F\xE2\x84\xA2\nbad=ok\n");
  EXPECT_EQ(IniDocument::Parse(doc.Serialize()).ReadString("T", "x", ""), kSpassCp1252);
}

TEST(IniWrite, AWindowsFileStaysByteIdenticalButForTheWrittenLine) {
  const std::string head = "[Alarm-Parameter01]\r\n" + kAusgeloestCp1252 + "=1\r\n";
  const std::string tail = "[T]\r\nx=" + kFruehstueckCp1252 + "\r\n";
  IniDocument doc = IniDocument::Parse(head + "Kanal=2\r\n" + tail);
  // The FC and F6 bytes elsewhere keep the file Windows-1252, so C3 BC can be stored as passed,
  // unlike in an ASCII file.
  doc.WriteString("Alarm-Parameter01", "Kanal", "\xC3\xBC");
  EXPECT_EQ(doc.Serialize(), head + "Kanal=\xC3\xBC\r\n" + tail);
  // This replaces the value behind a key whose name holds F6. The name stays, and with it a byte
  // that is not UTF-8, so no conversion sets in.
  doc.WriteString("Alarm-Parameter01", kAusgeloestCp1252, "0");
  EXPECT_EQ(doc.Serialize(),
            "[Alarm-Parameter01]\r\n" + kAusgeloestCp1252 + "=0\r\nKanal=\xC3\xBC\r\n" + tail);
  EXPECT_EQ(doc.encoding(), IniEncoding::Cp1252);
}

}  // namespace
}  // namespace tempolaris
