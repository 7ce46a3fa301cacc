// Bringing the device to life and putting it to rest.
#include <algorithm>
#include <string>

#include "core/device/config_folder.h"
#include "core/device/device.h"
#include "core/face/lcd_rows.h"
#include "core/text/cp1252_text.h"

namespace tempolaris {
namespace {

constexpr char kProductName[] = "Tempolaris";
constexpr char kIniExtension[] = ".ini";
constexpr char kVersionI[] = "Tempolaris  Version 0.1";
constexpr char kVersionII[] = "Digitaler Alarmwecker f\xC3\xBCr den Linux-Desktop";
constexpr int kSavedWindowWidth = 685;
constexpr int kSavedWindowHeight = 235;
constexpr int kStateNormal = 0;
constexpr int kStateMinimized = 1;
constexpr std::uint8_t kMinAutoQuit = 12;
constexpr std::uint8_t kMaxAutoQuit = 36;
constexpr std::uint8_t kDefaultMinIncr = 5;
constexpr std::uint8_t kFullTableSize = 24;
constexpr int kLastMinute = 59;
// A message stays readable; a file damaged beyond this holds no real alarms.
constexpr std::size_t kMaxNamedDroppedAlarms = kAlarmSlots;

bool IsTableSize(std::uint8_t n) {
  return n == 8 || n == 12 || n == 24;
}

std::uint8_t RepairedChannelSound(std::uint8_t sound, std::uint8_t channel) {
  return sound == 0 || sound > kAlarmSoundCount ? channel : sound;
}

}  // namespace

void Device::FormCreate() {
  shell_.FirstPaint = true;
  TimerOf(TimerId::Timer1).Disable();
  TimerOf(TimerId::AlarmInterval).Disable();
  TimerOf(TimerId::Delay1).Disable();

  if (ports_.instance.TryLock(kInstanceLockTimeoutMs) == InstanceLockResult::HeldByAnotherCopy) {
    ports_.instance.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
    shell_.end_requested = true;
  }

  shell_.TaskbarState = 1;
  sounds_.SoundAvailable = ports_.sound.Available();
  for (int n = 1; n <= kAlarmSoundCount; ++n) {
    sounds_.AlarmSoundNames[n] = "RSOUND" + std::to_string(n);
  }
  for (int n = 1; n <= kGongCount; ++n) {
    sounds_.GongSoundNames[n] = "GONG" + std::to_string(n);
  }
  front_.MutableFace().version_i = kVersionI;
  front_.MutableFace().version_ii = kVersionII;
  front_.MutableFace().exit_panel_visible = false;

  ResetState();
  TimerOf(TimerId::LedTest).Enable();

  ChooseDataFolder();
  settings_.IniFileName = settings_.DataDir + "/" + kProductName + kIniExtension;
  ports_.settings.SetIniFileName(settings_.IniFileName);
  ports_.settings.StampWritesWith([this] { return ThisRun(); });
  // Only named here: the file is read when its past is first asked for.
  ports_.journal.SetFileName(UserDataFolder(ports_.host) + "/" + kProductName + "/" +
                             kJournalFileName);
  clock_.Started(ports_.clock.PcNow());
  ReportWriteFailure(ports_.settings.WriteLastStart(1, clock_.StartTime()));
  const WindowPosition pos = ports_.settings.LoadWindowPosition();
  front_.MutableFace().window_left = pos.left;
  front_.MutableFace().window_top = pos.top;

  settings_.Params = ports_.settings.ReadParameterRecord();
  AlarmTextArray texts = alarms_.AlarmTexts();
  ports_.settings.ReadAlarmTexts(texts);
  alarms_.TakeTexts(texts);
  RepairParameters();
  sounds_.SecondTickOn = sounds_.SecondTickSaved = settings_.Params.StartOpt3 != 0;
  sounds_.HourGongOn = settings_.Params.Stundengong != 0;
  // The stored key-click option holds from the start, not only once its window was shown.
  sounds_.ConfirmSoundOn = settings_.Params.KeyClickOn != 0;
  if (!IsTableSize(settings_.Params.Alarm_anz)) {
    settings_.Params.Alarm_anz = kFullTableSize;
  }
  if (!IsTableSize(settings_.Params.Altxt_anz)) {
    settings_.Params.Altxt_anz = kFullTableSize;
  }
  SyncAutostartEntry();

  AlarmTableArray table;
  table.fill(kInitialAlarmRecord);
  const std::vector<TAlarmRecord> strays = ports_.settings.ReadAlarmTable(table);
  ReportDroppedAlarms(
      alarms_.TakeStoredTable(table, ports_.settings.ReadAlarmDates(), settings_.Params.Alarm_anz),
      strays);
  alarms_.TakeLastRun(ports_.settings.ReadLastRun());
  clock_.SetToStartOfPartsDate();

  TimerOf(TimerId::Cursorblinker).Disable();
  front_.ShowBlinking(0, 0);
  TimerOf(TimerId::Timer3).Disable();
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  front_.ShowCursor(false);
  editors_.Deselect();
  clock_.ForgetHour();
  WriteRow1(-1);
  clock_.Anchor(ports_.clock.ElapsedMs());
  TimerOf(TimerId::Timer1).Enable();
  front_.ResetBlinking();
  shell_.ExitPanelOpen = false;
}

void Device::ResetState() {
  clock_.ResetParts();
  editors_.ForgetEdits();
  sounds_.GongPlaying = false;
  front_.SetDisplayReady(false);
}

// APPDATA when set, else the user's configuration folder; the current folder
// only when neither can hold it.
void Device::ChooseDataFolder() {
  const std::string parent = DataFolderParent(ports_.host);
  const std::string folder = parent + "/" + kProductName;
  if (!parent.empty() && ports_.host.MakeFolder(folder)) {
    settings_.DataDir = folder;
  } else {
    settings_.DataDir = ports_.host.CurrentDir();
  }
}

void Device::RepairParameters() {
  if (!IsTextColor(settings_.Params.TextColor)) {
    settings_.Params.TextColor = kDefaultTextColor;
  }
  if (!IsBkgColor(settings_.Params.BkgColor)) {
    settings_.Params.BkgColor = kDefaultBkgColor;
  }
  if (settings_.Params.AnzAutoQuit < kMinAutoQuit || settings_.Params.AnzAutoQuit > kMaxAutoQuit) {
    settings_.Params.AnzAutoQuit = kMaxAutoQuit;
  }
  if (settings_.Params.Min_Incr != 1 && settings_.Params.Min_Incr != 5 &&
      settings_.Params.Min_Incr != 15) {
    settings_.Params.Min_Incr = kDefaultMinIncr;
  }
  settings_.Params.Audio_K1 = RepairedChannelSound(settings_.Params.Audio_K1, 1);
  settings_.Params.Audio_K2 = RepairedChannelSound(settings_.Params.Audio_K2, 2);
  settings_.Params.Audio_K3 = RepairedChannelSound(settings_.Params.Audio_K3, 3);
  settings_.Params.Audio_K4 = RepairedChannelSound(settings_.Params.Audio_K4, 4);
}

// The user must learn which alarms will not ring, to enter them again. A
// stray record whose time the table holds was entered again already.
void Device::ReportDroppedAlarms(std::vector<TAlarmRecord> dropped,
                                 const std::vector<TAlarmRecord>& strays) {
  for (const TAlarmRecord& stray : strays) {
    const bool in_table = std::any_of(
        alarms_.AlarmTable().begin() + 1, alarms_.AlarmTable().end(), [&](const TAlarmRecord& r) {
          return r.IsSet && r.Hour == stray.Hour && r.Minute == stray.Minute;
        });
    if (!in_table) {
      dropped.push_back(stray);
    }
  }
  if (dropped.empty()) {
    return;
  }
  std::string message = "Diese Alarme in der Einstellungsdatei " + settings_.IniFileName +
                        " sind besch\xC3\xA4"
                        "digt und wurden nicht \xC3\xBC"
                        "bernommen. "
                        "Bitte geben Sie sie neu ein:";
  const std::size_t named = std::min(dropped.size(), kMaxNamedDroppedAlarms);
  for (std::size_t i = 0; i < named; ++i) {
    message += "\n" + DescribeAlarm(dropped[i]);
  }
  if (dropped.size() > named) {
    message += "\nund " + std::to_string(dropped.size() - named) + " weitere";
  }
  ports_.window.ShowError(message);
}

// "07:05 K1 Tabletten", with "??" for what the file does not give.
std::string Device::DescribeAlarm(const TAlarmRecord& r) const {
  const auto part = [](int value, int last) {
    return value > last ? std::string("??") : TwoDigits(static_cast<unsigned>(value));
  };
  std::string text = part(r.Hour, kLastHourOfDay) + ":" + part(r.Minute, kLastMinute) +
                     " Uhr, Kanal " + std::to_string(r.Channel);
  if (r.TextIndex >= 1 && r.TextIndex <= kAlarmTextCount &&
      !alarms_.AlarmTexts()[r.TextIndex].empty()) {
    text += ", " + Cp1252ToUtf8(alarms_.AlarmTexts()[r.TextIndex]);
  }
  return text;
}

void Device::SyncAutostartEntry() {
  if (settings_.Params.Autostart) {
    if (!ports_.autostart.StartupShortcutExists()) {
      ports_.autostart.CreateStartupShortcut();
    }
  } else if (ports_.autostart.StartsAtLogon()) {
    // Also when only a machine-wide entry would start it: the user said no.
    ports_.autostart.DeleteStartupShortcut();
  }
}

void Device::FirstPaintSetUp() {
  for (const FormId form : {FormId::AlarmTexts, FormId::StartParams, FormId::Help,
                            FormId::AlarmOverview, FormId::AlarmParams}) {
    front_.MutableFace().form_visible[static_cast<int>(form)] = false;
  }
  editors_.StartIn(settings_.Params.StartOpt1 && settings_.Params.StartOpt2 ? kModeAlarm
                                                                            : kModeClock);
  front_.MutableFace().pressed_mode_key = editors_.Modus();
  ShowModeLed(editors_.Modus());
  front_.MutableFace().alarm_choose_enabled = front_.MutableFace().alarm_delete_enabled =
      front_.MutableFace().alarm_set_enabled = false;
  FollowPcSetting(settings_.Params.StartOpt1 && !clock_.ClockSetByHand());
  front_.SetDisplayReady(true);
  DecodePcTime();
  SetClockTo(clock_.Parts());
  ShowClockRow();
  alarms_.ChooseNext(Moment());
  WriteRow1(alarms_.NextAlarm());
  shell_.FirstPaint = false;
  if (ReportAlarmsMissedWhileNotRunning()) {
    SaveAlarmDates();
  } else {
    RecordThisRun();
  }
}

void Device::SingleInstanceMessage(std::uint32_t first, std::uint32_t second) {
  if (first == kInstanceMessageFirst && second == kInstanceMessageSecond) {
    ports_.window.BringToFront();
  }
}

// Stops at the first refused write, so the program is not ended with
// unsaved alarms; the user sees which file refused.
void Device::SaveAndExit() {
  const WriteResult result = SaveAll();
  if (!result.ok) {
    ReportWriteFailure(result);
    return;
  }
  shell_.exit_requested = true;
  JournalRingingEnded(AlarmEnd::ProgramEnded);
  WithdrawRingingNotice();
  ports_.window.Quit();
}

// What "Ja" saves; stops at the first refused write.
WriteResult Device::SaveAll() {
  WriteResult result = ports_.settings.WriteLastStart(2, ports_.clock.PcNow());
  if (result.ok) {
    result = ports_.settings.SaveWindowPosition(WindowPosition{
        front_.MutableFace().window_left, front_.MutableFace().window_top, kSavedWindowWidth,
        kSavedWindowHeight, front_.MutableFace().minimized ? kStateMinimized : kStateNormal});
  }
  if (result.ok) {
    result = ports_.settings.WriteParameterRecord(settings_.Params);
  }
  if (result.ok) {
    result = ports_.settings.WriteAlarmTable(alarms_.ConfirmedTable(), alarms_.Dates());
  }
  return result;
}

}  // namespace tempolaris
