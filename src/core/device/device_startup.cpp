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
constexpr char kVersionI[] = "Tempolaris  Version 0.1";
constexpr char kVersionII[] = "Digitaler Alarmwecker f\xC3\xBCr den Linux-Desktop";
constexpr int kSavedWindowWidth = 685;
constexpr int kSavedWindowHeight = 235;
constexpr int kStateNormal = 0;
constexpr int kStateMinimized = 1;
constexpr int kLastMinute = 59;
// A message stays readable; a file damaged beyond this holds no real alarms.
constexpr std::size_t kMaxNamedDroppedAlarms = kAlarmSlots;

}  // namespace

void Device::FormCreate() {
  shell_.Created();
  TimerOf(TimerId::Timer1).Disable();
  TimerOf(TimerId::AlarmInterval).Disable();
  TimerOf(TimerId::Delay1).Disable();

  if (ports_.instance.TryLock(kInstanceLockTimeoutMs) == InstanceLockResult::HeldByAnotherCopy) {
    ports_.instance.NotifyRunningCopy(kInstanceMessageFirst, kInstanceMessageSecond);
    shell_.EndAtOnce();
  }

  sounds_.SetSoundAvailable(ports_.sound.Available());
  sounds_.NameBuiltInSounds();
  front_.MutableFace().version_i = kVersionI;
  front_.MutableFace().version_ii = kVersionII;
  ShowExitQuestion(false);

  ResetState();
  TimerOf(TimerId::LedTest).Enable();

  ChooseDataFolder();
  ports_.settings.SetIniFileName(settings_.IniFileName());
  ports_.settings.StampWritesWith([this] { return ThisRun(); });
  // Only named here: the file is read when its past is first asked for.
  ports_.journal.SetFileName(UserDataFolder(ports_.host) + "/" + kProductName + "/" +
                             kJournalFileName);
  clock_.Started(ports_.clock.PcNow());
  ReportWriteFailure(ports_.settings.WriteLastStart(1, clock_.StartTime()));
  const WindowPosition pos = ports_.settings.LoadWindowPosition();
  front_.MutableFace().window_left = pos.left;
  front_.MutableFace().window_top = pos.top;

  settings_.TakeStored(ports_.settings.ReadParameterRecord());
  AlarmTextArray texts = alarms_.AlarmTexts();
  ports_.settings.ReadAlarmTexts(texts);
  alarms_.TakeTexts(texts);
  sounds_.TakeStartOptions(settings_.Params());
  // The stored key-click option holds from the start, not only once its window was shown.
  sounds_.SetConfirmSoundOn(settings_.Params().KeyClickOn != 0);
  SyncAutostartEntry();

  AlarmTableArray table;
  table.fill(kInitialAlarmRecord);
  const std::vector<TAlarmRecord> strays = ports_.settings.ReadAlarmTable(table);
  ReportDroppedAlarms(alarms_.TakeStoredTable(table, ports_.settings.ReadAlarmDates(),
                                              settings_.Params().Alarm_anz),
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
}

void Device::ResetState() {
  clock_.ResetParts();
  editors_.ForgetEdits();
  sounds_.ReleaseSecondTick();
  front_.SetDisplayReady(false);
}

// APPDATA when set, else the user's configuration folder; the current folder
// only when neither can hold it.
void Device::ChooseDataFolder() {
  const std::string parent = DataFolderParent(ports_.host);
  const std::string folder = parent + "/" + kProductName;
  if (!parent.empty() && ports_.host.MakeFolder(folder)) {
    settings_.PlaceFileIn(folder);
  } else {
    settings_.PlaceFileIn(ports_.host.CurrentDir());
  }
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
  std::string message = "Diese Alarme in der Einstellungsdatei " + settings_.IniFileName() +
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
  if (settings_.Params().Autostart) {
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
  editors_.StartIn(settings_.Params().StartOpt1 && settings_.Params().StartOpt2 ? kModeAlarm
                                                                                : kModeClock);
  front_.MutableFace().pressed_mode_key = editors_.Modus();
  ShowModeLed(editors_.Modus());
  front_.MutableFace().alarm_choose_enabled = front_.MutableFace().alarm_delete_enabled =
      front_.MutableFace().alarm_set_enabled = false;
  FollowPcSetting(settings_.Params().StartOpt1 && !clock_.ClockSetByHand());
  front_.SetDisplayReady(true);
  DecodePcTime();
  SetClockTo(clock_.Parts());
  ShowClockRow();
  alarms_.ChooseNext(Moment());
  WriteRow1(alarms_.NextAlarm());
  shell_.FirstPainted();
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
  shell_.Exit();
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
    result = ports_.settings.WriteParameterRecord(settings_.Params());
  }
  if (result.ok) {
    result = ports_.settings.WriteAlarmTable(alarms_.ConfirmedTable(), alarms_.Dates());
  }
  return result;
}

}  // namespace tempolaris
