// The simulated alarm-clock device: every handler, each composing the device's
// parts (clock, alarm book, editors, front panel, shell, sounds, settings),
// which hold its state privately. It knows no toolkit and no files; it reaches
// the world only through Ports, and the window only projects DeviceFace.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/alarms/alarm_book.h"
#include "core/alarms/alarm_notices.h"
#include "core/clock/device_clock.h"
#include "core/clock/last_run.h"
#include "core/clock/late_alarms.h"
#include "core/device/device_records.h"
#include "core/device/device_settings.h"
#include "core/device/device_sounds.h"
#include "core/device/device_timer.h"
#include "core/device/ports.h"
#include "core/editors/mode_editors.h"
#include "core/face/device_face.h"
#include "core/face/front_panel.h"
#include "core/journal/alarm_journal.h"
#include "core/shell/window_shell.h"
#include "core/text/civil_time.h"
#include "core/windows/device_form.h"
#include "core/windows/form_host.h"

namespace tempolaris {

// The two numbers that identify our single-instance message.
constexpr std::uint32_t kInstanceMessageFirst = 0x54504C52;  // "TPLR"
constexpr std::uint32_t kInstanceMessageSecond = 0x0AB7C10C;

constexpr int kInstanceLockTimeoutMs = 50;
// The sender tag of the window itself: the mode in force is entered again.
constexpr int kReenterMode = 0;

class Device : public FormHost {
 public:
  explicit Device(Ports ports);
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // --- Start-up and shutdown ---
  void FormCreate();
  // Every paint of the main window: the window exposed, shown or restored.
  void FormPaint();
  void SingleInstanceMessage(std::uint32_t first, std::uint32_t second);
  void SaveAndExit();
  WriteResult SaveAll();
  // True when this copy found another one running and is to end.
  bool EndRequested() const { return shell_.EndRequested(); }
  // True once the program has asked to end: after SaveAndExit saved
  // everything, or after a termination request, saved or not.
  bool ExitRequested() const { return shell_.ExitRequested(); }

  // --- Timers ---
  // due_ms: the elapsed-clock instant the tick was due at.
  void OnTimer(TimerId id, std::int64_t due_ms);

  // --- LCD ---
  void Button_BackLightClick();
  // Public for a test: the display gate keeps it from row 0 while a window
  // covers the LCD, where no key reaches it.
  void BlankRow0Count();

  // --- Clock tick and scheduling ---
  void Computerzeituebernehmen1Click();
  void Sekundentickein1Click();
  void Sekundentickaus1Click();

  // --- Alarm output ---
  void BitBtn_QuittierungClick();
  // A click on the LED of channel 1..4.
  void Panel_LED_KClick(int channel);

  // --- Mode keys ---
  // tag 1..4 is the key of that mode; kReenterMode is the window itself,
  // which enters the present Modus again without a key changing.
  void SpeedButton_Uhr_ModusClick(int tag);
  // The mouse over the key of mode 1..4, and over the bare mode-key panel.
  void SpeedButton_Uhr_ModusMouseMove(int mode);
  void Panel2MouseMove();

  // --- Cursor keys and the two editors ---
  void BitBtn_Cursor_leftClick();
  void BitBtn_Cursor_rightClick();
  void BitBtn_Cursor_upClick();
  void BitBtn_Cursor_downClick();
  void Button_AlarmSetClick();
  void Button_AlarmChooseClick();
  void Button_AlarmDeleteClick();

  // --- Window shell ---
  // Returns after ms of device time; timers and events go on meanwhile.
  void WaitMs(std::uint16_t ms);
  void Panel_ExitClick();
  void Button_Application_EndClick();
  void Button_Application_NoEndClick();
  // "-" and "in Taskleiste": the device goes to the taskbar.
  void Panel_BackgrClick();
  void Panel_PopUpClick();
  void Panel_ProgrammInfoClick();
  // The mouse over "x", "-" or " i", and over the bare side strip.
  void Panel_ExitMouseMove();
  void Panel13MouseMove();
  // The menu entries that open the other windows.
  void Bedienung1Click();
  void ParametereingabeClick();
  void Alarmparameter1Click();
  void Alarmtexteeditieren1Click();
  void Alarmbersicht1Click();
  void Verlauf1Click();
  // Escape: closes the exit question, else the menu panel.
  void OnEscapeKey();
  // A key of the keyboard presses its control as a click would, unless the
  // face shows that control disabled.
  void OnShortcutKey(ShortcutKey key);
  // The user brought the program back from the taskbar.
  void OnRestoredFromTaskbar();
  // The desktop asks the window to close: the exit question answers.
  void OnCloseRequested();
  // The session ends or a termination signal came: save as "Ja" does, then end
  // whatever the save says.
  void OnTerminationRequested();
  // An action chosen in the ringing alarm's notice.
  void OnRingingNoticeAction(RingingNoticeAction action);

