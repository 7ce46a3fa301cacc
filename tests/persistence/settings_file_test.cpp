/*
 * Checks how settings are stored in an INI file, both as exact bytes and as values read back.
 * Saves run from SettingsFile through PosixFileStore to FaultyCalls, where a test picks the step
 * that fails and reads how often the lock was tried and how long was slept. A SettingsFile
 * remembers things between calls: the alarm texts it last read or wrote, and whether its first
 * read failed. The order of reads and writes on one object therefore matters, and a test that
 * stands for the next program start builds a new one.
 */
#include "persistence/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "case_name.h"
#include "faulty_calls.h"
#include "temp_folder.h"

namespace tempolaris {
namespace {

using testing::FailingStep;
using testing::FaultyCalls;
using testing::kRefusedWriteSteps;
using testing::ReadBytes;
using testing::RefusedStep;
using testing::TempFolder;
using testing::WriteBytes;

// Compares raw memory, so a field later added to the record is covered without a change here.
// Padding bytes, if the record had any, would count as well.
bool SameBytes(const TParameterRecord& a, const TParameterRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBytes(const TAlarmRecord& a, const TAlarmRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Gives each test a folder of its own, with no settings file in it until the test writes one. The
// members depend on each other in order: store_ works through calls_, settings_ through store_,
// and path_ needs folder_.
class SettingsFileTest : public ::testing::Test {
 protected:
  // path_ is declared last, yet it is ready here: a constructor's body runs after all members are
  // initialized.
  SettingsFileTest() { settings_.SetIniFileName(path_); }

  // The file as a document, to look at single keys the way the program reads them.
  IniDocument OnDisk() const { return IniDocument::Parse(ReadBytes(path_)); }

  TempFolder folder_;
  FaultyCalls calls_;
  // Works on calls_ itself, so a step set there in the middle of a test takes effect at the next
  // file access.
  PosixFileStore store_{calls_};
  SettingsFile settings_{store_};
  std::string path_ = folder_.File("Tempolaris.ini");
};

TEST_F(SettingsFileTest, AMissingFileReadsAsDefaults) {
  EXPECT_TRUE(SameBytes(settings_.ReadParameterRecord(), kDefaultParameters));

  AlarmTextArray texts;
  settings_.ReadAlarmTexts(texts);
  // The literal is split because a hex escape takes in every hex digit that follows. Unsplit, the
  // c of "ck" would become part of \xFC.
  EXPECT_EQ(texts[1],
            "Fr\xFChst\xFC"
            "ck");
  EXPECT_EQ(texts[13], "Blutzuckertest");
  EXPECT_EQ(texts[24], "Alarm E");

  // Starts zeroed, which differs from the initial record (its Active is 1), so the comparison
  // below shows that the read filled every slot from 1 up.
  AlarmTableArray table{};
  settings_.ReadAlarmTable(table);
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    EXPECT_TRUE(SameBytes(table[slot], kInitialAlarmRecord)) << "slot " << slot;
  }

  const WindowPosition pos = settings_.LoadWindowPosition();
  EXPECT_EQ(pos.left, 100);
  EXPECT_EQ(pos.top, 100);
  EXPECT_EQ(pos.width, 685);
  EXPECT_EQ(pos.height, 253);
  EXPECT_EQ(pos.state, 1);
}

TEST_F(SettingsFileTest, AFreshStartWritesOnlyTheLastStart) {
  const CivilTime now{2024, 3, 7, 14, 5, 9, 870};
  ASSERT_TRUE(settings_.WriteLastStart(1, now).ok);
  // The key is "1:" with its colon, so the first equals sign ends the key and the time keeps its
  // own colons. The date and the 870 milliseconds are not stored.
  EXPECT_EQ(ReadBytes(path_), "[Last start]\n1:=14:05:09\n");
  ASSERT_TRUE(settings_.WriteLastStart(2, CivilTime{2024, 3, 7, 8, 0, 0, 0}).ok);
  // The second save merges into the file: it adds its key to the section and leaves the first one
  // as it was.
  EXPECT_EQ(ReadBytes(path_), "[Last start]\n1:=14:05:09\n2:=08:00:00\n");
}

TEST_F(SettingsFileTest, ParameterRecordRoundTrips) {
  // The shared reserve key keeps only BackLightOn, so the three share its value here.
  const TParameterRecord params{0,  1,  1, 0, 1, 3, 0, 0, 0, 0, 12, 8,
                                36, 15, 5, 1, 8, 7, 6, 5, 1, 0, 1,  1};
  ASSERT_TRUE(settings_.WriteParameterRecord(params).ok);
  EXPECT_TRUE(SameBytes(settings_.ReadParameterRecord(), params));
}

// Keys are padded with blanks to line up their equals signs, and those blanks are part of the
// bytes written. The strings below have to match them exactly.
TEST_F(SettingsFileTest, TheWrittenFileUsesTheKeysAsTheProgramPassesThem) {
  TParameterRecord params = kDefaultParameters;
  params.Min_Incr = 15;
  ASSERT_TRUE(settings_.WriteParameterRecord(params).ok);
  AlarmTableArray table{};
  table.fill(kInitialAlarmRecord);
  ASSERT_TRUE(settings_.WriteAlarmTable(table, {}).ok);
  const std::string bytes = ReadBytes(path_);
  EXPECT_NE(bytes.find("[Parameter-Record]\nStart-Option1    =0\n"), std::string::npos);
  EXPECT_NE(bytes.find("\nMinuten-Increment=15\n"), std::string::npos);
  EXPECT_NE(bytes.find("\nLCD-Bkg-Color    =2\nAutostart        =1\nKanal1-WAV-Index =1\n"),
            std::string::npos);
  // 4128 is the TimeSort of kInitialAlarmRecord, which fills the whole table here.
  EXPECT_NE(bytes.find("[Alarm-Parameter01]\nTime-Sortierung=4128\nAlarm ist aktiv=1\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("\nAlarm ausgel\xF6st=0\nReserve2       =0\nAlarm gesetz   =0\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("[Alarm-Parameter24]"), std::string::npos);
  // The table has an index 0 besides its 24 slots. Sections are written for 01 to 24, so an index
  // off by one would show here.
  EXPECT_EQ(bytes.find("[Alarm-Parameter25]"), std::string::npos);
}

TEST_F(SettingsFileTest, AlarmTableRoundTripsSlotBySlot) {
  AlarmTableArray table{};
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    const auto n = static_cast<std::uint16_t>(slot);
    // Values vary by slot, so that swapped slots or fields show up. The first one is negative for
    // slot 1 (61 - 100 = -39) and positive from slot 2 on (22). The last two stay inside 16 bits:
    // 65535 - n is near the top, and n * 1000 reaches 24000.
    table[slot] = TAlarmRecord{slot * 61 - 100,
                               1,
                               static_cast<std::uint16_t>(slot % 5),
                               static_cast<std::uint16_t>(slot - 1),
                               static_cast<std::uint16_t>(slot * 2),
                               0,
                               n,
                               static_cast<std::uint8_t>(slot % 2),
                               0,
                               1,
                               0,
                               static_cast<std::uint16_t>(65535 - n),
                               static_cast<std::uint16_t>(n * 1000)};
  }
  // The mark of a deleted alarm has to survive the trip like an ordinary sort value.
  table[24].TimeSort = kDeletedTimeSort;
  ASSERT_TRUE(settings_.WriteAlarmTable(table, {}).ok);
  AlarmTableArray reread{};
  settings_.ReadAlarmTable(reread);
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    EXPECT_TRUE(SameBytes(reread[slot], table[slot])) << "slot " << slot;
  }
}

TEST_F(SettingsFileTest, AlarmTextsRoundTripInWindows1252) {
  AlarmTextArray texts;
  for (int i = 1; i <= kAlarmTextCount; ++i) {
    texts[i] = "Text " + std::to_string(i);
  }
  texts[1] =
      "Fr\xFChst\xFC"
      "ck";
  // An empty text is stored as a key without a value and must come back empty. Only a key that is
  // absent stands for the default.
  texts[2] = "";
  texts[3] = "Tier f\xFCttern";
  ASSERT_TRUE(settings_.WriteAlarmTexts(texts).ok);
  // Looks at the raw bytes: the u with its dots has to be the single byte FC. A conversion to
  // UTF-8 on writing and back on reading would pass the round trip below unnoticed.
  EXPECT_NE(ReadBytes(path_).find("AlarmText01=Fr\xFChst\xFC"
                                  "ck\n"),
            std::string::npos);

  AlarmTextArray reread;
  reread[0] = "";
  settings_.ReadAlarmTexts(reread);
  for (int i = 1; i <= kAlarmTextCount; ++i) {
    EXPECT_EQ(reread[i], texts[i]) << "text " << i;
  }
  EXPECT_EQ(reread[0], "");  // never loaded from the file
}

// Hand-edited in UTF-8: texts the device reads in a lossy form (a character
// outside Windows-1252, more than 2047 characters, blanks around the text).
class HandEditedTexts : public SettingsFileTest {
 protected:
  // Builds one line as such a file holds it, with a two-digit number and a CR LF end: TextLine(2,
  // "Suppe") gives "AlarmText02=Suppe" and the line end.
  static std::string TextLine(int n, const std::string& value) {
    return "AlarmText" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=" + value + "\r\n";
  }
  // 3005 characters, so reading cuts it at 2047 and the closing " Ende" exists only in the file.
  const std::string long_text_ = std::string(3000, 'L') + " Ende";
  const std::string before_texts_ = "[Last start]\r\n1:=07:00:00\r\n[Alarm-Texte]\r\n";
  const std::string after_texts_ = "[Alarm-Parameter01]\r\nAlarm gesetz   =0\r\n";
  // The four escaped bytes are one UTF-8 character. Windows-1252 has no place for it, so it reads
  // as a single question mark.
  const std::string pill_ = TextLine(1, "Pill \xF0\x9F\x92\x8A now");
  const std::string long_ = TextLine(3, long_text_);
  const std::string blanks_ = TextLine(4, "  Abend  ");
  // Built from the members above, so it has to stay below them: members are initialized in the
  // order they are declared.
  const std::string file_ = before_texts_ + pill_ + TextLine(2, "Mittag") + long_ + blanks_ +
                            "; Anmerkung von Hand\r\n" + after_texts_;
};

// Each text is compared with what this object last read, and only a text that differs is written.
// Writing all of them would put the shortened forms from memory over the user's originals, for
// instance "Pill ? now" over the line with the character intact.
TEST_F(HandEditedTexts, SavingWritesOnlyTheChangedTexts) {
  WriteBytes(path_, file_);
  AlarmTextArray texts;
  settings_.ReadAlarmTexts(texts);
  ASSERT_EQ(texts[1], "Pill ? now");
  ASSERT_EQ(texts[3].size(), IniDocument::kMaxValueLength);
  ASSERT_EQ(texts[4], "Abend");

  texts[2] = "Suppe";
  ASSERT_TRUE(settings_.WriteAlarmTexts(texts).ok);
  const std::string first_save = before_texts_ + pill_ + TextLine(2, "Suppe") + long_ + blanks_ +
                                 "; Anmerkung von Hand\r\n" + after_texts_;
  // Equality of the whole file also covers what no key names: the hand-written comment, the CR LF
  // ends and the blanks around "Abend".
  EXPECT_EQ(ReadBytes(path_), first_save);

  // What was written is what a text is compared with next time; a text
  // missing from the file counts as its default.
  texts[24] = "Neu";
  ASSERT_TRUE(settings_.WriteAlarmTexts(texts).ok);
  const std::string second_save = ReadBytes(path_);
  // The line of text 2 still starts at the same offset, so the second save neither moved nor
  // resized anything before it.
  EXPECT_EQ(second_save.find(TextLine(2, "Suppe")), first_save.find(TextLine(2, "Suppe")));
  for (const std::string& kept : {pill_, long_, blanks_}) {
    // The message is cut to 20 characters because the long line alone has over 3000.
    EXPECT_NE(second_save.find(kept), std::string::npos) << kept.substr(0, 20);
  }
  EXPECT_EQ(OnDisk().Find("Alarm-Texte", "AlarmText24"), "Neu");
  // Text 5 has no line in the file and was not changed, so it still equals its default and gets no
  // key.
  EXPECT_EQ(OnDisk().Find("Alarm-Texte", "AlarmText05"), std::nullopt) << "defaults not written";
}

// With nothing changed there is nothing to write: not even a disk that
// refuses every write is asked.
TEST_F(HandEditedTexts, UnchangedTextsWriteNothing) {
  WriteBytes(path_, file_);
  AlarmTextArray texts;
  settings_.ReadAlarmTexts(texts);
  calls_.step = FailingStep::Create;
  // Success while creating a file is set to fail shows that no save was attempted. Unchanged bytes
  // alone would not, since rewriting the same content leaves them equal too.
  EXPECT_TRUE(settings_.WriteAlarmTexts(texts).ok);
  EXPECT_EQ(ReadBytes(path_), file_);
}

// A refused save leaves the text to be written at the next one.
TEST_F(HandEditedTexts, ATextWhoseSaveWasRefusedIsWrittenByTheNext) {
  WriteBytes(path_, file_);
  AlarmTextArray texts;
  settings_.ReadAlarmTexts(texts);
  texts[2] = "Suppe";
  calls_.step = FailingStep::Rename;
  // Only a save that succeeded may change what the next one compares with. If "Suppe" were noted
  // as stored here, the next call would find no difference and write nothing.
  ASSERT_FALSE(settings_.WriteAlarmTexts(texts).ok);
  EXPECT_EQ(ReadBytes(path_), file_);
  calls_.step = FailingStep::None;
  ASSERT_TRUE(settings_.WriteAlarmTexts(texts).ok);
  EXPECT_EQ(OnDisk().Find("Alarm-Texte", "AlarmText02"), "Suppe");
}

// Another copy's change of a text this one did not touch stays.
TEST_F(HandEditedTexts, ATextChangedByAnotherCopyIsNotWrittenBack) {
  WriteBytes(path_, file_);
  AlarmTextArray texts;
  settings_.ReadAlarmTexts(texts);
  SettingsFile other{store_};
  other.SetIniFileName(path_);
  AlarmTextArray others = texts;
  // The second object has to read for itself first, as its comparison rests on its own last read
  // and not on that of settings_.
  other.ReadAlarmTexts(others);
  others[6] = "Brot";
  ASSERT_TRUE(other.WriteAlarmTexts(others).ok);

  // texts[6] still holds the value from before "Brot" was saved. settings_ read that same value,
  // sees no change of its own and leaves the key alone. Comparing with the file as it is now would
  // take the old value for a change and undo "Brot".
  texts[2] = "Suppe";
  ASSERT_TRUE(settings_.WriteAlarmTexts(texts).ok);
  const IniDocument doc = OnDisk();
  EXPECT_EQ(doc.Find("Alarm-Texte", "AlarmText06"), "Brot");
  EXPECT_EQ(doc.Find("Alarm-Texte", "AlarmText02"), "Suppe");
}

TEST_F(SettingsFileTest, WindowPositionRoundTrips) {
  // A window partly beyond the left edge has a negative position, so the sign has to survive the
  // trip.
  const WindowPosition pos{-20, 1400, 700, 260, 2};
  ASSERT_TRUE(settings_.SaveWindowPosition(pos).ok);
  const WindowPosition reread = settings_.LoadWindowPosition();
  EXPECT_EQ(reread.left, -20);
  EXPECT_EQ(reread.top, 1400);
  EXPECT_EQ(reread.width, 700);
  EXPECT_EQ(reread.height, 260);
  EXPECT_EQ(reread.state, 2);
}

// The reserve key keeps only its last write, BackLightOn; the key click has a
// key of its own and must not come back as the backlight.
TEST_F(SettingsFileTest, KeyClickAndBackLightComeBackAsSaved) {
  struct Case {
    std::uint8_t key_click;
    std::uint8_t back_light;
  };
  // All four combinations, because a value taken from the wrong key only shows when the two
  // differ.
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{1, 1}, Case{0, 0}}) {
    const std::string what =
        "key click " + std::to_string(c.key_click) + ", backlight " + std::to_string(c.back_light);
    TParameterRecord params = kDefaultParameters;
    params.KeyClickOn = c.key_click;
    // Set to 1 in every case so that the overwriting shows. With key click 1 and backlight 0 the
    // file ends up with Reserve=0 and Tastenklick=1, and this field comes back as 0.
    params.Reserve7 = 1;
    params.BackLightOn = c.back_light;
    ASSERT_TRUE(settings_.WriteParameterRecord(params).ok) << what;

    // A new object, so the values can come from nowhere but the file.
    SettingsFile next_start{store_};
    next_start.SetIniFileName(path_);
    const TParameterRecord reread = next_start.ReadParameterRecord();
    EXPECT_EQ(reread.KeyClickOn, c.key_click) << what;
    EXPECT_EQ(reread.BackLightOn, c.back_light) << what;
    EXPECT_EQ(reread.Reserve7, c.back_light) << what << ": the reserve key holds the backlight";
    EXPECT_EQ(reread.Reserve8, c.back_light) << what;
    const IniDocument doc = OnDisk();
    EXPECT_EQ(doc.Find("Parameter-Record", "Reserve"), std::to_string(c.back_light)) << what;
    EXPECT_EQ(doc.Find("Parameter-Record", "Tastenklick"), std::to_string(c.key_click)) << what;
  }
}

