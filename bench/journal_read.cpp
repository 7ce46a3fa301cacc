// How long the window "Verlauf" waits for the journal the first time: a file
// of 400 days of 24 alarms, read, parsed and pruned as the device does it.
// Prints the size and the median of several reads.
//
// Usage: journal_read_bench [FOLDER]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/journal/alarm_journal.h"
#include "core/journal/journal_csv.h"
#include "persistence/journal_file.h"

namespace {

using namespace tempolaris;

constexpr int kDays = 400;
constexpr int kAlarmsADay = 24;
// An odd count, so the median is one measured run: after sorting, index 7 / 2 = 3 has three runs
// on either side.
constexpr int kRuns = 7;

// AlarmJournal takes a window port. This one drops every request except errors, which go to stderr
// and so stay out of the printed result.
class SilentWindow : public WindowPort {
 public:
  void BringToFront() override {}
  void RestoreFromTaskbar() override {}
  void MinimizeToTaskbar() override {}
  void RequestAttention() override {}
  void ClearAttention() override {}
  void ShowError(const std::string& m) override { std::fprintf(stderr, "%s\n", m.c_str()); }
  void ShowReport(const std::string&) override {}
  void WaitForNextEvent() override {}
  void Quit() override {}
  void ReportFailureOnExit(const std::string&) override {}
  void RepaintNow() override {}
};

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  // The process id keeps two benchmarks running at once from writing the same file.
  const std::string path = folder + "/journal-bench-" + std::to_string(::getpid()) + ".csv";
  DeviceTimeMs start = 0;
  EncodeCivilTime(CivilTime{2026, 1, 1, 0, 0, 0, 0}, start);
  const std::int64_t first = DayOf(start);
  std::vector<std::string> lines{JournalHeader()};
  for (int d = 0; d < kDays; ++d) {
    for (int a = 0; a < kAlarmsADay; ++a) {
      JournalEntry e;
      e.day = first + d;
      // Starts at 06:00 and steps 40 minutes: the last alarm, a = 23, falls on minute 1280, 21:20,
      // so none runs into the next day.
      e.minute = 6 * 60 + a * 40;
      e.slot = static_cast<std::uint8_t>(a + 1);
      e.text = "Tabletten, Nr. " + std::to_string(a);
      // Both ways of ending occur: a = 0, 3, ... 21 end by themselves, 8 of the day's 24.
      e.end = a % 3 == 0 ? AlarmEnd::ByItself : AlarmEnd::HandKey;
      e.started = e.day * kMsPerDay + e.minute * kMsPerMinute + 1000;
      e.started_pc = e.started;
      e.ended = *e.started + 95 * kMsPerSecond;
      lines.push_back(FormatJournalLine(e));
    }
  }
  JournalFile file;
  file.SetFileName(path);
  if (!file.Replace(lines).ok) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::vector<double> ms;
  std::size_t entries = 0;
  SilentWindow window;
  for (int run = 0; run < kRuns; ++run) {
    // A new journal for each run, so no run finds entries an earlier one loaded. It is built
    // before the clock is read and is not timed.
    AlarmJournal journal(file, window);
    const auto t0 = std::chrono::steady_clock::now();
    journal.Load(first + kDays - 1);  // nothing old enough to drop: no rewrite
    const auto t1 = std::chrono::steady_clock::now();
    entries = journal.Entries().size();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // The size is summed from the lines read back, with one byte added to each for its line end.
  const JournalRead read = file.ReadAll();
  std::size_t size = 0;
  for (const std::string& line : read.lines) {
    size += line.size() + 1;
  }
  std::printf(
      "%d days x %d alarms: %zu entries, %.2f MB; read and parsed in %.1f ms (median of "
      "%d, fastest %.1f ms)\n",
      kDays, kAlarmsADay, entries, size / 1e6, ms[ms.size() / 2], kRuns, ms.front());
  ::unlink(path.c_str());
  return 0;
}
