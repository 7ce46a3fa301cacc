// Bringing the device to life and putting it to rest.
#include <algorithm>
#include <string>

#include "core/config_folder.h"
#include "core/cp1252_text.h"
#include "core/device.h"
#include "core/lcd_rows.h"

namespace tempolaris {
namespace {

// Names both the data folder and the settings file inside it, so changing it makes the next start
// look for its settings elsewhere.
constexpr char kProductName[] = "Tempolaris";
constexpr char kIniExtension[] = ".ini";
constexpr char kVersionI[] = "Tempolaris  Version 0.1";
constexpr char kVersionII[] = "Digitaler Alarmwecker f\xC3\xBCr den Linux-Desktop";
constexpr int kSavedWindowWidth = 685;
constexpr int kSavedWindowHeight = 235;
constexpr int kStateNormal = 0;
constexpr int kStateMinimized = 1;
constexpr std::uint8_t kDefaultTextColor = 4;
constexpr std::uint8_t kDefaultBkgColor = 2;
constexpr std::uint8_t kMinAutoQuit = 12;
constexpr std::uint8_t kMaxAutoQuit = 36;
constexpr std::uint8_t kDefaultMinIncr = 5;
constexpr std::uint8_t kFullTableSize = 24;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
// A message stays readable; a file damaged beyond this holds no real alarms.
constexpr std::size_t kMaxNamedDroppedAlarms = kAlarmSlots;

bool IsTableSize(std::uint8_t n) {
  return n == 8 || n == 12 || n == 24;
}

// A channel's own number is its fallback sound: channel 3 with a stored 0, or with a number above
// kAlarmSoundCount, gets sound 3.
std::uint8_t RepairedChannelSound(std::uint8_t sound, std::uint8_t channel) {
  return sound == 0 || sound > kAlarmSoundCount ? channel : sound;
}

}  // namespace

// Builds the state in a fixed order: timers off, defaults, data folder, parameters and texts,
// alarm table, and Timer1 last. What depends on the first paint waits for FirstPaintSetUp.
void Device::FormCreate() {
  // ThisRun yields no record while the first paint is pending, so the writes made during start-up
  // carry none and the previous run's record is still there for ReadLastRun.
  FirstPaint = true;
  TimerOf(TimerId::Timer1).Disable();
  TimerOf(TimerId::AlarmInterval).Disable();
  TimerOf(TimerId::Delay1).Disable();

  // Only a lock held by another copy asks for the end; any other result lets this copy run. There
  // is no early return, so the rest of the set-up runs either way.
  if (ports_.instance.TryLock(kInstanceLockTimeoutMs) == InstanceLockResult::HeldByAnotherCopy) {
    ports_.instance.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
    end_requested_ = true;
  }

  TaskbarState = 1;
  SoundAvailable = ports_.sound.Available();
  // Names are stored from index 1, so a sound number from the parameters is the index itself.
  for (int n = 1; n <= kAlarmSoundCount; ++n) {
    AlarmSoundNames[n] = "RSOUND" + std::to_string(n);
  }
  for (int n = 1; n <= kGongCount; ++n) {
    GongSoundNames[n] = "GONG" + std::to_string(n);
  }
  face_.version_i = kVersionI;
  face_.version_ii = kVersionII;
  face_.exit_panel_visible = false;

  ResetState();
  // Slots count from 1. Each holds a known record before ReadAlarmTable is given the table.
  for (int i = 1; i <= kAlarmSlots; ++i) {
    AlarmTable[i] = kInitialAlarmRecord;
  }
  TimerOf(TimerId::LedTest).Enable();

  // The folder must be known before the file name is built, and the name must be set before the
  // first settings call. With DataDir "/home/u/.config/Tempolaris" the file is
  // "/home/u/.config/Tempolaris/Tempolaris.ini".
  ChooseDataFolder();
  IniFileName = DataDir + "/" + kProductName + kIniExtension;
  ports_.settings.SetIniFileName(IniFileName);
  // A callback is handed over, not a value, so each call asks ThisRun for the mode and PC time of
  // that moment.
  ports_.settings.StampWritesWith([this] { return ThisRun(); });
  StartTime = ports_.clock.PcNow();
  ReportWriteFailure(ports_.settings.WriteLastStart(1, StartTime));
  const WindowPosition pos = ports_.settings.LoadWindowPosition();
  face_.window_left = pos.left;
  face_.window_top = pos.top;

  Params = ports_.settings.ReadParameterRecord();
  ports_.settings.ReadAlarmTexts(AlarmTexts);
  // Text index 0 means that no text is chosen, so its entry stays empty whatever was read.
  AlarmTexts[0].clear();
  RepairParameters();
  SecondTickOn = SecondTickSaved = Params.StartOpt3 != 0;
  HourGongOn = Params.Stundengong != 0;
  // The stored key-click option holds from the start, not only once its window was shown.
  ConfirmSoundOn = Params.KeyClickOn != 0;
  if (!IsTableSize(Params.Alarm_anz)) {
    Params.Alarm_anz = kFullTableSize;
  }
  if (!IsTableSize(Params.Altxt_anz)) {
    Params.Altxt_anz = kFullTableSize;
  }
  SyncAutostartEntry();

  // The texts are read by now, as DescribeAlarm looks them up. RepairAlarmSlots runs before the
  // body of ReportDroppedAlarms, so the strays are compared with the repaired table. Counting and
  // sorting follow, and RememberStoredTable takes the table in its repaired, sorted state.
  const std::vector<TAlarmRecord> strays = ports_.settings.ReadAlarmTable(AlarmTable);
  ReportDroppedAlarms(RepairAlarmSlots(), strays);
  TakeAlarmDates(ports_.settings.ReadAlarmDates());
  last_run_ = ports_.settings.ReadLastRun();
  AlarmCount = CountSetAlarms();
  SortAlarmTable();
  RememberStoredTable();
  // The device time starts at midnight of 1 January 2009, the date ResetState has set.
  EncodeCivilTime(CivilTime{CurYear, CurMonth, CurDay, 0, 0, 0, 0}, DeviceTime);

  TimerOf(TimerId::Cursorblinker).Disable();
  TimerOf(TimerId::Timer3).Disable();
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  face_.cursor.visible = false;
  SelectedField = EditField::None;
  ClockSetByHand = false;
  LastHour = kNoHourSeen;
  WriteRow1(-1);
  // Read just before Timer1 starts, so the time that start-up took is not counted from this
  // anchor.
  tick_anchor_ms_ = ports_.clock.ElapsedMs();
  TimerOf(TimerId::Timer1).Enable();
  ChannelBlinkColor = kChannelLedOffColor;
  LedTestStep = 0;
  ExitPanelOpen = false;
}

// Gives the clock and edit fields fixed values before any settings are read. DisplayReady stays
// false until FirstPaintSetUp has the mode and the buttons in place.
void Device::ResetState() {
  CurYear = 2009;
  CurMonth = 1;
  CurDay = 1;
  CurHour = CurMin = CurSec = CurMSec = 0;
  EditHour = EditMinute = 0;
  EditTextIndex = 0;
  EditIndex = 1;
  NextAlarm = 0;
  GongPlaying = false;
  TonesLeft = 24;
  AutoAcknowledging = false;
  DisplayReady = false;
}

// APPDATA when set, else the user's configuration folder; the current folder
// only when neither can hold it.
void Device::ChooseDataFolder() {
  const std::string parent = DataFolderParent(ports_.host);
  const std::string folder = parent + "/" + kProductName;
  // The empty check comes first: without a parent the path would be "/Tempolaris", a folder at the
  // root of the file system.
  if (!parent.empty() && ports_.host.MakeFolder(folder)) {
    DataDir = folder;
  } else {
    DataDir = ports_.host.CurrentDir();
  }
}

// A value out of range is replaced by a default, not moved to the nearest limit: AnzAutoQuit 5
// becomes 36, not 12. FormCreate repairs the two table sizes itself.
void Device::RepairParameters() {
  if (Params.TextColor < 1 || Params.TextColor > 5) {
    Params.TextColor = kDefaultTextColor;
  }
  if (Params.BkgColor < 1 || Params.BkgColor > 2) {
    Params.BkgColor = kDefaultBkgColor;
  }
  if (Params.AnzAutoQuit < kMinAutoQuit || Params.AnzAutoQuit > kMaxAutoQuit) {
    Params.AnzAutoQuit = kMaxAutoQuit;
  }
  // StepMinute counts on an increment that divides 60. With 1, 5 or 15, stepping down from minute
  // 0 gives 59, 55 or 45; an increment of 0 would give 60, which is no minute.
  if (Params.Min_Incr != 1 && Params.Min_Incr != 5 && Params.Min_Incr != 15) {
    Params.Min_Incr = kDefaultMinIncr;
  }
  Params.Audio_K1 = RepairedChannelSound(Params.Audio_K1, 1);
  Params.Audio_K2 = RepairedChannelSound(Params.Audio_K2, 2);
  Params.Audio_K3 = RepairedChannelSound(Params.Audio_K3, 3);
  Params.Audio_K4 = RepairedChannelSound(Params.Audio_K4, 4);
}

// Normalises empty slots and clears what could crash or mislead: an unknown
// text, an impossible time, a sort key that disagrees with the time, and a
// Triggered flag saved while an alarm rang.
std::vector<TAlarmRecord> Device::RepairAlarmSlots() {
  // Collects only records that were marked as set yet cannot be used; slots that were not set are
  // normalised without a report.
  std::vector<TAlarmRecord> dropped;
  for (int i = 1; i <= kAlarmSlots; ++i) {
    TAlarmRecord& r = AlarmTable[i];
    if (!r.IsSet || r.TimeSort > kMinutesPerDay || r.Hour > kLastHour || r.Minute > kLastMinute) {
      if (r.IsSet) {
        // The copy must be taken before the slot is overwritten, since r refers to the slot
        // itself. Only the channel is passed on to the replacement.
        dropped.push_back(r);
      }
      r = RepairedAlarmRecord(r.Channel);
      continue;
    }
    // The key is minutes since midnight, so 07:05 gives 425. A stored key within the day is thus
    // replaced, whatever it said.
    r.TimeSort = r.Hour * 60 + r.Minute;
    // The alarm is kept and loses only its text, so it still has its time and channel.
    if (r.TextIndex > kAlarmTextCount) {
      r.TextIndex = 0;
    }
    r.Triggered = 0;
  }
  return dropped;
}

// The user must learn which alarms will not ring, to enter them again. A
// stray record whose time the table holds was entered again already.
void Device::ReportDroppedAlarms(std::vector<TAlarmRecord> dropped,
                                 const std::vector<TAlarmRecord>& strays) {
  // Strays are added to the by-value list of dropped records, so one message covers both. Only
  // hour and minute decide a match; a different channel or text does not make a stray count as
  // lost.
  for (const TAlarmRecord& stray : strays) {
    const bool in_table =
        std::any_of(AlarmTable.begin() + 1, AlarmTable.end(), [&](const TAlarmRecord& r) {
          return r.IsSet && r.Hour == stray.Hour && r.Minute == stray.Minute;
        });
    if (!in_table) {
      dropped.push_back(stray);
    }
  }
  if (dropped.empty()) {
    return;
  }
  // The literals are split after \xA4 and \xBC because a hex escape takes in every hex digit that
  // follows, and "d" and "b" are hex digits.
  std::string message = "Diese Alarme in der Einstellungsdatei " + IniFileName +
                        " sind besch\xC3\xA4"
                        "digt und wurden nicht \xC3\xBC"
                        "bernommen. "
                        "Bitte geben Sie sie neu ein:";
  const std::size_t named = std::min(dropped.size(), kMaxNamedDroppedAlarms);
  for (std::size_t i = 0; i < named; ++i) {
    message += "\n" + DescribeAlarm(dropped[i]);
  }
  // With three records more than the limit, the last line reads "und 3 weitere".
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
  std::string text = part(r.Hour, kLastHour) + ":" + part(r.Minute, kLastMinute) + " Uhr, Kanal " +
                     std::to_string(r.Channel);
  // A dropped record never had its text index repaired, so the range is checked before the index
  // is used.
  if (r.TextIndex >= 1 && r.TextIndex <= kAlarmTextCount && !AlarmTexts[r.TextIndex].empty()) {
    text += ", " + Cp1252ToUtf8(AlarmTexts[r.TextIndex]);
  }
  return text;
}

// Brings the logon entry into line with the stored option. An entry that exists is not created
// again.
void Device::SyncAutostartEntry() {
  if (Params.Autostart) {
    if (!ports_.autostart.StartupShortcutExists()) {
      ports_.autostart.CreateStartupShortcut();
    }
  } else if (ports_.autostart.StartsAtLogon()) {
    // Also when only a machine-wide entry would start it: the user said no.
    ports_.autostart.DeleteStartupShortcut();
  }
}

// The second half of start-up: it picks the mode, takes the PC time, fills both rows and then
// deals with the gap since the last run.
void Device::FirstPaintSetUp() {
  for (const FormId form : {FormId::AlarmTexts, FormId::StartParams, FormId::Help,
                            FormId::AlarmOverview, FormId::AlarmParams}) {
    face_.form_visible[static_cast<int>(form)] = false;
  }
  // Alarm mode needs both options; with only one of them the device starts as a clock, and
  // ReportAlarmsMissedWhileNotRunning then reports nothing.
  Modus = Params.StartOpt1 && Params.StartOpt2 ? kModeAlarm : kModeClock;
  PrevModus = Modus;
  face_.pressed_mode_key = Modus;
  ShowModeLed(Modus);
  face_.alarm_choose_enabled = face_.alarm_delete_enabled = face_.alarm_set_enabled = false;
  face_.pc_time_sync_checked = Params.StartOpt1 && !ClockSetByHand;
  DisplayReady = true;
  // Must come before WriteRow0, which is given the decoded date and time parts.
  DecodePcTime();
  AlarmCount = CountSetAlarms();
  WriteRow0(AlarmCount, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec);
  NextAlarm = FindNextAlarm();
  WriteRow1(NextAlarm);
  // Cleared before the records below are written, since ThisRun yields nothing while the first
  // paint is pending.
  FirstPaint = false;
  // A start that reported alarms has new dates to store, or the next start would report them
  // again. Otherwise the record of the run is enough.
  if (ReportAlarmsMissedWhileNotRunning()) {
    SaveAlarmDates();
  } else {
    RecordThisRun();
  }
}

// The receiving end of NotifyRunningCopy in FormCreate. Both numbers must match; any other pair is
// ignored.
void Device::SingleInstanceMessage(std::uint32_t first, std::uint32_t second) {
  if (first == kInstanceMessageFirst && second == kInstanceMessageSecond) {
    ports_.window.BringToFront();
  }
}

// Stops at the first refused write, so the program is not ended with
// unsaved alarms; the user sees which file refused.
void Device::SaveAndExit() {
  // A refused write leaves the program running, unlike OnTerminationRequested, which quits
  // whatever the save gave.
  const WriteResult result = SaveAll();
  if (!result.ok) {
    ReportWriteFailure(result);
    return;
  }
  exit_requested_ = true;
  WithdrawRingingNotice();
  ports_.window.Quit();
}

// What "Ja" saves; stops at the first refused write.
WriteResult Device::SaveAll() {
  // Each step runs only if the one before it succeeded, so the result is that of the first refused
  // write. What was written before the refusal is not undone.
  WriteResult result = ports_.settings.WriteLastStart(2, ports_.clock.PcNow());
  if (result.ok) {
    result = ports_.settings.SaveWindowPosition(
        WindowPosition{face_.window_left, face_.window_top, kSavedWindowWidth, kSavedWindowHeight,
                       face_.minimized ? kStateMinimized : kStateNormal});
  }
  if (result.ok) {
    result = ports_.settings.WriteParameterRecord(Params);
  }
  if (result.ok) {
    result = ports_.settings.WriteAlarmTable(AlarmTable, DatesOf(AlarmTable));
  }
  return result;
}

}  // namespace tempolaris
