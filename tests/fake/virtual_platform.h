// A platform for the device on virtual time: timers fire in timestamp order
// (ties in timer order), the PC clock and the elapsed clock move only when a
// test advances time, and every sound, error and window request is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/ports.h"
#include "core/windows/device_windows.h"

namespace tempolaris::testing {

class VirtualScheduler : public TimerPort {
 public:
  void Start(TimerId id, int interval_ms) override;
  void Stop(TimerId id) override;

  std::int64_t Now() const { return now_ms_; }
  // Runs a test action at an instant, in order with the timers.
  void At(std::int64_t when_ms, std::function<void()> action);
  // Fires everything due up to now + ms, one at a time, then sets the clock there.
  void AdvanceBy(std::int64_t ms);
  // Fires the next due timer or action, moving the clock to it. False when
  // nothing is scheduled at all.
  bool RunNext();
  // Moves the clock without firing anything: the host was stalled or asleep.
  void Stall(std::int64_t ms) { MoveTo(now_ms_ + ms); }
  // Called with the new time whenever the clock moves, before anything
  // due then fires.
  void OnMove(std::function<void(std::int64_t)> watcher) {
    watchers_.push_back(std::move(watcher));
  }

  bool Armed(TimerId id) const { return timers_[static_cast<int>(id)].armed; }
  // The handler gets the instant each tick was due at, as the real port gives it.
  void SetHandler(std::function<void(TimerId, std::int64_t)> handler) {
    handler_ = std::move(handler);
  }

 private:
  struct Slot {
    bool armed = false;
    int interval_ms = 0;
    std::int64_t due_ms = 0;
  };
  // Index of the next due timer, kTimerCount for an action, -1 for nothing.
  int NextDue(std::int64_t limit, std::int64_t& due) const;
  void Fire(int index, std::int64_t due);

  void MoveTo(std::int64_t ms) {
    now_ms_ = ms;
    for (const auto& watch : watchers_) {
      watch(now_ms_);
    }
  }

  std::int64_t now_ms_ = 0;
  std::vector<std::function<void(std::int64_t)>> watchers_;
  Slot timers_[kTimerCount];
  std::multimap<std::int64_t, std::function<void()>> actions_;
  std::function<void(TimerId, std::int64_t)> handler_;
};

// The PC clock counts without a time zone unless a test makes it follow the
// process's zone (TZ), as the real PC clock does, daylight saving included.
class VirtualClock : public ClockPort {
 public:
  explicit VirtualClock(const VirtualScheduler& scheduler) : scheduler_(scheduler) {}
  CivilTime PcNow() override;
  std::int64_t ElapsedMs() override { return scheduler_.Now(); }
  std::int32_t PcUtcOffsetSeconds() override;
  // The PC clock at virtual time 0.
  void SetPcStart(const CivilTime& t);
  // From now on the PC clock is UTC time shown in the local zone; start is
  // its local time at virtual time 0 (set TZ first).
  void FollowLocalZone(const CivilTime& start);
  // A step of the PC clock (a correction, the user setting it), not of elapsed time.
  void StepPcClock(std::int64_t ms) { pc_offset_ms_ += ms; }

 private:
  std::int64_t PcMs() const { return pc_start_ + pc_offset_ms_ + scheduler_.Now(); }

  const VirtualScheduler& scheduler_;
  // Local civil time, or with a zone milliseconds since 1970 UTC.
  DeviceTimeMs pc_start_ = 0;
  std::int64_t pc_offset_ms_ = 0;
  bool local_zone_ = false;
};

// Sets TZ for the test's lifetime and restores what was there.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_zone_ = false;
  std::string old_zone_;
};

struct Notice {
  std::int64_t at_ms;
  std::string summary;
  std::string body;
};

class RecordingNotifications : public NotificationPort {
 public:
  explicit RecordingNotifications(const VirtualScheduler& scheduler) : scheduler_(scheduler) {}
  void Notify(const std::string& summary, const std::string& body) override {
    shown.push_back({scheduler_.Now(), summary, body});
  }
  void ShowRinging(const std::string& summary, const std::string& body) override {
    ringing.push_back({scheduler_.Now(), summary, body});
    ringing_up = true;
  }
  void WithdrawRinging() override {
    withdrawn_at.push_back(scheduler_.Now());
    ringing_up = false;
  }
  std::vector<Notice> shown;
  // The ringing alarms' notices: each shown, each withdrawal, and whether one is up.
  std::vector<Notice> ringing;
  std::vector<std::int64_t> withdrawn_at;
  bool ringing_up = false;

