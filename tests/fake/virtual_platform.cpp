/*
 * Runs the device on virtual time for the tests. VirtualScheduler holds the time: it fires timers
 * and test actions one by one and tells its watchers of each move, the clock reads it, and the
 * sound recorder hears its sounds as it moves. The settings and journal fakes keep their contents
 * in memory and can be told to refuse. VirtualDevice ties the fakes to a Device and passes the
 * scheduler's ticks to it; PowerOn is a separate step, so a test can set up the fakes first.
 */
#include "fake/virtual_platform.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>

namespace tempolaris::testing {

// --- VirtualScheduler ---

void VirtualScheduler::Start(TimerId id, int interval_ms) {
  Slot& slot = timers_[static_cast<int>(id)];
  slot.armed = true;
  // At least 1 ms: with an interval of 0 the catch-up loop in Fire would never get past the
  // present.
  slot.interval_ms = interval_ms > 0 ? interval_ms : 1;
  slot.due_ms = now_ms_ + slot.interval_ms;
}

void VirtualScheduler::Stop(TimerId id) {
  timers_[static_cast<int>(id)].armed = false;
}

void VirtualScheduler::At(std::int64_t when_ms, std::function<void()> action) {
  // Actions for the same instant run in the order they were added. One set for an instant already
  // past runs at the next chance, without the clock going back.
  actions_.emplace(when_ms, std::move(action));
}

int VirtualScheduler::NextDue(std::int64_t limit, std::int64_t& due) const {
  int next = -1;
  // Actions come before timers due at the same instant; timers tie in id order.
  if (!actions_.empty() && actions_.begin()->first <= limit) {
    next = kTimerCount;
    due = actions_.begin()->first;
  }
  for (int i = 0; i < kTimerCount; ++i) {
    const Slot& slot = timers_[i];
    // Strictly earlier, so the first one found keeps a tie: with an action and timers 2 and 5 all
    // due at 900, the action runs first, then 2, then 5.
    if (slot.armed && slot.due_ms <= limit && (next == -1 || slot.due_ms < due)) {
      next = i;
      due = slot.due_ms;
    }
  }
  return next;
}

void VirtualScheduler::Fire(int index, std::int64_t due) {
  if (due > now_ms_) {
    MoveTo(due);
  }
  if (index == kTimerCount) {
    // Taken out of the list before it runs, because the action may add others or run the scheduler
    // itself, and must not be found a second time.
    auto action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action();
    return;
  }
  // Like the real event loop, a late timer drops the ticks it missed and
  // keeps its phase.
  Slot& slot = timers_[index];
  // The next tick is set before the handler runs, so a handler can stop or restart its own timer,
  // and a wait inside it does not meet the same tick again.
  slot.due_ms = due + slot.interval_ms;
  // Due at 1000 with an interval of 1000 and fired at 3500 after a stall, the timer skips 2000 and
  // 3000 and is next due at 4000. The handler still gets 1000 as the instant.
  while (slot.due_ms <= now_ms_) {
    slot.due_ms += slot.interval_ms;
  }
  if (handler_) {
    handler_(static_cast<TimerId>(index), due);
  }
}

void VirtualScheduler::AdvanceBy(std::int64_t ms) {
  const std::int64_t target = now_ms_ + ms;
  std::int64_t due = 0;
  for (int next = NextDue(target, due); next != -1; next = NextDue(target, due)) {
    Fire(next, due);
  }
  MoveTo(target);
}

bool VirtualScheduler::RunNext() {
  std::int64_t due = 0;
  const int next = NextDue(std::numeric_limits<std::int64_t>::max() - 1, due);
  if (next == -1) {
    return false;
  }
  Fire(next, due);
  return true;
}

// --- VirtualClock ---

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Rounds down for a positive b, also below zero, where the division rounds towards zero: -1500
  // by 1000 gives -2, which leaves 500 ms and not -500.
  return a / b - (a % b < 0 ? 1 : 0);
}

std::tm LocalTm(std::int64_t utc_ms) {
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utc_ms, kMsPerSecond));
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return tm;
}

}  // namespace

void VirtualClock::SetPcStart(const CivilTime& t) {
  EncodeCivilTime(t, pc_start_);
}

void VirtualClock::FollowLocalZone(const CivilTime& start) {
  std::tm tm{};
  tm.tm_year = start.year - 1900;
  tm.tm_mon = start.month - 1;
  tm.tm_mday = start.day;
  tm.tm_hour = start.hour;
  tm.tm_min = start.minute;
  tm.tm_sec = start.second;
  tm.tm_isdst = -1;
  // PcMs() adds the elapsed time again, so it is taken off here: called at 5000, the clock reads
  // start at 5000, apart from earlier steps.
  pc_start_ =
      static_cast<std::int64_t>(std::mktime(&tm)) * kMsPerSecond + start.msec - scheduler_.Now();
  local_zone_ = true;
}