// Files saved before the key click had its own key hold the backlight under
// "Reserve" and nothing else about the key click.
TEST_F(SettingsFileTest, AFileWithoutTheKeyClickKeyReadsItAsOff) {
  // The 7 shows that any value other than 0 reads as a backlight that is on, and that it still
  // does not leak into the key click.
  for (const char* reserve : {"1", "0", "7"}) {
    WriteBytes(path_, std::string("[Parameter-Record]\r\nStundengong ein  =1\r\n") +
                          "Reserve          =" + reserve + "\r\nAltxt-Anzahl     =24\r\n");
    // The same object follows each newly written file, so a record is read from the disk at every
    // call and not kept from the first one.
    const TParameterRecord params = settings_.ReadParameterRecord();
    EXPECT_EQ(params.KeyClickOn, 0) << "Reserve=" << reserve;
    EXPECT_EQ(params.BackLightOn, reserve[0] != '0' ? 1 : 0) << "Reserve=" << reserve;
  }
}

// Written into an older file, the new key joins the section and the shared
// key stays where and as it was.
TEST_F(SettingsFileTest, TheKeyClickKeyJoinsAnOlderFileAndTheReserveKeyStays) {
  const std::string older =
      "[Parameter-Record]\r\nStundengong ein  =1\r\nReserve          =1\r\n"
      "Kanal4-Alarm     =0\r\n";
  WriteBytes(path_, older);
  TParameterRecord params = settings_.ReadParameterRecord();
  params.KeyClickOn = 1;
  ASSERT_TRUE(settings_.WriteParameterRecord(params).ok);
  const std::string bytes = ReadBytes(path_);
  // The values saved equal those read, so the old lines keep their bytes and the new keys follow
  // them. The old content is therefore a prefix of the new one.
  EXPECT_TRUE(bytes.starts_with(older)) << bytes;
  // The added line ends in CR LF because the file it joins does. In a new file the same writer
  // uses a bare line feed.
  EXPECT_NE(bytes.find("\r\nTastenklick      =1\r\n"), std::string::npos) << bytes;
  EXPECT_EQ(settings_.ReadParameterRecord().KeyClickOn, 1);
}

