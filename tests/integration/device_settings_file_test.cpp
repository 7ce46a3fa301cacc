/*
 * Runs a virtual device against a real settings file in a temporary home and checks what survives
 * from one run to the next. A test may first put an ini file in place, then powers the device on,
 * works its buttons and windows, and either ends it or leaves it as if killed. A second device
 * with its own SettingsFile and the same host settings then starts from the disk, so whatever it
 * shows must have come through the file. Clock values are fixed, so alarms fall due after exactly
 * calculated advances.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/face/lcd_rows.h"
#include "fake/virtual_platform.h"
#include "persistence/settings_file.h"
#include "persistence/temp_folder.h"

namespace tempolaris::testing {
namespace {

// A user's home with nothing in it, and the device started there.
class DeviceWithSettingsFile : public ::testing::Test {
 protected:
  // Sets up the host but does not power on, so a test can still put a file in place first. The
  // home folder itself does not exist yet; create_on_disk lets the device make it.
  DeviceWithSettingsFile() {
    v.host.home = home.path() + "/anna";
    v.host.current_dir = home.path();
    v.host.create_on_disk = true;
  }
  std::string IniPath() const { return home.path() + "/anna/.config/Tempolaris/Tempolaris.ini"; }
  void PutIni(const std::string& bytes) {
    std::filesystem::create_directories(home.path() + "/anna/.config/Tempolaris");
    WriteBytes(IniPath(), bytes);
  }

  // Opens the alarm-text window, types text into field n and presses OK.
  static void TypeAlarmText(VirtualDevice& device, int n, const std::string& text) {
    // The calls follow the order of a user: the window is opened before the field is entered, and
    // the text counts as accepted with OK.
    AlarmTextForm& form = device.windows->alarm_texts;
    device.device->Alarmtexteeditieren1Click();
    form.Edit1Enter(n);
    form.Edit1Change(n, text);
    form.Edit1Exit(n);
    form.Button_OKClick();
  }
  // The device started again on the same home, a day later.
  std::unique_ptr<VirtualDevice> Restarted(SettingsFile& again) {
    // The returned device keeps a pointer to the caller's SettingsFile, so that object must
    // outlive it. The host has to be set before PowerOn, which looks for the file there.
    auto next = std::make_unique<VirtualDevice>(CivilTime{2026, 12, 16, 6, 0, 0, 0}, &again);
    next->host = v.host;
    next->PowerOn();
    return next;
  }

  // The order matters: v is given the address of settings, and the constructor body uses home.
  TempFolder home;
  SettingsFile settings;
  VirtualDevice v{CivilTime{2026, 12, 15, 7, 59, 58, 0}, &settings};
};

// An alarm at 09:00 with text 5, shown in row 1 from the start.
constexpr char kAlarmWithText5[] =
    "[Parameter-Record]\nStart-Option1    =1\nStart-Option2    =1\n"
    "[Alarm-Parameter01]\nTime-Sortierung=540\nAlarm-Stunde   =9\nAlarm-Minute   =0\n"
    "AlarmText-Index=5\nAlarm gesetz   =1\n";

TEST_F(DeviceWithSettingsFile, FirstStartCreatesTheFolderAndWritesOnlyTheStartSection) {
  v.PowerOn();
  // The start time appears twice, as a bare time and with the date, both taken from the fixed
  // clock. No parameter, text or alarm groups are written yet.
  EXPECT_EQ(ReadBytes(IniPath()),
            "[Last start]\n1:=07:59:58\nLetzter Lauf=15.12.2026 07:59:58\nAlarmmodus=0\n");
  EXPECT_EQ(v.Row1(), kNoAlarmRow);
  EXPECT_EQ(v.device->Editors().Modus(), 1);
  EXPECT_TRUE(v.window.errors.empty());
}

// Covers CRLF line ends, a single-byte umlaut in a key, padded keys and an alarm stored in slot 07
// with no slots before it. The sort value is the minute of the day: 08:00 gives 8 * 60 = 480.
TEST_F(DeviceWithSettingsFile, FileWrittenOnWindowsStartsTheDeviceAsSaved) {
  PutIni(
      "[Last start]\r\n1:=07:12:00\r\n2:=21:00:05\r\n"
      "[Parameter-Record]\r\nStart-Option1    =1\r\nStart-Option2    =1\r\n"
      "Reserve          =0\r\nLCD-Bkg-Color    =1\r\n"
      "[Alarm-Texte]\r\nAlarmText05=Tablette 1    \r\n"
      "[Alarm-Parameter07]\r\nTime-Sortierung=480\r\nAlarm ist aktiv=1\r\n"
      "Alarm-Kanal    =2\r\nAlarm-Stunde   =8\r\nAlarm-Minute   =0\r\n"
      "AlarmText-Index=5\r\nAlarm ausgel\xF6st=1\r\nAlarm gesetz   =1\r\n"
      "Anz Quittungen =3\r\n");
  v.PowerOn();
  EXPECT_EQ(v.device->Editors().Modus(), 2);
  EXPECT_EQ(v.device->Settings().Params().BackLightOn, 0);
  EXPECT_EQ(v.device->Face().lcd.background_color, kLcdBkgColors[1]);
  EXPECT_EQ(v.Row1(), "   08:00 Tablette 1") << "values are read without surrounding blanks";
  EXPECT_EQ(v.Row0(), "01 07:59:58   15.12.2026");
  // The alarm came from section 07 but sits at table index 1, because loading closes the gaps.
  EXPECT_EQ(v.device->Alarms().AlarmTable()[1].Triggered, 0)
      << "a saved Triggered no longer blocks it";

  // It rings at 08:00:01 and acknowledges itself; the count lands in the file.
  v.AdvanceBy(3000 + 21600);
  // From 07:59:58, 3000 ms leads to 08:00:01 and another 21600 ms to 08:00:22.6, by which time the
  // ringing has ended without a key press.
  EXPECT_EQ(v.device->Alarms().AlarmTable()[1].AutoAckCount, 1);
  const std::string file = ReadBytes(IniPath());
  // Saving uses the table position, so the former section 07 is written as 01.
  EXPECT_NE(file.find("[Alarm-Parameter01]"), std::string::npos);
  EXPECT_NE(file.find("Anz Auto-Quitt =1"), std::string::npos);
  // Acknowledging itself has its own counter, so the 3 read from the file stays as it was.
  EXPECT_NE(file.find("Anz Quittungen =3"), std::string::npos);
  EXPECT_NE(file.find("2:=21:00:05"), std::string::npos) << "other keys are kept";
  EXPECT_NE(file.find("\r\n"), std::string::npos) << "the file keeps its line ends";
}

TEST_F(DeviceWithSettingsFile, DamagedFileStartsWithDefaultsAndKeepsItsBytes) {
  // The literal is split because E is a hex digit and would otherwise be taken into the \x7F
  // escape.
  std::string junk =
      "\x7F"
      "ELF\x02\x01";
  // 37 shares no factor with 256, so the 4096 steps run through every byte value 16 times, zero
  // bytes and line ends included.
  for (int i = 0; i < 4096; ++i) {
    junk += static_cast<char>((i * 37) % 256);
  }
  PutIni(junk);
  v.PowerOn();
  EXPECT_EQ(v.device->Settings().Params().AnzAutoQuit, 12);
  EXPECT_EQ(v.device->Alarms().AlarmCount(), 0);
  EXPECT_EQ(v.Row0(), "   07:59:58   15.12.2026");
  // The clock must go on running after the bad load: 07:59:58 plus 5 s is 08:00:03.
  v.AdvanceBy(5000);
  EXPECT_EQ(v.Row0(), "   08:00:03   15.12.2026");
}

TEST_F(DeviceWithSettingsFile, SaveAndExitWritesAllGroupsAndStartsTheSameNextTime) {
  v.PowerOn();
  // Following the PC clock and starting in alarm mode, chosen in "Startparameter".
  v.device->ParametereingabeClick();
  v.windows->start_params.CheckBox_PCTimeSyncClick(true);
  v.windows->start_params.RadioButton_Start_AlClick();
  v.windows->start_params.Button_OKClick();
  // 09:15 with the first text, entered by the keys; at 07:59 07:00 is proposed.
  Device& d = *v.device;
  // The cursor moves right three times: two presses up turn hour 07 into 09, three turn minute 00
  // into 15, and one selects the first text.
  d.SpeedButton_Uhr_ModusClick(kModeAlarmEntry);
  d.BitBtn_Cursor_rightClick();
  d.BitBtn_Cursor_upClick();
  d.BitBtn_Cursor_upClick();
  d.BitBtn_Cursor_rightClick();
  for (int i = 0; i < 3; ++i) {
    d.BitBtn_Cursor_upClick();
  }
  d.BitBtn_Cursor_rightClick();
  d.BitBtn_Cursor_upClick();
  d.Button_AlarmSetClick();
  ASSERT_EQ(d.Alarms().AlarmCount(), 1);
  // Moved before the exit, so that the position is among the values saved.
  v.device->OnWindowMoved(300, 200);
  v.device->SaveAndExit();
  ASSERT_TRUE(v.window.quit);

  // A fresh SettingsFile, so nothing held in memory by the first one can reach the second device.
  SettingsFile again;
  VirtualDevice next(CivilTime{2026, 12, 16, 6, 0, 0, 0}, &again);
  next.host = v.host;
  next.PowerOn();
  // A start without a file gives mode 1, so 2 shows that the chosen start option was read back.
  EXPECT_EQ(next.device->Editors().Modus(), 2);
  // The literal is split before "ck" because c is a hex digit and would extend the \xFC escape.
  EXPECT_EQ(next.Row1(),
            "   09:15 Fr\xFChst\xFC"
            "ck");
  EXPECT_EQ(next.device->Face().window_left, 300);
  EXPECT_EQ(next.device->Face().window_top, 200);
}

// Killed, or ended: the next start learns from the file what fell due between.
TEST_F(DeviceWithSettingsFile, AnAlarmThatFellDueBetweenRunsIsReportedOnceAtTheNextStart) {
  // The first run ends just after 07:59:58 on the 15th and the next begins at 06:00 on the 16th.
  // Exactly one 09:00 lies between them, so one notification is due.
  PutIni(kAlarmWithText5);
  v.PowerOn();
  v.device->OnTerminationRequested();
  SettingsFile again;
  const auto next = Restarted(again);
  ASSERT_EQ(next->notifications.shown.size(), 1u);
  EXPECT_EQ(next->notifications.shown[0].summary, "Alarm verpasst: Programm lief nicht");
  EXPECT_EQ(next->notifications.shown[0].body, "15.12.2026 09:00 Tablette 1");
  // A missed alarm is reported but must not ring late.
  next->AdvanceBy(10 * 1000);
  EXPECT_FALSE(next->device->Alarms().AlarmRinging());

  // A third start with the same clock finds the same gap, so its silence depends on the report
  // having been noted in the file.
  SettingsFile once_more;
  EXPECT_TRUE(Restarted(once_more)->notifications.shown.empty()) << "reported once";
}

TEST_F(DeviceWithSettingsFile, AnAlarmThatRangBeforeAKillIsNeitherReportedNorRungAgain) {
  PutIni(kAlarmWithText5);
  v.PowerOn();
  v.AdvanceBy((3600 + 5) * 1000);  // 09:00:03, ringing; then killed
  ASSERT_TRUE(v.device->Alarms().AlarmRinging());
  // The date must be on disk while the alarm is still ringing, because a killed program gets no
  // chance to save.
  EXPECT_NE(ReadBytes(IniPath()).find("Geklingelt am  =15.12.2026"), std::string::npos);
  SettingsFile again;
  // 09:00:01.5 lies in the alarm's own minute, so without the stored date it would be due again.
  VirtualDevice next(CivilTime{2026, 12, 15, 9, 0, 1, 500}, &again);
  next.host = v.host;
  next.PowerOn();
  next.AdvanceBy(10 * 1000);
  EXPECT_FALSE(next.device->Alarms().AlarmRinging()) << "not twice on one date";
  EXPECT_TRUE(next.notifications.shown.empty());
}

// The key click came back as the backlight when both shared one key.
TEST_F(DeviceWithSettingsFile, TheKeyClickOptionSurvivesARestartWhateverTheBacklight) {
  struct Case {
    std::uint8_t key_click;
    std::uint8_t back_light;
  };
  // The two values differ in each case, so a mix-up of the keys shows. The order counts too: both
  // cases use one home, and the backlight button toggles. The first case leaves the light on, so
  // one click in the second switches it off; in reverse order the second case would begin unlit
  // and fail its check.
  for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
    SettingsFile first;
    VirtualDevice device(CivilTime{2026, 12, 15, 7, 59, 58, 0}, &first);
    device.host = v.host;
    device.PowerOn();
    device.device->Alarmparameter1Click();
    device.windows->alarm_params.CheckBox1Click(c.key_click != 0);
    device.windows->alarm_params.Button_OKClick();
    if (c.back_light == 0) {
      device.device->Button_BackLightClick();  // lit by default
    }
    ASSERT_EQ(device.device->Settings().Params().KeyClickOn, c.key_click);
    ASSERT_EQ(device.device->Settings().Params().BackLightOn, c.back_light);
    device.device->SaveAndExit();
    ASSERT_TRUE(device.window.quit);

    SettingsFile again;
    const auto next = Restarted(again);
    EXPECT_EQ(next->device->Sounds().ConfirmSoundOn(), c.key_click != 0) << int{c.key_click};
    EXPECT_EQ(next->device->Settings().Params().BackLightOn, c.back_light) << int{c.key_click};
  }
}

// The file gives a text back without the blanks around it; the device shows
// it so from OK on, not only after the next start.
TEST_F(DeviceWithSettingsFile, ATextShowsAfterOkAsTheNextStartReadsIt) {
  for (const char* typed : {"    Mitte", "  Mit  te  ", "   Blutdruck messen", ""}) {
    // Rewritten on each pass, so no text from the previous pass is left in the file.
    PutIni(kAlarmWithText5);
    SettingsFile first;
    VirtualDevice device(CivilTime{2026, 12, 15, 7, 59, 58, 0}, &first);
    device.host = v.host;
    device.PowerOn();
    TypeAlarmText(device, 5, typed);
    device.device->SpeedButton_Uhr_ModusClick(kModeAlarm);  // row 1 written again
    const std::string row1 = device.Row1();

    SettingsFile again;
    // The first device is still running and has not been ended, so the text must have reached the
    // file with OK.
    const auto next = Restarted(again);
    EXPECT_EQ(next->device->Alarms().AlarmTexts()[5], device.device->Alarms().AlarmTexts()[5])
        << typed;
    EXPECT_EQ(next->Row1(), row1) << typed;
    // Opened again so that its fields are filled from the texts now held, not from what was typed.
    device.device->Alarmtexteeditieren1Click();
    EXPECT_EQ(device.windows->alarm_texts.Face().fields[5], next->device->Alarms().AlarmTexts()[5])
        << typed << ": the window too";
  }
}

// Texts hand-edited in UTF-8 that the device holds only in a lossy form keep
// their bytes through a change of another text and through the end.
TEST_F(DeviceWithSettingsFile, TextsTheUserDidNotChangeKeepTheirStoredForm) {
  // The four-byte character has no counterpart in the device's texts and becomes a single question
  // mark there. Saving from memory would therefore lose it.
  const std::string pill = "AlarmText01=Pill \xF0\x9F\x92\x8A now\n";
  const std::string long_text = "AlarmText03=" + std::string(3000, 'L') + "\n";
  PutIni(std::string(kAlarmWithText5) + "[Alarm-Texte]\n" + pill + "AlarmText02=Mittag\n" +
         long_text);
  v.PowerOn();
  // Without this loss on loading, the checks on the file below would prove nothing.
  ASSERT_EQ(v.device->Alarms().AlarmTexts()[1], "Pill ? now");

  TypeAlarmText(v, 2, "Suppe");
  v.device->SaveAndExit();
  ASSERT_TRUE(v.window.quit);
  const std::string file = ReadBytes(IniPath());
  EXPECT_NE(file.find(pill), std::string::npos) << "the emoji is kept";
  // The search string runs from the key to the line end, so a shortened text would not match.
  EXPECT_NE(file.find(long_text), std::string::npos) << "the long text is not cut";
  EXPECT_NE(file.find("AlarmText02=Suppe\n"), std::string::npos);
  EXPECT_EQ(file.find("AlarmText04"), std::string::npos) << "defaults are not written";
}

}  // namespace
}  // namespace tempolaris::testing
