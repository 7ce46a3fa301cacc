/*
 * Collects the outcome of alarms in memory and passes them on to the journal file. A ringing stays
 * open in ringing_ until its end is known, while a missed alarm is complete at once; both then go
 * through Record, which queues the entry and tries to write the queue. Load later replaces the
 * list in memory with the file's entries plus those still queued. Between and Export work on that
 * list as it stands and do not load the file themselves.
 */
#include "core/journal/alarm_journal.h"

#include <algorithm>

#include "core/journal/journal_csv.h"
#include "core/text/cp1252_text.h"

namespace tempolaris {
namespace {

std::string JournalText(const std::string& cp1252) {
  // Only trailing blanks are cut; a text of nothing but blanks becomes empty.
  const std::size_t end = cp1252.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : Cp1252ToUtf8(cp1252.substr(0, end + 1));
}

bool EarlierInDay(const JournalEntry& a, const JournalEntry& b) {
  if (a.day != b.day) {
    return a.day < b.day;
  }
  if (a.minute != b.minute) {
    return a.minute < b.minute;
  }
  return a.ended < b.ended;
}

}  // namespace

void AlarmJournal::RingingStarted(const RingingStart& start) {
  JournalEntry e;
  e.day = start.day;
  e.minute = start.minute;
  e.slot = start.slot;
  e.text = JournalText(start.text);
  e.started = start.started;
  e.started_pc = start.started_pc;
  e.late_minutes = start.late_minutes;
  ringing_ = e;
}

void AlarmJournal::RingingEnded(AlarmEnd how, DeviceTimeMs at) {
  // Missed is no valid end for an alarm that rang: ParseJournalLine refuses a missed entry with a
  // start time. The open entry stays open in that case.
  if (!ringing_ || how == AlarmEnd::Missed) {
    return;
  }
  JournalEntry e = *ringing_;
  ringing_.reset();
  e.end = how;
  e.ended = at;
  Record(e);
}

void AlarmJournal::Missed(const MissedAlarm& alarm) {
  JournalEntry e;
  e.day = alarm.day;
  e.minute = alarm.minute;
  e.slot = alarm.slot;
  e.text = JournalText(alarm.text);
  e.end = AlarmEnd::Missed;
  e.reason = alarm.reason;
  e.ended = alarm.reported;
  Record(e);
}

// The entry counts as made whatever the file says: this run's window shows it.
void AlarmJournal::Record(const JournalEntry& entry) {
  entries_.push_back(entry);
  unwritten_.push_back(entry);
  WriteUnwritten();
}

bool AlarmJournal::WriteUnwritten() {
  // Lines go out oldest first and leave the queue only once appended. If the second of three is
  // refused, the second and third stay queued in order.
  while (!unwritten_.empty()) {
    const WriteResult result = file_.Append(JournalHeader(), FormatJournalLine(unwritten_.front()));
    if (!result.ok) {
      SayOnce(result);
      return false;
    }
    unwritten_.erase(unwritten_.begin());
  }
  return true;
}

// One message a run: a full disk must not stack a window at every alarm.
void AlarmJournal::SayOnce(const WriteResult& result) {
  if (result.ok || failure_said_) {
    return;
  }
  failure_said_ = true;
  window_.ShowError(result.message);
}

void AlarmJournal::Load(std::int64_t today) {
  if (loaded_) {
    return;
  }
  // Set before the read, so a failed read is not tried again in this run.
  loaded_ = true;
  const JournalRead read = file_.ReadAll();
  if (!read.ok) {
    SayOnce(WriteResult{false, read.message});
    return;  // this run's entries are all the window can show
  }
  std::vector<JournalEntry> from_file;
  std::vector<std::string> kept_lines{JournalHeader()};
  bool dropped = false;
  for (const std::string& line : read.lines) {
    if (line == JournalHeader() || line.empty()) {
      continue;
    }
    const std::optional<JournalEntry> e = ParseJournalLine(line);
    if (!e) {
      // An unreadable line is counted as damaged and also kept for the rewrite, so that dropping
      // old entries does not delete it.
      damaged_.push_back(line);
      kept_lines.push_back(line);
    } else if (e->day < today - kJournalKeepDays) {
      dropped = true;
    } else {
      from_file.push_back(*e);
      kept_lines.push_back(line);
    }
  }
  // What the file refused this run is not in it.
  from_file.insert(from_file.end(), unwritten_.begin(), unwritten_.end());
  entries_ = std::move(from_file);
  // The file is rewritten only if something was dropped and no entry is waiting to be appended;
  // otherwise the old lines stay in it, though not in entries_.
  if (dropped && unwritten_.empty()) {
    SayOnce(file_.Replace(kept_lines));
  }
}

std::optional<std::int64_t> AlarmJournal::FirstDay() const {
  if (entries_.empty()) {
    return std::nullopt;
  }
  return std::min_element(entries_.begin(), entries_.end(), EarlierInDay)->day;
}

std::vector<JournalEntry> AlarmJournal::Between(std::int64_t from, std::int64_t to) const {
  std::vector<JournalEntry> found;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(found),
               [&](const JournalEntry& e) { return e.day >= from && e.day <= to; });
  // The stable sort leaves entries equal in day, minute and end in the order they were made.
  std::stable_sort(found.begin(), found.end(), EarlierInDay);
  return found;
}

WriteResult AlarmJournal::Export(const std::string& path, std::int64_t from,
                                 std::int64_t to) const {
  std::vector<std::string> lines{JournalHeader()};
  for (const JournalEntry& e : Between(from, to)) {
    lines.push_back(FormatJournalLine(e));
  }
  return file_.Export(path, lines);
}

}  // namespace tempolaris