  // --- Services for the device's other windows ---
  // The window of id is shown and hidden by the device from now on, and what
  // opens it is enabled.
  void AttachForm(FormId id, DeviceForm& form);
  // What the windows read and ask for; see FormHost.
  const TParameterRecord& CurrentParams() const override;
  const AlarmTableArray& CurrentAlarmTable() const override;
  const AlarmTextArray& CurrentAlarmTexts() const override;
  CivilTime DeviceNow() const override;
  CivilTime PcNow() override;
  const CivilTime& ProgramStart() const override;
  const std::string& AlarmSoundName(int n) const override;
  const std::string& GongSoundName(int n) const override;
  int MainWindowLeft() const override;
  int MainWindowTop() const override;
  const std::string& VersionText() const override;
  bool FormVisible(FormId id) const override;
  void StartOwnTimer(FormId id) override;
  void StopOwnTimer(FormId id) override;
  void HideForm(FormId id) override;
  void HideMenuPanel() override;
  void SetConfirmSoundEnabled(bool on) override;
  bool SoundReady() override;
  void PlaySoundCuttingOff(const std::string& name) override;
  void StartSecondsTickHold() override;
  void PlayConfirmSound() override;
  void PlayConfirmSoundIgnoringOption() override;
  void ShowMessage(const std::string& utf8) override;
  void TakeRepairedParams(const TParameterRecord& repaired) override;
  bool StoreParameterRecord(const TParameterRecord& edited) override;
  bool StoreStartParams(const TParameterRecord& edited) override;
  bool StoreAlarmTexts(const AlarmTextArray& edited) override;
  bool StoreAckCounters(const AlarmTableArray& edited) override;
  AlarmJournal& Journal() override;

  // --- Window ---
  // The window was moved or minimised by the user or the window manager.
  void OnWindowMoved(int left, int top);
  void OnWindowMinimizedChanged(bool minimized);

  // --- The read-only view: the state of each part, by the names the
  // device's documentation uses ---
  const DeviceFace& Face() const { return front_.Face(); }
  const DeviceTimer& Timer(TimerId id) const { return timers_[static_cast<int>(id)]; }
  const DeviceClock& Clock() const { return clock_; }
  const AlarmBook& Alarms() const { return alarms_; }
  const ModeEditors& Editors() const { return editors_; }
  const FrontPanel& Front() const { return front_; }
  const WindowShell& Shell() const { return shell_; }
  const DeviceSounds& Sounds() const { return sounds_; }
  const DeviceSettings& Settings() const { return settings_; }

 private:
  // Adds or removes the machine-wide start entry; false only when the entry
  // could not be written (the failure is shown). A folder that cannot be
  // opened is no failure.
  bool SetRunEntry(bool enable);
  // The seconds tick, the gong, the following of the PC clock and the colours
  // act at once on a stored start record; its other options at the next start.
  void BringIntoLineWithStartParams();
  // Chooses the LED colours of the LCD background in force; a lit mode LED
  // stays lit in the new scheme's colour, every other one takes its off colour.
  void RecolourModeLeds();

  DeviceTimer& TimerOf(TimerId id) { return timers_[static_cast<int>(id)]; }
  // The one-second timer that is the window's own; none for most windows.
  DeviceTimer* OwnTimerOf(FormId id);
  // The LCD rows, their colours and the LEDs.
  // False, with the error shown, for a date or time that does not exist: the
  // caller abandons its operation, and the clock stays as it was.
  bool SetClockTo(const CivilTime& t);
  // Row 0 as the clock's parts and the present alarm count have it.
  void ShowClockRow();
  void WriteRow1(int index);
  void ShowModeLed(std::uint8_t mode);
  void ApplyLcdColors();
  void Timer_CursorblinkerTimer();
  // A window covers the LCD: its rows stand still.
  bool LcdCovered() const;
  // The clock's setting of following the PC, and its mark in the menus.
  void FollowPcSetting(bool on);
  bool DisplayGateOpen() const;
  void ReportWriteFailure(const WriteResult& result);

  void ChooseDataFolder();
  void ResetState();
  void ReportDroppedAlarms(std::vector<TAlarmRecord> dropped,
                           const std::vector<TAlarmRecord>& strays);
  std::string DescribeAlarm(const TAlarmRecord& r) const;
  void SyncAutostartEntry();
  void FirstPaintSetUp();
  void ChooseModeLedColors();
  void DecodePcTime();
  AlarmMoment Moment() const;