 private:
  const VirtualScheduler& scheduler_;
};

struct SoundEvent {
  // A sound's own instant, as the device gave it; a stop's call.
  std::int64_t at_ms;
  std::string what;  // a sound name, or "stop"
  friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

// What is heard, and when. A sound handed ahead is recorded once its instant
// has come, before anything else that happens then; withdrawn before, it
// leaves no trace.
class RecordingSound : public SoundPort {
 public:
  explicit RecordingSound(VirtualScheduler& scheduler);
  bool Available() override { return available; }
  void Play(const std::string& name, std::int64_t due_ms, SoundKind kind) override;
  void Stop() override { events.push_back({scheduler_.Now(), "stop"}); }
  void Withdraw() override { ahead_.clear(); }
  std::vector<SoundEvent> Plays(const std::string& name) const;
  const std::vector<SoundEvent>& HandedAhead() const { return ahead_; }

  bool available = true;
  std::vector<SoundEvent> events;
  // What each sound was last handed over as.
  std::map<std::string, SoundKind> kinds;

 private:
  void Hear(std::int64_t now_ms);

  const VirtualScheduler& scheduler_;
  // Handed ahead, in the order they will sound.
  std::vector<SoundEvent> ahead_;
};

class RecordingWindow : public WindowPort {
 public:
  explicit RecordingWindow(VirtualScheduler& scheduler) : scheduler_(scheduler) {}
  void BringToFront() override { ++brought_to_front; }
  void RestoreFromTaskbar() override { ++restored; }
  void MinimizeToTaskbar() override { ++minimized; }
  void RequestAttention() override { attention = true; }
  void ClearAttention() override { attention = false; }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  void ShowReport(const std::string& message) override { reports.push_back(message); }
  void WaitForNextEvent() override { scheduler_.RunNext(); }
  void Quit() override { quit = true; }
  void ReportFailureOnExit(const std::string& message) override {
    failures_on_exit.push_back(message);
  }
  void RepaintNow() override { ++repaints; }

  int brought_to_front = 0;
  int restored = 0;
  int minimized = 0;
  int repaints = 0;
  bool quit = false;
  bool attention = false;
  std::vector<std::string> errors;
  std::vector<std::string> reports;
  std::vector<std::string> failures_on_exit;

 private:
  VirtualScheduler& scheduler_;
};

// The settings file kept in memory, with every write logged by name and a
// switch that makes writes fail.
class MemorySettings : public SettingsPort {
 public:
  void SetIniFileName(const std::string& path) override { file_name = path; }
  const std::string& IniFileName() const override { return file_name; }
  WriteResult WriteLastStart(int slot, const CivilTime& time) override;
  std::optional<LastRun> ReadLastRun() override { return last_run; }
  WriteResult WriteLastRun(const LastRun& run) override;
  void StampWritesWith(std::function<std::optional<LastRun>()> now) override {
    stamp = std::move(now);
  }
  WindowPosition LoadWindowPosition() override { return position; }
  WriteResult SaveWindowPosition(const WindowPosition& pos) override;
  TParameterRecord ReadParameterRecord() override { return params; }
  WriteResult WriteParameterRecord(const TParameterRecord& p) override;
  void ReadAlarmTexts(AlarmTextArray& texts) override;
  WriteResult WriteAlarmTexts(const AlarmTextArray& texts) override;
  std::vector<TAlarmRecord> ReadAlarmTable(AlarmTableArray& table) override;
  AlarmDateArray ReadAlarmDates() override { return dates; }
  WriteResult WriteAlarmTable(const AlarmTableArray& table, const AlarmDateArray& d) override;

  std::string file_name;
  WindowPosition position;
  TParameterRecord params = kDefaultParameters;
  AlarmTextArray texts = kAlarmTextDefaultsTrimmed();
  // Slots as stored; absent slots read as the initial record.
  std::map<int, TAlarmRecord> table;
  // Set records outside their slot's section, as a damaged file holds them.
  std::vector<TAlarmRecord> strays;
  std::map<int, CivilTime> last_start;
  // The moment every write records, as the real file does.
  std::optional<LastRun> last_run;
  AlarmDateArray dates{};
  std::vector<std::string> writes;
  bool refuse_writes = false;

  static AlarmTextArray kAlarmTextDefaultsTrimmed();

 private:
  WriteResult Write(const std::string& what);