// Three fields share the one key but not its default: without the key the two reserve fields read
// as 0 and the backlight as 1.
TEST_F(SettingsFileTest, AMissingReserveKeyGivesZeroesAndBackLightOn) {
  WriteBytes(path_, "[Parameter-Record]\nStart-Option1    =1\n");
  const TParameterRecord params = settings_.ReadParameterRecord();
  EXPECT_EQ(params.StartOpt1, 1);
  EXPECT_EQ(params.KeyClickOn, 0);
  EXPECT_EQ(params.Reserve7, 0);
  EXPECT_EQ(params.Reserve8, 0);
  EXPECT_EQ(params.BackLightOn, 1);
}

TEST_F(SettingsFileTest, EachParameterGoesBackToItsOwnKey) {
  WriteBytes(path_, "[Parameter-Record]\nKanal1-WAV-Index =5\nKanal3-WAV-Index =7\n");
  TParameterRecord params = settings_.ReadParameterRecord();
  EXPECT_EQ(params.Audio_K1, 5);
  EXPECT_EQ(params.Audio_K3, 7);
  params.Audio_K3 = 2;
  // The whole record is written, not just the changed field. Channels 2 and 4, which the file did
  // not name, therefore appear below with their defaults 2 and 4.
  ASSERT_TRUE(settings_.WriteParameterRecord(params).ok);
  const IniDocument doc = OnDisk();
  EXPECT_EQ(doc.Find("Parameter-Record", "Kanal3-WAV-Index"), "2");
  EXPECT_EQ(doc.Find("Parameter-Record", "Kanal1-WAV-Index"), "5");
  EXPECT_EQ(doc.Find("Parameter-Record", "Kanal2-WAV-Index"), "2");
  EXPECT_EQ(doc.Find("Parameter-Record", "Kanal4-WAV-Index"), "4");
}

