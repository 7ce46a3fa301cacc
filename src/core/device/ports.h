// The only ways the device reaches the world. Each port is small and has a
// real implementation in the shell and a fake one in the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock/last_run.h"
#include "core/device/device_records.h"
#include "core/text/civil_time.h"

namespace tempolaris {

// The device's timers. Each is a repeating timer; the one-shot ones disable
// themselves in their handlers.
enum class TimerId : int {
  Timer1,                // the one-second clock tick
  AlarmInterval,         // one step of a ringing alarm's tone sequence
  Cursorblinker,         // cursor bar, mode LEDs, ringing channel LED
  AnzeigeAktualisieren,  // choose the next alarm again, follow the PC clock
  Timer3,                // end of the seconds-tick hold
  LedTest,               // the LED test after start
  Delay1,                // the wait of WaitMs
  StartParamsClock,      // the time read-outs of the start-parameter window
  AlarmParamsClock,      // the time read-out of the alarm-parameter window
  Count
};
constexpr int kTimerCount = static_cast<int>(TimerId::Count);

// Arms and disarms platform timers. The device keeps the enabled state and
// the intervals itself; Start is only called for a timer that was stopped.
// Each tick reaches Device::OnTimer with the elapsed-clock instant it was due
// at, however late its handler runs.
class TimerPort {
 public:
  virtual ~TimerPort() = default;
  // From now on, fire id every interval_ms until Stop.
  virtual void Start(TimerId id, int interval_ms) = 0;
  virtual void Stop(TimerId id) = 0;
};

class ClockPort {
 public:
  virtual ~ClockPort() = default;
  // The PC's local civil date and time.
  virtual CivilTime PcNow() = 0;
  // Milliseconds on a monotonic clock that also counts suspend.
  virtual std::int64_t ElapsedMs() = 0;
  // How far the PC's local time is ahead of UTC now; it changes with
  // daylight saving, which moves the local time without any time passing.
  virtual std::int32_t PcUtcOffsetSeconds() = 0;
};

// What a sound is to the player. The seconds tick sounds every second all
// day, so the player may hand it to a stream that wakes seldom; withdrawn less
// than about 0.7 s before its instant, it may then still sound. Any other
// sound can be withdrawn until its instant.
enum class SoundKind { Occasional, EverySecond };

class SoundPort {
 public:
  virtual ~SoundPort() = default;
  virtual bool Available() = 0;
  // Plays a built-in sound by name (case-insensitive) at due_ms, an instant
  // on the elapsed clock (ClockPort::ElapsedMs), and returns at once. A sound
  // whose instant is still to come is handed ahead: it starts on its instant
  // unless withdrawn before. One whose instant has come starts at once. Each
  // sound cuts off the one sounding when it starts.
  virtual void Play(const std::string& name, std::int64_t due_ms, SoundKind kind) = 0;
  // Cuts off the sound in progress; sounds handed ahead stay.
  virtual void Stop() = 0;
  // The sounds handed ahead whose instant has not come are never heard.
  virtual void Withdraw() = 0;
};

// The outcome of a settings-file write; on failure message (UTF-8) names the
// file and the reason, ready to be shown as it is.
struct WriteResult {
  bool ok = true;
  std::string message;
};

struct WindowPosition {
  int left = 100;
  int top = 100;
  int width = 685;
  int height = 253;
  int state = 1;  // 0 normal, 1 minimized, 2 maximized
};

// The settings file. Reads never fail: what is missing or unreadable gives
// the key's default, except a set alarm's hour or minute, which reads as
// kUnreadableAlarmTime. Texts are Windows-1252.
class SettingsPort {
 public:
  virtual ~SettingsPort() = default;
  virtual void SetIniFileName(const std::string& path) = 0;
  virtual const std::string& IniFileName() const = 0;
  // slot 1 is the start, slot 2 the regular end.
  virtual WriteResult WriteLastStart(int slot, const CivilTime& time) = 0;
  // The moment an earlier run last saved the file; nullopt for a file without
  // it, or with a damaged one.
  virtual std::optional<LastRun> ReadLastRun() = 0;
  virtual WriteResult WriteLastRun(const LastRun& run) = 0;
  // From now on every write also records the moment now() gives, when it
  // gives one.
  virtual void StampWritesWith(std::function<std::optional<LastRun>()> now) = 0;
  virtual WindowPosition LoadWindowPosition() = 0;
  virtual WriteResult SaveWindowPosition(const WindowPosition& pos) = 0;
  virtual TParameterRecord ReadParameterRecord() = 0;
  virtual WriteResult WriteParameterRecord(const TParameterRecord& params) = 0;
  virtual void ReadAlarmTexts(AlarmTextArray& texts) = 0;
  virtual WriteResult WriteAlarmTexts(const AlarmTextArray& texts) = 0;
  // Also returns the set alarms that lie outside their own section's record
  // (left there by a damaged section name), which no slot can take.
  virtual std::vector<TAlarmRecord> ReadAlarmTable(AlarmTableArray& table) = 0;
  // The dates each slot's alarm last rang on and was reported on; a damaged
  // date reads as none.
  virtual AlarmDateArray ReadAlarmDates() = 0;
  // The records and their dates in one write, so they never disagree.
  virtual WriteResult WriteAlarmTable(const AlarmTableArray& table,
                                      const AlarmDateArray& dates) = 0;
};

// The outcome of adding or removing the machine-wide start entry.
struct RunEntryResult {
  // False when the folder of machine-wide entries cannot be opened or written.
  bool opened = true;
  // Set when the folder opened but the entry could not be written: message
  // (UTF-8) names the entry.
  WriteResult write;
};

// The per-user entry that starts the program at logon, and the machine-wide
// one. A per-user entry overrides a machine-wide entry of the same name, so
// the user's choice holds whatever the machine-wide folder holds.
class AutostartPort {
 public:
  virtual ~AutostartPort() = default;
  // True when a per-user entry exists that starts the program; one that
  // hides or disables it does not count.
  virtual bool StartupShortcutExists() = 0;
  // True when the program starts at this user's logon: by the per-user entry,
  // or by a machine-wide entry that no per-user entry hides.
  virtual bool StartsAtLogon() = 0;
  // Writes (or overwrites) the per-user entry that starts the program.
  virtual void CreateStartupShortcut() = 0;
  // Afterwards the program does not start at this user's logon: the per-user
  // entry is removed or, while a machine-wide entry exists, made one that
  // hides it. Failures are not reported.
  virtual void DeleteStartupShortcut() = 0;
  virtual RunEntryResult SetRunEntry(const std::string& name, bool enable) = 0;
};

// Environment and folders, for choosing the data folder.
class HostPort {
 public:
  virtual ~HostPort() = default;
  // Empty when the variable is not set.
  virtual std::string GetEnvVar(const std::string& name) = 0;
  virtual std::string HomeDir() = 0;
  virtual std::string CurrentDir() = 0;
  // Creates the folder with its parents; true when it exists afterwards.
  virtual bool MakeFolder(const std::string& path) = 0;
};

enum class InstanceLockResult { Acquired, HeldByAnotherCopy, Failed };

// The single-instance rule between copies of the program of one user.
class InstancePort {
 public:
  virtual ~InstancePort() = default;
  // Tries the per-user lock for at most timeout_ms.
  virtual InstanceLockResult TryLock(int timeout_ms) = 0;
  // Sends the two identification numbers to the running copy.
  virtual void NotifyRunningCopy(std::uint32_t first, std::uint32_t second) = 0;
};

// Services of the window system that the device logic calls.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual void BringToFront() = 0;
  virtual void RestoreFromTaskbar() = 0;
  virtual void MinimizeToTaskbar() = 0;
  // Marks the window as wanting the user (the taskbar's urgency hint), for
  // desktops that refuse to bring it to the front; and takes the mark back.
  virtual void RequestAttention() = 0;
  virtual void ClearAttention() = 0;
  // Shown without a modal loop; the same message is not stacked.
  virtual void ShowError(const std::string& utf8_message) = 0;
  // As ShowError, for what the user must know that is no fault: a report.
  virtual void ShowReport(const std::string& utf8_message) = 0;
  // Handles what is pending, then sleeps until the next event and handles it.
  virtual void WaitForNextEvent() = 0;
  // Asks the event loop to end.
  virtual void Quit() = 0;
  // For the end of the program, when no window is left to show a message:
  // said on standard error, and the program ends with a failure status.
  virtual void ReportFailureOnExit(const std::string& utf8_message) = 0;
  // True once the program is ending: waits return at once then.
  virtual bool QuitRequested() { return false; }
  // Carries out a pending repaint of the LCD at once.
  virtual void RepaintNow() = 0;
};

// Tells the user something that must not go unseen: a desktop notification
// that stays until dismissed, or, where no notification service answers, a
// report window that does not block. Texts are UTF-8 and plain.
class NotificationPort {
 public:
  virtual ~NotificationPort() = default;
  virtual void Notify(const std::string& summary, const std::string& body) = 0;
  // The notice of the alarm that rings: one at a time, each replacing the
  // last, so that alarms ringing in a row share one. Where no service
  // answers nothing shows: the window and the tones are there as before.
  virtual void ShowRinging(const std::string& summary, const std::string& body) = 0;
  // Takes the ringing alarm's notice away.
  virtual void WithdrawRinging() = 0;
};

// What the user chose in a ringing alarm's notice.
enum class RingingNoticeAction { Acknowledge, ShowDevice };

class JournalPort;

struct Ports {
  TimerPort& timers;
  ClockPort& clock;
  SoundPort& sound;
  SettingsPort& settings;
  AutostartPort& autostart;
  HostPort& host;
  InstancePort& instance;
  WindowPort& window;
  NotificationPort& notifications;
  JournalPort& journal;
};

}  // namespace tempolaris
