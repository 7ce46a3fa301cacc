/*
 * Turns the alarm journal into a month grid, one row per alarm and one cell per day, with the
 * entries of one chosen day in words below it, and exports a span of it as CSV. ShowMonth rebuilds
 * the grid for year_ and month_: rows first, then the selection is brought into range, then cells
 * and details. Showing the window or turning a month goes through it, while choosing a cell
 * rebuilds only the details. Alarms and entries are matched by minute and text, so both texts must
 * have the same trimmed UTF-8 form.
 */
#include "core/windows/journal_form.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/journal/journal_csv.h"
#include "core/text/cp1252_text.h"

namespace tempolaris {
namespace {

constexpr std::array<const char*, 12> kMonthNames{"Januar",    "Februar", "März",     "April",
                                                  "Mai",       "Juni",    "Juli",     "August",
                                                  "September", "Oktober", "November", "Dezember"};
// 0001-01-01 was a Monday.
constexpr std::array<const char*, 7> kWeekdays{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
constexpr int kMonthsPerYear = 12;
constexpr char kNoAlarms[] = "Keine Alarme gestellt und keine Einträge in diesem Monat.";
constexpr char kNoEntry[] = "Kein Eintrag an diesem Tag.";
constexpr char kBeforeJournal[] = "vor Beginn des Verlaufs";
constexpr char kNotDue[] = "kein Eintrag";
constexpr char kExportedTo[] = "Exportiert nach ";

// Day numbers run on across months, so they can be added to, compared and taken modulo 7; a
// multiple of 7 is a Monday.
std::int64_t DayNumber(int year, int month, int day) {
  DeviceTimeMs ms = 0;
  EncodeCivilTime(CivilTime{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                            static_cast<std::uint16_t>(day), 0, 0, 0, 0},
                  ms);
  return DayOf(ms);
}

// Cuts trailing blanks only: "Pille  " becomes "Pille", while a leading blank stays. A text of
// nothing but blanks gives an empty string, which Label then leaves out.
std::string Trimmed(const std::string& cp1252) {
  const std::size_t end = cp1252.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : Cp1252ToUtf8(cp1252.substr(0, end + 1));
}

std::string Label(std::int32_t minute, const std::string& text) {
  const std::string time = FormatAlarmMinute(minute);
  return text.empty() ? time : time + " " + text;
}

// Drops the first 11 characters, the date and its separator; substr would throw on a shorter
// string.
std::string TimeWithSeconds(DeviceTimeMs at) {
  return FormatJournalInstant(at).substr(11);
}

// "von Hand quittiert um 07:02", as a cell is read out.
std::string CellWords(const JournalEntry& e) {
  std::string words;
  switch (OutcomeOf(e.end)) {
    case DayOutcome::Hand:
      words = "von Hand quittiert um " + FormatClockTime(e.ended);
      break;
    case DayOutcome::ByItself:
      words = "von selbst beendet um " + FormatClockTime(e.ended);
      break;
    case DayOutcome::CutShort:
      words = std::string(AlarmEndText(e.end)) + " um " + FormatClockTime(e.ended);
      break;
    case DayOutcome::Missed:
      words =
          std::string("verpasst (") + MissReasonText(e.reason.value_or(MissReason::Asleep)) + ")";
      break;
    case DayOutcome::None:
      break;
  }
  if (e.late_minutes > 0 && e.end != AlarmEnd::Missed) {
    words += ", " + std::to_string(e.late_minutes) + " Minuten verspätet";
  }
  return words;
}

// One entry in full, for the lines below the grid.
std::string DetailLine(const JournalEntry& e) {
  std::string line;
  if (e.end == AlarmEnd::Missed) {
    line = std::string("Verpasst: ") + MissReasonText(e.reason.value_or(MissReason::Asleep)) +
           ", gemeldet am " + FormatJournalInstant(e.ended);
  } else {
    // Without a recorded start the end stands in for it, so the line then gives the same time
    // twice.
    line = "Geläutet um " + TimeWithSeconds(e.started.value_or(e.ended));
    if (e.started_pc) {
      line += " (PC-Zeit " + TimeWithSeconds(*e.started_pc) + ")";
    }
    if (e.late_minutes > 0) {
      line += ", " + std::to_string(e.late_minutes) + " Minuten verspätet";
    }
    line += "; " + std::string(AlarmEndText(e.end)) + " um " + TimeWithSeconds(e.ended);
  }
  if (!e.text.empty()) {
    line += " – " + e.text;
  }
  return line;
}

}  // namespace

const char* MonthName(int month) {
  // A month out of range takes the nearest name: 0 gives Januar, 13 Dezember.
  return kMonthNames[static_cast<std::size_t>(std::clamp(month, 1, kMonthsPerYear) - 1)];
}

const char* OutcomeLegend(DayOutcome outcome) {
  switch (outcome) {
    case DayOutcome::Hand:
      return "von Hand quittiert";
    case DayOutcome::ByItself:
      return "von selbst beendet";
    case DayOutcome::CutShort:
      return "abgebrochen";
    case DayOutcome::Missed:
      return "verpasst";
    case DayOutcome::None:
      break;
  }
  return "nicht fällig oder kein Eintrag";
}

const char* ExportSpanName(ExportSpan span) {
  switch (span) {
    case ExportSpan::Month:
      return "dieser Monat";
    case ExportSpan::ThreeMonths:
      return "3 Monate bis hier";
    case ExportSpan::Year:
      return "12 Monate bis hier";
    case ExportSpan::All:
      break;
  }
  return "alles";
}

// The journal is not touched here, so its file is not read before it is needed.
JournalForm::JournalForm(FormHost& host) : FormFrame(host, FormId::Journal) {}

// Opens on the device's date, not the PC's. The export span chosen earlier is kept.
void JournalForm::FormShow() {
  BeginShowing();
  const CivilTime now = host_.DeviceNow();
  year_ = now.year;
  month_ = now.month;
  face_.selected_row = 0;
  face_.selected_day = now.day;
  face_.export_note.clear();
  ShowMonth();
}

// The device has already hidden the window, so only the menu panel is left to hide.
void JournalForm::HiddenByDevice() {
  host_.HideMenuPanel();
}

void JournalForm::CloseClick() {
  Close();
}

std::int64_t JournalForm::FirstDayShown() const {
  return DayNumber(year_, month_, 1);
}

std::int64_t JournalForm::LastDayShown() const {
  return DayNumber(year_, month_, DaysInMonth(year_, month_));
}

void JournalForm::ShowMonth() {
  face_.month_title = std::string(MonthName(month_)) + " " + std::to_string(year_);
  face_.days_in_month = DaysInMonth(year_, month_);
  face_.day_heads.clear();
  for (int d = 1; d <= face_.days_in_month; ++d) {
    const std::int64_t day = DayNumber(year_, month_, d);
    face_.day_heads.push_back(std::string(kWeekdays[static_cast<std::size_t>(day % 7)]) + " " +
                              std::to_string(d));
  }
  const CivilTime now = host_.DeviceNow();
  // Year and month become one running number, so December 2024 (24300) comes before January 2025
  // (24301). The month of the device's date is the last that can be reached.
  face_.next_enabled = year_ * kMonthsPerYear + month_ < now.year * kMonthsPerYear + now.month;
  face_.previous_enabled = year_ > 1 || month_ > 1;
  CollectRows();
  // A day the new month lacks falls to its last one: 31 becomes 30 in April and stays 30 on the
  // way back to March. With no rows the row's upper bound is held at 0, since clamp needs one not
  // below the lower.
  face_.selected_day = std::clamp(face_.selected_day, 1, face_.days_in_month);
  face_.selected_row =
      std::clamp(face_.selected_row, 0, std::max(0, static_cast<int>(face_.rows.size()) - 1));
  face_.empty_note = face_.rows.empty() ? kNoAlarms : "";
  FillCells();
  FillDetails();
}

// The set alarms in time order, then the alarms of the month's entries that
// none of them is (changed or deleted since), so no entry goes unseen.
void JournalForm::CollectRows() {
  std::vector<std::pair<std::int32_t, std::string>> keys;
  const AlarmTableArray& table = host_.CurrentAlarmTable();
  const AlarmTextArray& texts = host_.CurrentAlarmTexts();
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    const TAlarmRecord& r = table[slot];
    if (r.IsSet == 0 || r.TimeSort >= 24 * 60) {
      continue;
    }
    keys.emplace_back(r.TimeSort, Trimmed(texts[r.TextIndex <= kAlarmTextCount ? r.TextIndex : 0]));
  }
  // unique drops only neighbours, so the sort must come first. Two slots with the same minute and
  // text share one row, since an entry could not be told apart between them.
  std::stable_sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  // Taken after the duplicates are gone: it marks where the set alarms end, so the later sort
  // orders only the rows added from the journal.
  const std::size_t set_alarms = keys.size();
  for (const JournalEntry& e : host_.Journal().Between(FirstDayShown(), LastDayShown())) {
    const std::pair<std::int32_t, std::string> key{e.minute, e.text};
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      keys.push_back(key);
    }
  }
  std::stable_sort(keys.begin() + static_cast<std::ptrdiff_t>(set_alarms), keys.end());
  face_.rows.clear();
  for (const auto& [minute, text] : keys) {
    face_.rows.push_back(JournalRow{minute, text, Label(minute, text), {}});
  }
}