TEST_F(SettingsFileTest, HandWrittenKeysAndHexValuesAreRead) {
  // Names match regardless of case and without the padding blanks. That includes the o with dots,
  // D6 here against F6 in the key the program uses, so folding ASCII letters alone would miss
  // "Triggered". Both hex forms count: 0x18 is 24 and $0C is 12.
  WriteBytes(path_,
             "[parameter-record]\r\nalarme-anzahl=0x18\r\nALTXT-ANZAHL = $0C\r\n"
             "[alarm-parameter07]\r\nalarm ausgel\xD6st=1\r\nalarm-stunde=7\r\n");
  const TParameterRecord params = settings_.ReadParameterRecord();
  EXPECT_EQ(params.Alarm_anz, 24);
  EXPECT_EQ(params.Altxt_anz, 12);
  AlarmTableArray table{};
  settings_.ReadAlarmTable(table);
  EXPECT_EQ(table[7].Triggered, 1);
  EXPECT_EQ(table[7].Hour, 7);
}

// Absent fields come from the initial record, for example Active as 1. The minute is different
// because this alarm is set: it gets the mark for an unreadable time instead of a plausible
// number.
TEST_F(SettingsFileTest, MissingAlarmKeysGiveTheInitialRecordsValues) {
  WriteBytes(path_, "[Alarm-Parameter03]\nAlarm-Stunde   =6\nAlarm gesetz   =1\n");
  AlarmTableArray table{};
  settings_.ReadAlarmTable(table);
  EXPECT_EQ(table[3].Active, 1);
  EXPECT_EQ(table[3].TimeSort, kInitialTimeSort);
  EXPECT_EQ(table[3].Hour, 6);
  EXPECT_EQ(table[3].Minute, kUnreadableAlarmTime);
  EXPECT_EQ(table[3].IsSet, 1);
}

// Read as 0, a lost hour would ring the alarm at 00:05 instead of 07:05.
TEST_F(SettingsFileTest, ASetAlarmsUnreadableTimeIsMarkedNotTakenAsZero) {
  struct Case {
    const char* what;
    const char* keys;
    std::uint16_t hour;
    std::uint16_t minute;
  };
  // Each row damages the time in another way: key absent, words, 70000 in a field that ends at
  // 65535, and keys with no value. A part that can be read, such as the 5 or the 7, is kept beside
  // the marked one.
  const Case cases[] = {
      {"hour missing", "Alarm-Minute   =5\n", kUnreadableAlarmTime, 5},
      {"hour not a number", "Alarm-Stunde   =sieben\nAlarm-Minute   =5\n", kUnreadableAlarmTime, 5},
      {"minute beyond its field", "Alarm-Stunde   =7\nAlarm-Minute   =70000\n", 7,
       kUnreadableAlarmTime},
      {"both empty", "Alarm-Stunde   =\nAlarm-Minute   =\n", kUnreadableAlarmTime,
       kUnreadableAlarmTime},
  };
  for (const Case& c : cases) {
    // The same damage is read once for a set alarm and once for one that is not, because only a
    // set alarm gets the mark.
    for (const bool set : {true, false}) {
      WriteBytes(path_, std::string("[Alarm-Parameter02]\nAlarm gesetz   =") + (set ? "1" : "0") +
                            "\n" + c.keys);
      AlarmTableArray table{};
      settings_.ReadAlarmTable(table);
      // An alarm that is not set keeps the plain default, 0.
      const auto unset = [](std::uint16_t v) { return v == kUnreadableAlarmTime ? 0 : v; };
      // For "minute beyond its field" a set alarm gives 7 and the mark, an unset one 7 and 0.
      EXPECT_EQ(table[2].Hour, set ? c.hour : unset(c.hour)) << c.what;
      EXPECT_EQ(table[2].Minute, set ? c.minute : unset(c.minute)) << c.what;
    }
  }
}

// A damaged section name leaves a record's keys under the section before it,
// where the reads of that slot never see them.
TEST_F(SettingsFileTest, RecordsOutsideTheirSectionAreReturnedAsStrays) {
  // Two of the three misplaced records are set and have to be returned. The 06:30 one lands in
  // [Parameter-Record]. The 08:15 one repeats keys that slot 2 already has, and the repetition is
  // what tells it from slot 2's own record. The one at hour 11 is not set, so losing it silences
  // no alarm and it is left out.
  WriteBytes(path_,
             "[Parameter-Record]\nAlarme-Anzahl    =24\n"
             "[Alarm-Parameter01\n"  // damaged: the record falls into [Parameter-Record]
             "Alarm-Stunde   =6\nAlarm-Minute   =30\nAlarm gesetz   =1\n"
             "[Alarm-Parameter02]\nAlarm-Stunde   =7\nAlarm-Minute   =5\nAlarm gesetz   =1\n"
             "AlarmText-Index=2\n"
             "Alarm-Parameter03]\n"  // damaged: its record follows slot 2's
             "Alarm-Stunde   =8\nAlarm-Minute   =15\nAlarm gesetz   =1\nAlarmText-Index=4\n"
             "[Alarm-Parameter04]\nAlarm-Stunde   =9\nAlarm gesetz   =0\n"
             "[Alarm-Parameter05]\nAlarm-Stunde   =10\nAlarm gesetz   =0\n"
             "Alarm-Stunde   =11\nAlarm gesetz   =0\n");  // a stray, but not set
  AlarmTableArray table{};
  const std::vector<TAlarmRecord> strays = settings_.ReadAlarmTable(table);
  // The slots whose section names are damaged read as not set. Their alarms come back in the
  // returned list and are not put into a slot.
  EXPECT_EQ(table[1].IsSet, 0);
  // Of two equal keys in one section the first counts, so slot 2 keeps 7 and not the 8 that
  // follows.
  EXPECT_EQ(table[2].Hour, 7);
  EXPECT_EQ(table[3].IsSet, 0);
  ASSERT_EQ(strays.size(), 2u);
  EXPECT_EQ(strays[0].Hour, 6);
  EXPECT_EQ(strays[0].Minute, 30);
  EXPECT_EQ(strays[1].Hour, 8);
  EXPECT_EQ(strays[1].Minute, 15);
  EXPECT_EQ(strays[1].TextIndex, 4);
}

// One file and one field to read from it. The result is 64 bits wide so that bytes, words and the
// signed 32-bit TimeSort can all be compared without being cut to size.
struct RangeCase {
  const char* what;
  std::string file;
  std::function<std::int64_t(SettingsFile&)> read;
  std::int64_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangeCase. It prints the short name instead of the struct's content.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.what;
}