CivilTime VirtualClock::PcNow() {
  if (!local_zone_) {
    return DecodeCivilTime(PcMs());
  }
  const std::int64_t ms = PcMs();
  const std::tm tm = LocalTm(ms);
  return CivilTime{static_cast<std::uint16_t>(tm.tm_year + 1900),
                   static_cast<std::uint16_t>(tm.tm_mon + 1),
                   static_cast<std::uint16_t>(tm.tm_mday),
                   static_cast<std::uint16_t>(tm.tm_hour),
                   static_cast<std::uint16_t>(tm.tm_min),
                   static_cast<std::uint16_t>(tm.tm_sec),
                   static_cast<std::uint16_t>(ms - FloorDiv(ms, kMsPerSecond) * kMsPerSecond)};
}

std::int32_t VirtualClock::PcUtcOffsetSeconds() {
  return local_zone_ ? static_cast<std::int32_t>(LocalTm(PcMs()).tm_gmtoff) : 0;
}

// --- ScopedTimeZone ---

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  // Copied, as the pointer from getenv may not outlive the setenv below. The flag keeps an unset
  // TZ apart from an empty one, so the destructor can restore either.
  if (const char* old = std::getenv("TZ")) {
    had_zone_ = true;
    old_zone_ = old;
  }
  setenv("TZ", zone, 1);
  // localtime_r need not look at TZ by itself, so the change is made known here and again on
  // restoring.
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (had_zone_) {
    setenv("TZ", old_zone_.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// --- RecordingSound ---

RecordingSound::RecordingSound(VirtualScheduler& scheduler) : scheduler_(scheduler) {
  scheduler.OnMove([this](std::int64_t now_ms) { Hear(now_ms); });
}

// A sound already due is recorded at once under its own instant, even a past one; a later one
// waits in ahead_. The available switch is not consulted here.
void RecordingSound::Play(const std::string& name, std::int64_t due_ms, SoundKind kind) {
  kinds[name] = kind;
  if (due_ms <= scheduler_.Now()) {
    events.push_back({due_ms, name});
    return;
  }
  // Of two on one instant the later call sounds last.
  const auto it = std::find_if(ahead_.begin(), ahead_.end(),
                               [&](const SoundEvent& e) { return e.at_ms > due_ms; });
  ahead_.insert(it, {due_ms, name});
}

// The player's thread runs on while the device's handlers are held up: what
// was handed ahead sounds on its instant however late they run.
void RecordingSound::Hear(std::int64_t now_ms) {
  // Runs on the clock's move, before the handlers due then: a handler at 5000 that withdraws comes
  // too late for a sound of 5000.
  const auto heard = std::find_if(ahead_.begin(), ahead_.end(),
                                  [&](const SoundEvent& e) { return e.at_ms > now_ms; });
  events.insert(events.end(), ahead_.begin(), heard);
  ahead_.erase(ahead_.begin(), heard);
}

std::vector<SoundEvent> RecordingSound::Plays(const std::string& name) const {
  std::vector<SoundEvent> found;
  for (const SoundEvent& e : events) {
    if (e.what == name) {
      found.push_back(e);
    }
  }
  return found;
}

// --- MemorySettings ---

AlarmTextArray MemorySettings::kAlarmTextDefaultsTrimmed() {
  AlarmTextArray texts;
  for (int i = 1; i <= kAlarmTextCount; ++i) {
    std::string t = kAlarmTextDefaults[i];
    // A text of spaces only becomes empty: find_last_not_of gives npos, and npos + 1 is 0.
    t.erase(t.find_last_not_of(' ') + 1);
    texts[i] = t;
  }
  return texts;
}

// The public write methods go through here first and store their value only on success, so a
// refusal leaves the log, the stamp and the contents as they were.
WriteResult MemorySettings::Write(const std::string& what) {
  if (refuse_writes) {
    return WriteResult{false, "Die Einstellungsdatei " + file_name +
                                  " konnte nicht geschrieben werden: Keine Berechtigung"};
  }
  writes.push_back(what);
  if (stamp) {
    if (const std::optional<LastRun> now = stamp()) {
      last_run = now;
    }
  }
  return WriteResult{};
}

WriteResult MemorySettings::WriteLastRun(const LastRun& run) {
  WriteResult r = Write("Last run");
  if (r.ok) {
    last_run = run;
  }
  return r;
}

WriteResult MemorySettings::WriteLastStart(int slot, const CivilTime& time) {
  WriteResult r = Write("Last start " + std::to_string(slot));
  if (r.ok) {
    last_start[slot] = time;
  }
  return r;
}

WriteResult MemorySettings::SaveWindowPosition(const WindowPosition& pos) {
  WriteResult r = Write("WindowPosition");
  if (r.ok) {
    position = pos;
  }
  return r;
}

WriteResult MemorySettings::WriteParameterRecord(const TParameterRecord& p) {
  WriteResult r = Write("Parameter-Record");
  if (r.ok) {
    params = p;
  }
  return r;
}

void MemorySettings::ReadAlarmTexts(AlarmTextArray& out) {
  for (int i = 1; i <= kAlarmTextCount; ++i) {
    out[i] = texts[i];
  }
}

WriteResult MemorySettings::WriteAlarmTexts(const AlarmTextArray& in) {
  WriteResult r = Write("Alarm-Texte");
  if (r.ok) {
    texts = in;
  }
  return r;
}

std::vector<TAlarmRecord> MemorySettings::ReadAlarmTable(AlarmTableArray& out) {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    const auto it = table.find(i);
    out[i] = it == table.end() ? kInitialAlarmRecord : it->second;
  }
  return strays;
}

WriteResult MemorySettings::WriteAlarmTable(const AlarmTableArray& in, const AlarmDateArray& d) {
  WriteResult r = Write("Alarm-Parameter");
  if (r.ok) {
    for (int i = 1; i <= kAlarmSlots; ++i) {
      table[i] = in[i];
    }
    dates = d;
  }
  return r;
}

// --- FakeHost ---

std::string FakeHost::GetEnvVar(const std::string& name) {
  const auto it = env.find(name);
  return it == env.end() ? std::string() : it->second;
}

bool FakeHost::MakeFolder(const std::string& path) {
  if (refused_folders.count(path) != 0) {
    return false;
  }
  made_folders.push_back(path);
  if (create_on_disk) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Asks the disk, because create_directories also returns false when the folder was there
    // already. The error code keeps both calls from throwing on a file system error.
    return std::filesystem::is_directory(path, ec);
  }
  return true;
}