void JournalForm::FillCells() {
  AlarmJournal& journal = host_.Journal();
  const std::optional<std::int64_t> first = journal.FirstDay();
  DeviceTimeMs now = 0;
  EncodeCivilTime(host_.DeviceNow(), now);
  const std::int64_t today = DayOf(now);
  const std::vector<JournalEntry> month = journal.Between(FirstDayShown(), LastDayShown());
  for (JournalRow& row : face_.rows) {
    row.cells.assign(static_cast<std::size_t>(face_.days_in_month), JournalCell{});
    for (int d = 1; d <= face_.days_in_month; ++d) {
      const std::int64_t day = FirstDayShown() + d - 1;
      JournalCell& cell = row.cells[static_cast<std::size_t>(d - 1)];
      cell.today = day == today;
      const JournalEntry* shown = nullptr;
      // Of several entries for this alarm and day the one with the lowest DayOutcome is shown, the
      // first of them on a tie. The enum's order is thus a ranking, and reordering it changes what
      // cells show.
      for (const JournalEntry& e : month) {
        if (e.day == day && e.minute == row.minute && e.text == row.text &&
            (shown == nullptr || OutcomeOf(e.end) < OutcomeOf(shown->end))) {
          shown = &e;
        }
      }
      const std::string head = row.label + ", " + FormatJournalDate(day) + ": ";
      if (shown != nullptr) {
        cell.outcome = OutcomeOf(shown->end);
        cell.accessible_name = head + CellWords(*shown);
      } else {
        // If the journal begins on the 10th, an empty 9th is named as before its beginning and an
        // empty 10th as "kein Eintrag". A journal without a first day counts as not yet begun.
        cell.accessible_name = head + (!first || day < *first ? kBeforeJournal : kNotDue);
      }
    }
  }
}