class FieldRange : public SettingsFileTest, public ::testing::WithParamInterface<RangeCase> {};

// A number too large for its field is neither wrapped nor clamped. 256 in a byte would wrap to 0
// or clamp to 255, but reads as the default 2. In the same way -1 gives 2 and not 255.
TEST_P(FieldRange, AValueThatDoesNotFitReadsAsTheDefault) {
  const RangeCase& c = GetParam();
  WriteBytes(path_, c.file);
  EXPECT_EQ(c.read(settings_), c.expected) << c.what;
}

std::int64_t AudioK2(SettingsFile& s) {
  return s.ReadParameterRecord().Audio_K2;
}
std::int64_t AnzAutoQuit(SettingsFile& s) {
  return s.ReadParameterRecord().AnzAutoQuit;
}
// Reads the table and picks one field of slot 1. A plain function pointer is enough, since the
// lambdas passed in capture nothing and so convert to it.
std::int64_t Slot1(SettingsFile& s, std::int64_t (*field)(const TAlarmRecord&)) {
  AlarmTableArray table{};
  s.ReadAlarmTable(table);
  return field(table[1]);
}
std::int64_t Channel1(SettingsFile& s) {
  return Slot1(s, [](const TAlarmRecord& r) -> std::int64_t { return r.Channel; });
}
std::int64_t HandAck1(SettingsFile& s) {
  return Slot1(s, [](const TAlarmRecord& r) -> std::int64_t { return r.HandAckCount; });
}
std::int64_t TimeSort1(SettingsFile& s) {
  return Slot1(s, [](const TAlarmRecord& r) -> std::int64_t { return r.TimeSort; });
}

// The cases add a single key line to these without a line feed, so each of them also reads a last
// line that has no end.
const std::string kParams = "[Parameter-Record]\n";
const std::string kSlot1 = "[Alarm-Parameter01]\n";

// The cases sit on both sides of each limit: 255 and 256, 65535 and 65536, and 2147483648 as the
// first value past a signed 32-bit field. "07:30" must be refused as a whole, because a parser
// that stops at the first odd character would make it 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldRange,
    ::testing::Values(
        RangeCase{"byte 255 fits", kParams + "Kanal2-WAV-Index=255", AudioK2, 255},
        RangeCase{"byte 256", kParams + "Kanal2-WAV-Index=256", AudioK2, 2},
        RangeCase{"byte -1", kParams + "Kanal2-WAV-Index=-1", AudioK2, 2},
        RangeCase{"byte not a number", kParams + "Al-Autoqu-Anz=zwölf", AnzAutoQuit, 12},
        RangeCase{"byte empty", kParams + "Al-Autoqu-Anz=", AnzAutoQuit, 12},
        RangeCase{"word 65535 fits", kSlot1 + "Anz Quittungen=65535", HandAck1, 65535},
        RangeCase{"word 65536", kSlot1 + "Anz Quittungen=65536", HandAck1, 0},
        RangeCase{"word -1", kSlot1 + "Alarm-Kanal=-1", Channel1, 0},
        RangeCase{"word hex", kSlot1 + "Alarm-Kanal=$3", Channel1, 3},
        RangeCase{"TimeSort negative fits", kSlot1 + "Time-Sortierung=-5", TimeSort1, -5},
        RangeCase{"TimeSort beyond int32", kSlot1 + "Time-Sortierung=2147483648", TimeSort1,
                  kInitialTimeSort},
        RangeCase{"TimeSort not a number", kSlot1 + "Time-Sortierung=07:30", TimeSort1,
                  kInitialTimeSort}),
    testing::ByWhat());

TEST_F(SettingsFileTest, AWriteKeepsOtherSectionsKeysAndComments) {
  const std::string foreign =
      "; von Hand angelegt\n"
      "[Eigenes]\n"
      "Farbe=blau\n"
      "\n"
      "[Parameter-Record]\n"
      "Unbekannt=5\n"
      "; Kommentar im Abschnitt\n";
  WriteBytes(path_, foreign);
  ASSERT_TRUE(settings_.WriteParameterRecord(kDefaultParameters).ok);
  ASSERT_TRUE(settings_.WriteAlarmTexts(kAlarmTextDefaults).ok);
  const std::string bytes = ReadBytes(path_);
  // New keys go in behind the last key of the section, after "Unbekannt=5" and before the comment
  // that closes it.
  EXPECT_TRUE(
      bytes.starts_with("; von Hand angelegt\n[Eigenes]\nFarbe=blau\n\n[Parameter-Record]\n"
                        "Unbekannt=5\nStart-Option1    =0\n"))
      << bytes;
  EXPECT_NE(bytes.find("\n; Kommentar im Abschnitt\n"), std::string::npos);
  EXPECT_EQ(OnDisk().Find("Parameter-Record", "Unbekannt"), "5");
}

// Besides the store's refusals, the settings file must read what it merges into.
std::vector<RefusedStep> SettingsRefusals() {
  std::vector<RefusedStep> cases(std::begin(kRefusedWriteSteps), std::end(kRefusedWriteSteps));
  // A save begins with the file's present content. If that cannot be read, writing would drop
  // everything in it that this save does not set, so the save is refused.
  cases.push_back({"old file unreadable", FailingStep::Read, EACCES,
                   "sie ist nicht lesbar (Keine Berechtigung)"});
  return cases;
}

class RefusedSettingsWrite : public SettingsFileTest,
                             public ::testing::WithParamInterface<RefusedStep> {};

TEST_P(RefusedSettingsWrite, NamesTheFileAndLeavesItByteIdentical) {
  const RefusedStep& c = GetParam();
  const std::string before = "[Last start]\r\n1:=07:00:00\r\n[Parameter-Record]\r\nReserve=1\r\n";
  WriteBytes(path_, before);
  // Read at start; what fails comes later.
  settings_.LoadWindowPosition();
  // Set only after the read above has succeeded. A failing first read would bar the file for the
  // rest of the run, and the saves would give that message instead of the one expected here.
  calls_.step = c.step;
  calls_.error = c.error;

  TParameterRecord params = kDefaultParameters;
  // Differs from the stored Reserve=1, so there is a real change to write.
  params.BackLightOn = 0;
  AlarmTableArray table{};
  table.fill(kInitialAlarmRecord);
  // Every kind of save has to refuse with the same message. The texts are only defaults, but this
  // object has not read the texts before, so they are not skipped as unchanged.
  const WriteResult results[] = {
      settings_.WriteLastStart(2, CivilTime{}), settings_.SaveWindowPosition(WindowPosition{}),
      settings_.WriteParameterRecord(params), settings_.WriteAlarmTexts(kAlarmTextDefaults),
      settings_.WriteAlarmTable(table, {})};
  for (const WriteResult& result : results) {
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message,
              "Die Einstellungsdatei " + path_ + " konnte nicht geschrieben werden: " + c.reason)
        << c.what;
  }
  EXPECT_EQ(ReadBytes(path_), before) << c.what;
  // A temporary file begun before the failing step has to be gone too.
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Steps, RefusedSettingsWrite, ::testing::ValuesIn(SettingsRefusals()),
                         testing::ByWhat());