  // The timers' handlers, reached through OnTimer.
  void Timer_AnzeigeAktualisierenTimer();
  void Timer3Timer();
  void Timer_AlarmIntervalTimer();
  void Timer_LEDTestTimer();
  void SyncWithPcTime();

  // The sound occasions.
  // The elapsed-clock instant a sound started now belongs to.
  std::int64_t SoundInstant();
  void PlaceSound(const std::string& name, std::int64_t due_ms, SoundKind kind);
  bool PlacedAhead(std::int64_t due_ms);
  void WithdrawPlacedSound();
  bool SecondsTickWanted();
  void PlaceComingTick();
  void PlaceNextTone();

  // The tick as the timer delivers it: catches up what a stalled event loop
  // or a sleeping machine missed.
  void ClockTick();
  void Timer1Timer();
  void JumpDeviceClock(std::int64_t seconds);
  bool FollowingPcClock() const;
  // Sets the clock and its parts to the PC time at the clock's last tick;
  // returns how far the PC's offset from UTC moved forward since it was last
  // read.
  std::int64_t TakePcTime();
  // day: the device date whose occurrence of the alarm this is.
  void StartAlarm(std::uint8_t index, std::int64_t day);
  void StartPendingAlarm();

  // Late and missed alarms.
  void AfterClockMove(const ClockMove& move);
  void CatchUpPassedAlarms(const ClockMove& move);
  struct MissedAlarms {
    std::vector<NoticeLine> asleep, clock_changed, not_running;
    std::vector<NoticeLine>& Of(MissReason reason);
  };
  void DropOverdueWaitingAlarms(const ClockMove& move, MissedAlarms& missed);
  void BookMissed(std::uint8_t slot, std::int64_t day, MissReason reason, MissedAlarms& missed);
  void ReportMissedAlarms(MissReason reason, const std::vector<NoticeLine>& alarms);
  void ShowRingingNotice(std::uint8_t index, std::int64_t day);
  void WithdrawRingingNotice();
  void Delay1Timer() { shell_.WaitElapsed(); }

  // The moment every save records. None before the first paint has set the
  // clock, and in a copy that ends at once: the file keeps the moment of the
  // copy that ran.
  std::optional<LastRun> ThisRun();
  // True when it reported any.
  bool ReportAlarmsMissedWhileNotRunning();
  // Writes only the moment: at the start, and when alarm mode begins or ends.
  void RecordThisRun();
  void RecordAlarmModeChange();
  void SaveAlarmDates();

  // Mode keys and editors.
  void EnableAlarmKeys();
  void BeginClockSetting();
  void LeaveClockSetting();
  void MoveCursor(int direction);
  void StepSelectedField(int direction);
  void StepClockField(int step);
  void FinishClockSetting();
  void BeginAlarmEntry();
  void LeaveAlarmEntry();
  void PutBackUnconfirmedAlarms();
  void StepAlarmField(int step);
  void FinishAlarmEntry();
  // Both return false when a mode key or the end of the program came during the wait.
  bool StoreAlarm();
  bool WaitUndisturbed(std::uint16_t ms);
  void ReturnToAlarmMode();
  void ShowRow1Message(const std::string& message);

  // Window shell.
  // The question as the shell has it, and the face's projection of it.
  void ShowExitQuestion(bool open);
  void CloseExitQuestion();
  void HideMenuForms();
  // The open windows take their places beside the main window again.
  void PlaceVisibleForms();
  // The main window repaints itself first, then shows the window.
  void ShowForm(FormId id);
  // Shows the window and runs its FormShow, unless it is open already.
  void RevealForm(FormId id);

  void EndSequenceOutsideAlarmMode(bool count);

  // The journal's end points.
  void JournalRingingStarted(std::uint8_t index, std::int64_t day);
  void JournalRingingEnded(AlarmEnd how);
  void JournalMissed(std::uint8_t slot, std::int64_t day, MissReason reason);
  void AcknowledgeBy(AlarmEnd how);
  void SaveAlarmTable();
  void SaveRingingSlotCounter();

  Ports ports_;
  DeviceClock clock_;
  AlarmBook alarms_;
  ModeEditors editors_;
  FrontPanel front_;
  WindowShell shell_;
  DeviceSounds sounds_;
  DeviceSettings settings_;
  std::array<DeviceTimer, kTimerCount> timers_;
  AlarmJournal journal_{ports_.journal, ports_.window};
  // Who acknowledges by hand while the key's handler runs.
  AlarmEnd hand_acknowledgement_ = AlarmEnd::HandKey;
};

}  // namespace tempolaris