// Unlike a cell, this lists each matching entry of the chosen day. It needs the selection already
// in range, which ShowMonth and CellClick see to.
void JournalForm::FillDetails() {
  face_.details.clear();
  face_.details_title.clear();
  if (face_.rows.empty()) {
    return;
  }
  const JournalRow& row = face_.rows[static_cast<std::size_t>(face_.selected_row)];
  const std::int64_t day = FirstDayShown() + face_.selected_day - 1;
  face_.details_title = row.label + ", " + FormatJournalDate(day);
  for (const JournalEntry& e : host_.Journal().Between(day, day)) {
    if (e.minute == row.minute && e.text == row.text) {
      face_.details.push_back(DetailLine(e));
    }
  }
  if (face_.details.empty()) {
    face_.details.push_back(kNoEntry);
  }
}

void JournalForm::PreviousMonthClick() {
  if (!face_.previous_enabled) {
    return;
  }
  if (--month_ < 1) {
    month_ = kMonthsPerYear;
    --year_;
  }
  ShowMonth();
}

void JournalForm::NextMonthClick() {
  // The flag dates from the last ShowMonth, so a month that begins while the window is open can be
  // reached only after the grid is rebuilt.
  if (!face_.next_enabled) {
    return;
  }
  if (++month_ > kMonthsPerYear) {
    month_ = 1;
    ++year_;
  }
  ShowMonth();
}

void JournalForm::CellClick(int row, int day) {
  if (row < 0 || row >= static_cast<int>(face_.rows.size()) || day < 1 ||
      day > face_.days_in_month) {
    return;
  }
  face_.selected_row = row;
  face_.selected_day = day;
  FillDetails();
}

// Stops at the grid's edges instead of running into the next row or month. An empty grid is turned
// away first, since the upper bound for the row would be -1.
void JournalForm::MoveSelection(int days, int rows) {
  if (face_.rows.empty()) {
    return;
  }
  CellClick(std::clamp(face_.selected_row + rows, 0, static_cast<int>(face_.rows.size()) - 1),
            std::clamp(face_.selected_day + days, 1, face_.days_in_month));
}

void JournalForm::ChooseExportSpan(ExportSpan span) {
  face_.export_span = span;
}

std::string JournalForm::SuggestedExportName() const {
  const std::string month = (month_ < 10 ? "0" : "") + std::to_string(month_);
  return "Tempolaris-Verlauf-" + std::to_string(year_) + "-" + month + ".csv";
}

void JournalForm::ExportTo(const std::string& path) {
  if (path.empty()) {
    return;
  }
  std::int64_t from = FirstDayShown();
  switch (face_.export_span) {
    case ExportSpan::Month:
      break;
    case ExportSpan::ThreeMonths:
    case ExportSpan::Year: {
      const int back = face_.export_span == ExportSpan::Year ? 11 : 2;
      // Months are counted from 0 so that division and remainder split them rightly. For March
      // 2025 and a year: 24300 + 2 - 11 = 24291, which is 2024 with remainder 3, so April 2024;
      // through March that makes twelve months.
      const int index = year_ * kMonthsPerYear + (month_ - 1) - back;
      from = DayNumber(index / kMonthsPerYear, index % kMonthsPerYear + 1, 1);
      break;
    }
    case ExportSpan::All:
      from = std::numeric_limits<std::int64_t>::min();
      break;
  }
  const WriteResult result = host_.Journal().Export(path, from, LastDayShown());
  if (!result.ok) {
    // The note of an earlier success must not stand beside a failure message.
    face_.export_note.clear();
    host_.ShowMessage(result.message);
    return;
  }
  face_.export_note = kExportedTo + path;
}

}  // namespace tempolaris