// --- VirtualDevice ---

VirtualDevice::VirtualDevice(const CivilTime& pc_start, SettingsPort* external_settings,
                             AutostartPort* autostart_entries)
    : VirtualDevice(pc_start, external_settings, autostart_entries, /*with_windows=*/true) {}

WriteResult MemoryJournal::Append(const std::string& header, const std::string& line) {
  if (refuse_writes) {
    return {false, "Der Verlauf " + file_name + " konnte nicht geschrieben werden."};
  }
  if (lines.empty()) {
    lines.push_back(header);
  }
  lines.push_back(line);
  ++appends;
  return {};
}

JournalRead MemoryJournal::ReadAll() {
  // Counts refused reads too, while appends and replaces count only what succeeded.
  ++reads;
  if (refuse_reads) {
    return {false, "Der Verlauf " + file_name + " konnte nicht gelesen werden.", {}};
  }
  return {true, {}, lines};
}

WriteResult MemoryJournal::Replace(const std::vector<std::string>& new_lines) {
  if (refuse_writes) {
    return {false, "Der Verlauf " + file_name + " konnte nicht ersetzt werden."};
  }
  lines = new_lines;
  ++replaces;
  return {};
}

WriteResult MemoryJournal::Export(const std::string& path, const std::vector<std::string>& out) {
  if (refuse_writes) {
    return {false, "Der Export nach " + path + " ist gescheitert."};
  }
  exports[path] = out;
  return {};
}

VirtualDevice::VirtualDevice(WithoutWindows)
    : VirtualDevice(kVirtualPcStart, nullptr, nullptr, /*with_windows=*/false) {}

VirtualDevice::VirtualDevice(const CivilTime& pc_start, SettingsPort* external_settings,
                             AutostartPort* autostart_entries, bool with_windows)
    : settings(external_settings != nullptr ? external_settings : &memory_settings) {
  clock.SetPcStart(pc_start);
  AutostartPort& entries = autostart_entries != nullptr ? *autostart_entries : autostart;
  // The fakes are declared before device and so outlive it; windows is declared after it and is
  // destroyed first.
  device = std::make_unique<Device>(Ports{scheduler, clock, sound, *settings, entries, host,
                                          instance, window, notifications, journal});
  if (with_windows) {
    windows = std::make_unique<DeviceWindows>(*device);
  }
  scheduler.SetHandler([this](TimerId id, std::int64_t due) { device->OnTimer(id, due); });
}

void VirtualDevice::PowerOn() {
  device->FormCreate();
  device->FormPaint();
}

}  // namespace tempolaris::testing
