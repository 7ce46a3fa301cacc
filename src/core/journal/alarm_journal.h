// The journal of every alarm: each ringing as it ends, each alarm reported
// missed, one line in its own file as it happens. What the device does never
// depends on it: a file that cannot be written is said once, and the device
// runs on. The file is read only when something first asks for its past (the
// window "Verlauf" or an export), never at the start; that read also drops
// what is older than kJournalKeepDays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/device/ports.h"
#include "core/journal/journal_entry.h"
#include "core/journal/journal_port.h"

namespace tempolaris {

constexpr char kJournalFileName[] = "Verlauf.csv";
// Entries older than this many days are dropped when the file is read.
constexpr std::int64_t kJournalKeepDays = 400;

// What the ringing sequence knows as an alarm starts.
struct RingingStart {
  std::uint8_t slot = 0;
  std::int32_t minute = 0;
  std::string text;  // Windows-1252, as the device keeps it
  std::int64_t day = 0;
  DeviceTimeMs started = 0;
  std::optional<DeviceTimeMs> started_pc;
  std::int64_t late_minutes = 0;
};

// An alarm reported missed.
struct MissedAlarm {
  std::uint8_t slot = 0;
  std::int32_t minute = 0;
  std::string text;  // Windows-1252
  std::int64_t day = 0;
  MissReason reason = MissReason::Asleep;
  DeviceTimeMs reported = 0;
};

class AlarmJournal {
 public:
  AlarmJournal(JournalPort& file, WindowPort& window) : file_(file), window_(window) {}
  AlarmJournal(const AlarmJournal&) = delete;
  AlarmJournal& operator=(const AlarmJournal&) = delete;

  // --- Recording ---
  void RingingStarted(const RingingStart& start);
  // The ringing alarm's entry is written; nothing happens when none rings.
  void RingingEnded(AlarmEnd how, DeviceTimeMs at);
  void Missed(const MissedAlarm& alarm);
  bool Ringing() const { return ringing_.has_value(); }

  // --- The past ---
  // Reads the file once; today is the device date, for what is dropped.
  void Load(std::int64_t today);
  bool Loaded() const { return loaded_; }
  // Every entry, in the order they were made. Before Load only this run's.
  const std::vector<JournalEntry>& Entries() const { return entries_; }
  // The lines of the file that are no entry: kept as they are, never guessed at.
  int DamagedLines() const { return static_cast<int>(damaged_.size()); }
  // The first date the journal knows of; none while it is empty.
  std::optional<std::int64_t> FirstDay() const;
  // The entries of the dates from..to, by date, alarm time and end.
  std::vector<JournalEntry> Between(std::int64_t from, std::int64_t to) const;
  // Those entries as CSV with its header to path.
  WriteResult Export(const std::string& path, std::int64_t from, std::int64_t to) const;

 private:
  void Record(const JournalEntry& entry);
  bool WriteUnwritten();
  void SayOnce(const WriteResult& result);

  JournalPort& file_;
  WindowPort& window_;
  std::optional<JournalEntry> ringing_;
  std::vector<JournalEntry> entries_;
  // Entries whose line the file refused; tried again before the next one.
  std::vector<JournalEntry> unwritten_;
  std::vector<std::string> damaged_;
  bool loaded_ = false;
  bool failure_said_ = false;
};

}  // namespace tempolaris