// Two copies saving at once (a second start writes its start time while the
// first stores an alarm): neither may write over what the other just saved.
// Saving without a pause, one copy can keep the other waiting beyond the
// bounded wait; the other is then refused with the reason and saves again,
// as the user would.
TEST_F(SettingsFileTest, SavesOfTwoProcessesAtOnceLoseNothing) {
  constexpr int kSaves = 300;
  constexpr int kMaxTriesPerSave = 1000;
  // Turns the count into a time after midnight, one second per save. The last count, 299, becomes
  // 00:04:59, which both keys must show at the end.
  const auto time_of = [](int n) {
    return CivilTime{
        2026, 1, 1, 0, static_cast<std::uint16_t>(n / 60), static_cast<std::uint16_t>(n % 60), 0};
  };
  ASSERT_TRUE(settings_.WriteLastStart(1, time_of(0)).ok);
  // From here two processes run the same loop, each with a key of its own in the same section. A
  // save that merged into outdated content would put the other process's key back to an earlier
  // time.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const int slot = child == 0 ? 2 : 1;
  // Created after the fork, so that each process has its own. A lock on a file opened before the
  // fork would be shared by both and would keep neither out.
  PosixFileStore store;
  SettingsFile mine{store};
  mine.SetIniFileName(path_);
  // Only a refusal with this message is tried again. Any other refusal leaves the inner loop at
  // once and counts as a failure.
  const std::string busy = "Die Einstellungsdatei " + path_ +
                           " konnte nicht geschrieben werden: " + DescribeHeldByAnotherCopy();
  bool all_written = true;
  for (int n = 0; n < kSaves; ++n) {
    WriteResult result = mine.WriteLastStart(slot, time_of(n));
    // The bound turns a lock that is never freed into a failed test instead of an endless one.
    for (int tries = 1; !result.ok && result.message == busy && tries < kMaxTriesPerSave; ++tries) {
      result = mine.WriteLastStart(slot, time_of(n));
    }
    all_written &= result.ok;
  }
  // The child has to end here, without returning from the test. Otherwise it would run the
  // fixture's destructors and the remaining tests a second time. Its result reaches the parent as
  // the exit status.
  if (child == 0) {
    ::_exit(all_written ? 0 : 1);
  }
  int status = 0;
  // The file is looked at only after the child has ended, when no save can still be under way.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(all_written);
  const IniDocument doc = OnDisk();
  EXPECT_EQ(doc.Find("Last start", "1:"), "00:04:59");
  EXPECT_EQ(doc.Find("Last start", "2:"), "00:04:59");
}

// Another copy's lock on the settings folder. A flock belongs to the open
// file, so another open file of this process holds it as another process does.
using ReleaseLock = std::function<void()>;

// Returns the function that frees the lock. It is to be called once: the number of a closed
// descriptor can be given out again, and a second call would then close someone else's file.
ReleaseLock LockInThisProcess(const std::string& folder) {
  // The lock is on the folder and not on the settings file. A save renames a new file into place,
  // so a lock on the old one would not hold for its successor.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  return [fd] { ::close(fd); };
}