  std::function<std::optional<LastRun>()> stamp;
};

// The journal's file kept in memory as its lines, with a switch that makes
// writes fail.
class MemoryJournal : public JournalPort {
 public:
  void SetFileName(const std::string& path) override { file_name = path; }
  const std::string& FileName() const override { return file_name; }
  WriteResult Append(const std::string& header, const std::string& line) override;
  JournalRead ReadAll() override;
  WriteResult Replace(const std::vector<std::string>& new_lines) override;
  WriteResult Export(const std::string& path, const std::vector<std::string>& lines) override;

  std::string file_name;
  std::vector<std::string> lines;
  std::map<std::string, std::vector<std::string>> exports;
  int appends = 0;
  int reads = 0;
  int replaces = 0;
  bool refuse_writes = false;
  bool refuse_reads = false;
};

class RecordingAutostart : public AutostartPort {
 public:
  bool StartupShortcutExists() override { return exists; }
  bool StartsAtLogon() override { return exists || (machine_wide && !hidden); }
  void CreateStartupShortcut() override {
    exists = true;
    hidden = false;
    ++created;
  }
  void DeleteStartupShortcut() override {
    exists = false;
    hidden = machine_wide;
    ++deleted;
  }
  RunEntryResult SetRunEntry(const std::string& name, bool enable) override {
    run_entry_calls.push_back({name, enable});
    return run_entry_result;
  }
  bool exists = false;
  // A machine-wide entry of the same name, and a per-user entry hiding it.
  bool machine_wide = false;
  bool hidden = false;
  int created = 0;
  int deleted = 0;
  std::vector<std::pair<std::string, bool>> run_entry_calls;
  RunEntryResult run_entry_result;
};

class FakeHost : public HostPort {
 public:
  std::string GetEnvVar(const std::string& name) override;
  std::string HomeDir() override { return home; }
  std::string CurrentDir() override { return current_dir; }
  bool MakeFolder(const std::string& path) override;

  std::map<std::string, std::string> env;
  std::string home = "/home/anna";
  std::string current_dir = "/home/anna/work";
  std::set<std::string> refused_folders;
  std::vector<std::string> made_folders;
  // Create the folders on disk, for tests on real files.
  bool create_on_disk = false;
};

class FakeInstance : public InstancePort {
 public:
  InstanceLockResult TryLock(int timeout_ms) override {
    last_timeout_ms = timeout_ms;
    return lock_result;
  }
  void NotifyRunningCopy(std::uint32_t first, std::uint32_t second) override {
    notified.push_back({first, second});
  }
  InstanceLockResult lock_result = InstanceLockResult::Acquired;
  int last_timeout_ms = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> notified;
};

inline constexpr CivilTime kVirtualPcStart{2026, 12, 15, 10, 0, 30, 250};

// The device on the virtual platform, with the PC clock starting at pc_start.
class VirtualDevice {
 public:
  // settings and autostart_entries replace the recording fakes when given.
  explicit VirtualDevice(const CivilTime& pc_start = kVirtualPcStart,
                         SettingsPort* settings = nullptr,
                         AutostartPort* autostart_entries = nullptr);
  // The device alone: none of its other windows is built.
  struct WithoutWindows {};
  explicit VirtualDevice(WithoutWindows);

  // Creation and the first paint, as when the window is first shown.
  void PowerOn();
  void AdvanceBy(std::int64_t ms) { scheduler.AdvanceBy(ms); }
  void At(std::int64_t when_ms, std::function<void()> action) {
    scheduler.At(when_ms, std::move(action));
  }

  const std::string& Row0() const { return device->Face().lcd.row0; }
  const std::string& Row1() const { return device->Face().lcd.row1; }

  VirtualScheduler scheduler;
  VirtualClock clock{scheduler};
  RecordingSound sound{scheduler};
  MemorySettings memory_settings;
  RecordingAutostart autostart;
  FakeHost host;
  FakeInstance instance;
  RecordingWindow window{scheduler};
  RecordingNotifications notifications{scheduler};
  MemoryJournal journal;
  SettingsPort* settings;
  std::unique_ptr<Device> device;
  // The device's other windows, attached to it; none WithoutWindows.
  std::unique_ptr<DeviceWindows> windows;

 private:
  VirtualDevice(const CivilTime& pc_start, SettingsPort* settings, AutostartPort* autostart_entries,
                bool with_windows);
};

}  // namespace tempolaris::testing