// Two pipes keep the processes in step: over the first the child reports that it has tried the
// lock, and the closing of the second tells it to let go. The function returns once the report is
// in, and the child holds the lock until the returned function is called.
ReleaseLock LockInAnotherProcess(const std::string& folder) {
  int locked[2];
  int release[2];
  if (::pipe(locked) != 0 || ::pipe(release) != 0) {
    ADD_FAILURE() << "no pipes";
    // Does nothing when called, so the caller can use the result without a check even though the
    // test has already failed.
    return [] {};
  }
  const pid_t child = ::fork();
  // The child gives up the pipe ends it does not use. Its own copy of release[1] matters most:
  // while that is open, the read below would never see the end of the pipe.
  if (child == 0) {
    ::close(locked[0]);
    ::close(release[1]);
    // Opened in the child, so the lock belongs to this process alone and goes when it ends.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const char ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
    char ignored = 0;
    // Nothing is ever sent over the release pipe, so the read waits until it returns 0 at the
    // closing of the other end. If the report could not be written, the child skips the wait.
    const bool told = ::write(locked[1], &ok, 1) == 1;
    // Holds the lock until the parent closes its end.
    while (told && ::read(release[0], &ignored, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(locked[1]);
  ::close(release[0]);
  char ok = 0;
  // Waits until the child has tried the lock. Without this the save under test could run first and
  // find the folder free.
  EXPECT_EQ(::read(locked[0], &ok, 1), 1);
  EXPECT_EQ(ok, '1') << "the child holds the lock";
  ::close(locked[0]);
  // Copies the child's id and the pipe end, because the arrays are gone once this function
  // returns. Waiting for the child makes sure the lock is free before the caller goes on, which
  // the test below needs to count a single try.
  return [child, end = release[1]] {
    ::close(end);
    int status = 0;
    ::waitpid(child, &status, 0);
  };
}

// A save that cannot have the lock waits a bounded time and is refused; it
// never writes unprotected, and once the lock is free it writes at once.
TEST_F(SettingsFileTest, AWriteWhileAnotherCopyHoldsTheLockIsRefusedAfterABoundedWait) {
  struct Case {
    const char* what;
    ReleaseLock (*lock)(const std::string& folder);
  };
  const std::string before = "[Parameter-Record]\r\nMinuten-Increment=15\r\n";
  for (const Case& c : {Case{"another open file", LockInThisProcess},
                        Case{"another process", LockInAnotherProcess}}) {
    WriteBytes(path_, before);
    // calls_ is shared by both rounds, so its counts start again before each measured save.
    calls_.lock_tries = 0;
    calls_.slept = {};
    const ReleaseLock release = c.lock(folder_.path());
    const WriteResult refused = settings_.WriteParameterRecord(kDefaultParameters);
    EXPECT_FALSE(refused.ok) << c.what;
    EXPECT_EQ(refused.message, "Die Einstellungsdatei " + path_ +
                                   " konnte nicht geschrieben werden: Eine andere Kopie von "
                                   "Tempolaris speichert gerade")
        << c.what;
    EXPECT_EQ(ReadBytes(path_), before) << c.what;
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"Tempolaris.ini"}) << c.what;
    EXPECT_EQ(calls_.slept, kUpdateHoldWait) << c.what;
    // One try comes before each sleep and one after the last. If the wait were four times the
    // retry pause, that would be four sleeps and five tries.
    EXPECT_EQ(calls_.lock_tries, kUpdateHoldWait / kUpdateHoldRetry + 1) << c.what;

    release();
    calls_.lock_tries = 0;
    calls_.slept = {};
    EXPECT_TRUE(settings_.WriteParameterRecord(kDefaultParameters).ok) << c.what;
    // A free lock is taken at the first try, without any sleep.
    EXPECT_EQ(calls_.lock_tries, 1) << c.what;
    EXPECT_EQ(calls_.slept, std::chrono::milliseconds{0}) << c.what;
    // The default 5 has replaced the 15 that the refused save left in place.
    EXPECT_EQ(OnDisk().Find("Parameter-Record", "Minuten-Increment"), "5") << c.what;
  }
}

TEST_F(SettingsFileTest, ALockFreedDuringTheWaitLetsTheWriteThrough) {
  ReleaseLock release = LockInThisProcess(folder_.path());
  constexpr int kTriesHeld = 3;
  // Runs while the save is waiting. After the third failed try the lock is freed, so the fourth
  // gets it, with three pauses slept. Comparing for equality makes the release happen just once.
  calls_.on_sleep = [&] {
    if (calls_.lock_tries == kTriesHeld) {
      release();
    }
  };
  EXPECT_TRUE(settings_.WriteLastStart(1, CivilTime{}).ok);
  EXPECT_EQ(calls_.lock_tries, kTriesHeld + 1);
  EXPECT_EQ(calls_.slept, kTriesHeld * kUpdateHoldRetry);
  EXPECT_EQ(OnDisk().Find("Last start", "1:"), "00:00:00");
}

TEST_F(SettingsFileTest, AnUnreadableFileReadsAsDefaults) {
  WriteBytes(path_, "[Parameter-Record]\nMinuten-Increment=15\n");
  calls_.step = FailingStep::Read;
  calls_.error = EACCES;
  // A record carries no error, so a failed read shows only as the default 5 in place of the stored
  // 15.
  EXPECT_EQ(settings_.ReadParameterRecord().Min_Incr, 5);
}

// The program runs on defaults when the file cannot be read at start; once
// the file is readable again, writing those defaults would replace the
// user's alarms. Whether the start read came first through a write or a read.
TEST_F(SettingsFileTest, AFileUnreadableAtStartIsNotWrittenInThatRun) {
  const std::string stored =
      "[Alarm-Parameter01]\nAlarm gesetz   =1\nAlarm-Stunde   =7\nAlarm-Minute   =5\n";
  for (const bool write_first : {true, false}) {
    WriteBytes(path_, stored);
    // A new object in each round, because the bar on writing lasts as long as the object whose
    // first read failed.
    SettingsFile settings{store_};
    settings.SetIniFileName(path_);
    calls_.step = FailingStep::Read;
    calls_.error = EACCES;
    AlarmTableArray table{};
    if (write_first) {
      // The failing read here is the one the save makes before it merges. It has to bar later
      // saves just as a failing ReadAlarmTable does.
      EXPECT_FALSE(settings.WriteLastStart(1, CivilTime{}).ok);
    }
    settings.ReadAlarmTable(table);
    EXPECT_EQ(table[1].IsSet, 0);

    calls_.step = FailingStep::None;  // the user mends the rights
    table.fill(kInitialAlarmRecord);
    // The file could be written again by now, but this table holds only initial records. Saving it
    // would put them over the stored alarm at 07:05.
    const WriteResult results[] = {settings.WriteLastStart(2, CivilTime{}),
                                   settings.WriteAlarmTable(table, {})};
    for (const WriteResult& result : results) {
      EXPECT_FALSE(result.ok) << write_first;
      // Unlike the alarm texts in the file, messages are UTF-8, with C3 A4 for an a with dots. The
      // split before "chsten" keeps its c out of the hex escape.
      EXPECT_EQ(result.message, "Die Einstellungsdatei " + path_ +
                                    " konnte nicht gelesen werden (Keine Berechtigung). "
                                    "Tempolaris l\xC3\xA4uft mit voreingestellten Werten weiter "
                                    "und schreibt die Datei bis zum n\xC3\xA4"
                                    "chsten Start nicht, damit nichts verloren geht, was in ihr "
                                    "steht.")
          << write_first;
    }
    EXPECT_EQ(ReadBytes(path_), stored) << write_first;

    // The bar is not stored anywhere: a new object that can read the file may write it.
    SettingsFile next_start{store_};
    next_start.SetIniFileName(path_);
    EXPECT_TRUE(next_start.WriteLastStart(1, CivilTime{}).ok) << write_first;
  }
}

TEST_F(SettingsFileTest, WithoutAFileNameNothingIsWritten) {
  // SetIniFileName has to come before a save. Without a name the save is refused as a value, with
  // a message like other refusals.
  SettingsFile unnamed{store_};
  const WriteResult result = unnamed.WriteLastStart(1, CivilTime{});
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.message.empty());
  EXPECT_TRUE(folder_.Entries().empty());
}

// --- What the file keeps of a run, under keys of its own ---

DeviceTimeMs Moment(const CivilTime& t) {
  DeviceTimeMs ms = 0;
  // A date that does not exist fails the test here instead of going on unnoticed as 0.
  EXPECT_TRUE(EncodeCivilTime(t, ms));
  return ms;
}

TEST_F(SettingsFileTest, TheLastRunAndTheAlarmDatesRoundTrip) {
  const DeviceTimeMs moment = Moment({2026, 12, 15, 7, 5, 9, 0});
  // Whole-number division drops the time of day, so alarm dates are counts of days while the last
  // run is a moment in milliseconds.
  const std::int64_t today = moment / kMsPerDay;
  ASSERT_TRUE(settings_.WriteLastRun(LastRun{moment, true}).ok);
  AlarmTableArray table{};
  table.fill(kInitialAlarmRecord);
  AlarmDateArray dates{};
  // The first date is the day the alarm rang, the second the day it was reported. They differ by
  // one so that swapped keys would show in the file.
  dates[3] = {today, today - 1};
  dates[24].rang = Moment({1999, 1, 31, 0, 0, 0, 0}) / kMsPerDay;
  ASSERT_TRUE(settings_.WriteAlarmTable(table, dates).ok);

  // The extra parentheses are needed because the macro would otherwise split its arguments at the
  // comma inside the braces.
  EXPECT_EQ(settings_.ReadLastRun(), (LastRun{moment, true}));
  EXPECT_EQ(settings_.ReadAlarmDates(), dates);
  const std::string bytes = ReadBytes(path_);
  EXPECT_NE(bytes.find("[Last start]\nLetzter Lauf=15.12.2026 07:05:09\nAlarmmodus=1\n"),
            std::string::npos);
  EXPECT_NE(
      bytes.find("Anz Auto-Quitt =0\nGeklingelt am  =15.12.2026\nGemeldet am    =14.12.2026\n"),
      std::string::npos)
      << "after the record's own keys";
  EXPECT_EQ(OnDisk().Find("Alarm-Parameter03", "Geklingelt am"), "15.12.2026");
  EXPECT_EQ(OnDisk().Find("Alarm-Parameter24", "Geklingelt am"), "31.01.1999");
  // Slot 24 was given only the day it rang, so the second date adds no key.
  EXPECT_EQ(OnDisk().Find("Alarm-Parameter24", "Gemeldet am"), std::nullopt);
  EXPECT_EQ(OnDisk().Find("Alarm-Parameter04", "Geklingelt am"), std::nullopt)
      << "an alarm that has not rung adds no key";

  // The slot holds another alarm now: the old one's dates go.
  dates[3] = {};
  // A save keeps keys it does not touch, so an absent date has to do away with the stored one
  // actively. Otherwise the new alarm would inherit the day the old one rang.
  ASSERT_TRUE(settings_.WriteAlarmTable(table, dates).ok);
  EXPECT_EQ(settings_.ReadAlarmDates(), dates);
}

TEST_F(SettingsFileTest, AFileWithoutTheNewKeysReadsAndIsWrittenAsBefore) {
  const std::string old_file =
      "[Last start]\n1:=07:00:00\n2:=08:00:00\n"
      "[Alarm-Parameter01]\nTime-Sortierung=540\nAlarm-Stunde   =9\nAlarm-Minute   =0\n"
      "Alarm gesetz   =1\n";
  WriteBytes(path_, old_file);
  EXPECT_EQ(settings_.ReadLastRun(), std::nullopt);
  EXPECT_EQ(settings_.ReadAlarmDates(), AlarmDateArray{});
  AlarmTableArray table{};
  settings_.ReadAlarmTable(table);
  EXPECT_EQ(table[1].TimeSort, 540);
  EXPECT_EQ(table[1].IsSet, 1);

  // Saves what was read, with no dates. An older file does not gain the new keys just by being
  // saved.
  ASSERT_TRUE(settings_.WriteAlarmTable(table, {}).ok);
  EXPECT_EQ(ReadBytes(path_).find("Geklingelt"), std::string::npos);
  EXPECT_EQ(ReadBytes(path_).find("Gemeldet"), std::string::npos);
  EXPECT_EQ(ReadBytes(path_).find("Letzter Lauf"), std::string::npos)
      << "without a stamp no moment is written";
}

// A hand-edited or damaged value reads as none: never a moment or a date
// that could report an alarm falsely.
struct DamagedRunCase {
  const char* what;
  std::string last_run;  // the two keys' lines in "Last start"
  std::string date;      // the value of slot 1's two dates
};

void PrintTo(const DamagedRunCase& c, std::ostream* os) {
  *os << c.what;
}

class DamagedRunKeys : public SettingsFileTest,
                       public ::testing::WithParamInterface<DamagedRunCase> {};

TEST_P(DamagedRunKeys, ReadAsAbsent) {
  const DamagedRunCase& c = GetParam();
  // Slot 2 gets a valid date after the damaged ones, to show that the damage stays with its own
  // slot.
  WriteBytes(path_, "[Last start]\n" + c.last_run + "[Alarm-Parameter01]\nGeklingelt am=" + c.date +
                        "\nGemeldet am=" + c.date +
                        "\n[Alarm-Parameter02]\nGeklingelt am=16.12.2026\n");
  // The last run needs both keys. A good moment without a readable mode is dropped as a whole, and
  // so is a mode without a moment.
  EXPECT_EQ(settings_.ReadLastRun(), std::nullopt);
  const AlarmDateArray dates = settings_.ReadAlarmDates();
  EXPECT_EQ(dates[1], AlarmDates{});
  EXPECT_EQ(dates[2].rang, Moment({2026, 12, 16, 0, 0, 0, 0}) / kMsPerDay)
      << "the others still read";
}

// The values look close to valid ones. 2026 is no leap year, so 29.02. does not exist in it, and
// neither does a month 13 or an hour 24. "+5" and " 5" would pass an ordinary number parser but
// are not two digits. A time after a date, or a year of two digits, is refused instead of being
// read in part.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRunKeys,
    ::testing::Values(
        DamagedRunCase{"empty", "Letzter Lauf=\nAlarmmodus=1\n", ""},
        DamagedRunCase{"no such date", "Letzter Lauf=31.02.2026 07:05:09\nAlarmmodus=1\n",
                       "29.02.2026"},
        DamagedRunCase{"no such time", "Letzter Lauf=15.12.2026 24:00:00\nAlarmmodus=1\n",
                       "15.13.2026"},
        DamagedRunCase{"another format", "Letzter Lauf=2026-12-15 07:05:09\nAlarmmodus=1\n",
                       "2026-12-15"},
        DamagedRunCase{"cut short", "Letzter Lauf=15.12.2026 07:05\nAlarmmodus=1\n", "15.12.26"},
        DamagedRunCase{"date only, time only", "Letzter Lauf=15.12.2026\nAlarmmodus=1\n",
                       "15.12.2026 07:05:09"},
        DamagedRunCase{"signs and blanks in the digits",
                       "Letzter Lauf=+5.12.2026 07: 5:09\nAlarmmodus=1\n", "-1.12.2026"},
        DamagedRunCase{"year 0", "Letzter Lauf=15.12.0000 07:05:09\nAlarmmodus=1\n", "15.12.0000"},
        DamagedRunCase{"words", "Letzter Lauf=gestern\nAlarmmodus=1\n", "heute"},
        DamagedRunCase{"mode missing", "Letzter Lauf=15.12.2026 07:05:09\n", "x"},
        DamagedRunCase{"mode not a number", "Letzter Lauf=15.12.2026 07:05:09\nAlarmmodus=ja\n",
                       "x"},
        DamagedRunCase{"moment missing", "Alarmmodus=1\n", "x"}),
    testing::ByWhat());

TEST_F(SettingsFileTest, EveryWriteRecordsTheMomentTheStampGives) {
  std::optional<LastRun> now = LastRun{Moment({2026, 12, 15, 7, 5, 9, 0}), true};
  // The function is asked again at every save and reads now by reference, so the changes below
  // take effect. now has to outlive the last save.
  settings_.StampWritesWith([&] { return now; });
  ASSERT_TRUE(settings_.WriteParameterRecord(kDefaultParameters).ok);
  EXPECT_EQ(settings_.ReadLastRun(), now);

  now = LastRun{Moment({2026, 12, 15, 8, 0, 0, 0}), false};
  // A save of the window position carries the moment as well: both the time and the mode replace
  // the earlier ones.
  ASSERT_TRUE(settings_.SaveWindowPosition(WindowPosition{}).ok);
  EXPECT_EQ(settings_.ReadLastRun(), now);

  // Copied before the reset, since now is empty afterwards and could not serve as the expected
  // value.
  const LastRun last = *now;
  now.reset();
  ASSERT_TRUE(settings_.WriteLastStart(1, CivilTime{2026, 12, 15, 9, 0, 0, 0}).ok);
  EXPECT_EQ(settings_.ReadLastRun(), last) << "a write with no moment keeps the last one";
}

TEST(SettingsFileDefault, UsesTheRealFiles) {
  TempFolder folder;
  // Built without a store, unlike in the tests above, so this save goes through the object's own
  // default to a file on the disk.
  SettingsFile settings;
  settings.SetIniFileName(folder.File("Tempolaris.ini"));
  EXPECT_EQ(settings.IniFileName(), folder.File("Tempolaris.ini"));
  ASSERT_TRUE(settings.WriteLastStart(1, CivilTime{2024, 1, 1, 23, 59, 58, 0}).ok);
  EXPECT_EQ(ReadBytes(folder.File("Tempolaris.ini")), "[Last start]\n1:=23:59:58\n");
}

}  // namespace
}  // namespace tempolaris
