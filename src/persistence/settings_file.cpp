#include "persistence/settings_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>

#include "persistence/file_dates.h"

namespace tempolaris {
namespace {

constexpr const char* kLastStartSection = "Last start";
constexpr const char* kWindowSection = "WindowPosition";
constexpr const char* kParameterSection = "Parameter-Record";
constexpr const char* kAlarmTextSection = "Alarm-Texte";
constexpr const char* kAlarmSectionPrefix = "Alarm-Parameter";
constexpr const char* kAlarmTextKeyPrefix = "AlarmText";

// New keys, which no file from before holds: it then reads as it always did.
// The moment a run last saved, by the device's clock, and whether the device
// was in alarm mode then.
constexpr const char* kLastRunKey = "Letzter Lauf";
constexpr const char* kLastRunAlarmModeKey = "Alarmmodus";
// In each alarm section: the device dates the alarm last rang on and was last
// reported missed on, empty for none.
constexpr const char* kRangOnKey = "Geklingelt am  ";
constexpr const char* kReportedOnKey = "Gemeldet am    ";

constexpr std::int32_t kByteMax = std::numeric_limits<std::uint8_t>::max();
constexpr std::int32_t kWordMax = std::numeric_limits<std::uint16_t>::max();

enum class ValueKind { Int, Bool };

struct ParameterKey {
  const char* key;
  std::uint8_t TParameterRecord::*field;
  ValueKind kind;
};

// Read and written in this order. The three "Reserve" entries share one key,
// so the file keeps only the last write, BackLightOn. The key click once
// shared it too and came back as the backlight: it has a key of its own, and
// a file from before it reads as off.
constexpr std::array<ParameterKey, 24> kParameterKeys{{
    {"Start-Option1    ", &TParameterRecord::StartOpt1, ValueKind::Bool},
    {"Start-Option2    ", &TParameterRecord::StartOpt2, ValueKind::Bool},
    {"Start-Option3    ", &TParameterRecord::StartOpt3, ValueKind::Bool},
    {"Start-Option4    ", &TParameterRecord::StartOpt4, ValueKind::Bool},
    {"Stundengong ein  ", &TParameterRecord::Stundengong, ValueKind::Int},
    {"Tastenklick      ", &TParameterRecord::KeyClickOn, ValueKind::Bool},
    {"Reserve          ", &TParameterRecord::Reserve7, ValueKind::Int},
    {"Reserve          ", &TParameterRecord::Reserve8, ValueKind::Int},
    {"Reserve          ", &TParameterRecord::BackLightOn, ValueKind::Bool},
    {"Altxt-Anzahl     ", &TParameterRecord::Altxt_anz, ValueKind::Int},
    {"Alarme-Anzahl    ", &TParameterRecord::Alarm_anz, ValueKind::Int},
    {"Al-Autoqu-Anz    ", &TParameterRecord::AnzAutoQuit, ValueKind::Int},
    {"Minuten-Increment", &TParameterRecord::Min_Incr, ValueKind::Int},
    {"LCD-Txt-Color    ", &TParameterRecord::TextColor, ValueKind::Int},
    {"LCD-Bkg-Color    ", &TParameterRecord::BkgColor, ValueKind::Int},
    {"Autostart        ", &TParameterRecord::Autostart, ValueKind::Bool},
    {"Kanal1-WAV-Index ", &TParameterRecord::Audio_K1, ValueKind::Int},
    {"Kanal2-WAV-Index ", &TParameterRecord::Audio_K2, ValueKind::Int},
    {"Kanal3-WAV-Index ", &TParameterRecord::Audio_K3, ValueKind::Int},
    {"Kanal4-WAV-Index ", &TParameterRecord::Audio_K4, ValueKind::Int},
    {"Kanal1-Alarm     ", &TParameterRecord::Alarm_K1, ValueKind::Bool},
    {"Kanal2-Alarm     ", &TParameterRecord::Alarm_K2, ValueKind::Bool},
    {"Kanal3-Alarm     ", &TParameterRecord::Alarm_K3, ValueKind::Bool},
    {"Kanal4-Alarm     ", &TParameterRecord::Alarm_K4, ValueKind::Bool},
}};

enum class AlarmFieldKind { TimeSort, Word, Flag };

// Where "Alarm gesetz" stands in kAlarmKeys: one per record.
constexpr std::size_t kIsSetKeyIndex = 9;

struct AlarmKey {
  const char* key;
  AlarmFieldKind kind;
  std::uint16_t TAlarmRecord::*word;
  std::uint8_t TAlarmRecord::*flag;
};

constexpr AlarmKey Word(const char* key, std::uint16_t TAlarmRecord::*field) {
  return {key, AlarmFieldKind::Word, field, nullptr};
}
constexpr AlarmKey Flag(const char* key, std::uint8_t TAlarmRecord::*field) {
  return {key, AlarmFieldKind::Flag, nullptr, field};
}

// "Alarm ausgel\xF6st" holds o-umlaut as the Windows-1252 byte 0xF6.
constexpr std::array<AlarmKey, 13> kAlarmKeys{{
    {"Time-Sortierung", AlarmFieldKind::TimeSort, nullptr, nullptr},
    Word("Alarm ist aktiv", &TAlarmRecord::Active),
    Word("Alarm-Kanal    ", &TAlarmRecord::Channel),
    Word("Alarm-Stunde   ", &TAlarmRecord::Hour),
    Word("Alarm-Minute   ", &TAlarmRecord::Minute),
    Word("Reserve1       ", &TAlarmRecord::Reserve1),
    Word("AlarmText-Index", &TAlarmRecord::TextIndex),
    Flag("Alarm ausgel\xF6st", &TAlarmRecord::Triggered),
    Flag("Reserve2       ", &TAlarmRecord::Reserve2),
    Flag("Alarm gesetz   ", &TAlarmRecord::IsSet),  // kIsSetKeyIndex
    Flag("Reserve3       ", &TAlarmRecord::Reserve3),
    Word("Anz Quittungen ", &TAlarmRecord::HandAckCount),
    Word("Anz Auto-Quitt ", &TAlarmRecord::AutoAckCount),
}};

static_assert(kAlarmKeys[kIsSetKeyIndex].flag == &TAlarmRecord::IsSet);

constexpr const char* kLeftKey = "Left";
constexpr const char* kTopKey = "Top";
constexpr const char* kWidthKey = "Width";
constexpr const char* kHeightKey = "Height";
constexpr const char* kStateKey = "State";

// "01".."24".
std::string TwoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

std::string AlarmSection(int slot) {
  return kAlarmSectionPrefix + TwoDigits(slot);
}

std::string AlarmTextKey(int index) {
  return kAlarmTextKeyPrefix + TwoDigits(index);
}

std::string TimeOfDay(const CivilTime& time) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", static_cast<unsigned>(time.hour),
                static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second));
  return buffer;
}

// A value that does not fit its field reads as the default rather than wrapping.
std::int32_t ReadInRange(const IniDocument& doc, const std::string& section, const char* key,
                         std::int32_t default_value, std::int32_t max) {
  const std::int32_t value = doc.ReadInteger(section, key, default_value);
  return value < 0 || value > max ? default_value : value;
}

std::optional<std::int64_t> ReadDate(const IniDocument& doc, const std::string& section,
                                     const char* key) {
  const std::optional<std::string> date = doc.Find(section, key);
  return date ? ParseFileDate(*date) : std::nullopt;
}

// A record whose alarm has no such date adds no key; one that holds another
// alarm now loses the old one's date.
void WriteDate(IniDocument& doc, const std::string& section, const char* key,
               const std::optional<std::int64_t>& day) {
  if (day) {
    doc.WriteString(section, key, FormatFileDate(*day));
  } else if (doc.Find(section, key)) {
    doc.WriteString(section, key, "");
  }
}

void WriteLastRunKeys(IniDocument& doc, const LastRun& run) {
  doc.WriteString(kLastStartSection, kLastRunKey, FormatFileDateTime(run.pc_time));
  doc.WriteBool(kLastStartSection, kLastRunAlarmModeKey, run.alarm_mode);
}

// One record's keys; a file with a damaged section name holds some twice.
using AlarmKeyLookup = std::function<std::optional<std::string>(const char* key)>;

std::int32_t IntegerOr(const std::optional<std::string>& value, std::int32_t default_value) {
  return value ? ParseIniInteger(*value).value_or(default_value) : default_value;
}

bool IsTimeKey(const AlarmKey& k) {
  return k.word == &TAlarmRecord::Hour || k.word == &TAlarmRecord::Minute;
}

// The record is packed, so one inside a table can lie at any address; its
// fields are reached through member pointers only on a copy aligned for them.
constexpr std::size_t kRecordAlignment = alignof(std::int32_t);

TAlarmRecord ReadAlarmRecord(const AlarmKeyLookup& find) {
  alignas(kRecordAlignment) static constexpr TAlarmRecord kDefaults = kInitialAlarmRecord;
  alignas(kRecordAlignment) TAlarmRecord record = kDefaults;
  std::vector<std::uint16_t TAlarmRecord::*> unreadable_times;
  for (const AlarmKey& k : kAlarmKeys) {
    const std::optional<std::string> value = find(k.key);
    switch (k.kind) {
      case AlarmFieldKind::TimeSort:
        record.TimeSort = IntegerOr(value, kInitialAlarmRecord.TimeSort);
        break;
      case AlarmFieldKind::Word: {
        const std::int32_t word = IntegerOr(value, -1);
        const bool readable = word >= 0 && word <= kWordMax;
        record.*k.word = static_cast<std::uint16_t>(readable ? word : kDefaults.*k.word);
        if (!readable && IsTimeKey(k)) {
          unreadable_times.push_back(k.word);
        }
        break;
      }
      case AlarmFieldKind::Flag:
        record.*k.flag = IntegerOr(value, kDefaults.*k.flag) != 0 ? 1 : 0;
        break;
    }
  }
  // Taken as hour 0 or minute 0, a set alarm would ring at another time.
  if (record.IsSet) {
    for (const auto field : unreadable_times) {
      record.*field = kUnreadableAlarmTime;
    }
  }
  return record;
}

// Records after the first in an alarm section, and any in another section,
// lie where a damaged section name left them.
std::vector<TAlarmRecord> StrayAlarms(const IniDocument& doc) {
  std::vector<std::string> own_sections;
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    std::string name = AlarmSection(slot);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    own_sections.push_back(name);
  }
  // Each key's values by section, each key in one pass: a file can hold many
  // sections and records. The sections in the order their records stand in
  // the file come with the pass over the set key.
  const char* set_key = kAlarmKeys[kIsSetKeyIndex].key;
  std::map<std::string, std::map<std::string_view, std::vector<std::string>>> sections;
  std::vector<std::string> order;
  for (const AlarmKey& k : kAlarmKeys) {
    for (auto& [section, value] : doc.FindInEverySection(k.key)) {
      std::vector<std::string>& values = sections[section][k.key];
      if (std::string_view(k.key) == set_key && values.empty()) {
        order.push_back(section);
      }
      values.push_back(std::move(value));
    }
  }
  std::vector<TAlarmRecord> strays;
  for (const std::string& section : order) {
    auto& values = sections[section];
    const bool own =
        std::find(own_sections.begin(), own_sections.end(), section) != own_sections.end();
    const std::size_t records = values[set_key].size();
    for (std::size_t n = own ? 1 : 0; n < records; ++n) {
      const TAlarmRecord record = ReadAlarmRecord([&](const char* key) {
        const std::vector<std::string>& found = values[key];
        return n < found.size() ? std::optional<std::string>(found[n]) : std::nullopt;
      });
      if (record.IsSet) {
        strays.push_back(record);
      }
    }
  }
  return strays;
}

void WriteAlarmRecord(IniDocument& doc, const std::string& section, const TAlarmRecord& stored) {
  alignas(kRecordAlignment) const TAlarmRecord record = stored;
  for (const AlarmKey& k : kAlarmKeys) {
    switch (k.kind) {
      case AlarmFieldKind::TimeSort:
        doc.WriteInteger(section, k.key, record.TimeSort);
        break;
      case AlarmFieldKind::Word:
        doc.WriteInteger(section, k.key, record.*k.word);
        break;
      case AlarmFieldKind::Flag:
        doc.WriteBool(section, k.key, record.*k.flag != 0);
        break;
    }
  }
}

}  // namespace

SettingsFile::SettingsFile()
    : own_store_(std::make_unique<PosixFileStore>()), store_(*own_store_) {}

SettingsFile::SettingsFile(FileStore& store) : store_(store) {}

void SettingsFile::SetIniFileName(const std::string& path) {
  ini_file_name_ = path;
  // Saves cut short by a crash or a kill leave their temporary files behind.
  store_.RemoveLeftovers(path);
  read_once_ = false;
  unread_reason_.reset();
  known_texts_ = {};
}

// The first read decides whether this run may write the file at all.
FileReadResult SettingsFile::ReadFile() {
  FileReadResult read = store_.Read(ini_file_name_);
  if (!read_once_ && read.status == FileReadResult::Status::Error) {
    unread_reason_ = read.reason;
  }
  read_once_ = true;
  return read;
}

IniDocument SettingsFile::Load() {
  const FileReadResult read = ReadFile();
  if (read.status == FileReadResult::Status::Error) {
    // The caller takes defaults for what the file holds.
    unread_reason_ = read.reason;
    return IniDocument();
  }
  return read.status == FileReadResult::Status::Ok ? IniDocument::Parse(read.bytes) : IniDocument();
}

WriteResult SettingsFile::Refused(const std::string& reason) const {
  return {false, "Die Einstellungsdatei " + ini_file_name_ +
                     " konnte nicht geschrieben werden: " + reason};
}

WriteResult SettingsFile::RefusedAsUnread() const {
  return {false, "Die Einstellungsdatei " + ini_file_name_ + " konnte nicht gelesen werden (" +
                     *unread_reason_ +
                     "). Tempolaris l\xC3\xA4uft mit voreingestellten Werten weiter und "
                     "schreibt die Datei bis zum n\xC3\xA4"
                     "chsten Start nicht, damit nichts "
                     "verloren geht, was in ihr steht."};
}

WriteResult SettingsFile::Update(const std::function<void(IniDocument&)>& apply) {
  if (ini_file_name_.empty()) {
    return Refused("Es ist kein Dateiname festgelegt");
  }
  if (unread_reason_) {
    return RefusedAsUnread();
  }
  // Another copy's save between this read and this write would be lost.
  const auto hold = store_.HoldForUpdate(ini_file_name_);
  if (!hold) {
    return Refused(DescribeHeldByAnotherCopy());
  }
  const FileReadResult read = ReadFile();
  if (unread_reason_) {
    return RefusedAsUnread();
  }
  if (read.status == FileReadResult::Status::Error) {
    // Writing without the old content would throw away everything else in it.
    return Refused("sie ist nicht lesbar (" + read.reason + ")");
  }
  IniDocument doc =
      read.status == FileReadResult::Status::Ok ? IniDocument::Parse(read.bytes) : IniDocument();
  if (stamp_) {
    if (const std::optional<LastRun> now = stamp_()) {
      WriteLastRunKeys(doc, *now);
    }
  }
  apply(doc);
  const FileWriteResult written = store_.WriteAtomically(ini_file_name_, doc.Serialize());
  return written.ok ? WriteResult{} : Refused(written.reason);
}

WriteResult SettingsFile::WriteLastStart(int slot, const CivilTime& time) {
  return Update([&](IniDocument& doc) {
    doc.WriteString(kLastStartSection, std::to_string(slot) + ":", TimeOfDay(time));
  });
}

// Both keys or none: a moment without its mode could report what never was due.
std::optional<LastRun> SettingsFile::ReadLastRun() {
  const IniDocument doc = Load();
  const std::optional<std::string> time = doc.Find(kLastStartSection, kLastRunKey);
  const std::optional<std::string> mode = doc.Find(kLastStartSection, kLastRunAlarmModeKey);
  const std::optional<DeviceTimeMs> pc_time = time ? ParseFileDateTime(*time) : std::nullopt;
  const std::optional<std::int32_t> alarm_mode = mode ? ParseIniInteger(*mode) : std::nullopt;
  if (!pc_time || !alarm_mode) {
    return std::nullopt;
  }
  return LastRun{*pc_time, *alarm_mode != 0};
}

WriteResult SettingsFile::WriteLastRun(const LastRun& run) {
  return Update([&](IniDocument& doc) { WriteLastRunKeys(doc, run); });
}

void SettingsFile::StampWritesWith(std::function<std::optional<LastRun>()> now) {
  stamp_ = std::move(now);
}

WindowPosition SettingsFile::LoadWindowPosition() {
  const IniDocument doc = Load();
  const WindowPosition defaults;
  WindowPosition pos;
  pos.left = doc.ReadInteger(kWindowSection, kLeftKey, defaults.left);
  pos.top = doc.ReadInteger(kWindowSection, kTopKey, defaults.top);
  pos.width = doc.ReadInteger(kWindowSection, kWidthKey, defaults.width);
  pos.height = doc.ReadInteger(kWindowSection, kHeightKey, defaults.height);
  pos.state = doc.ReadInteger(kWindowSection, kStateKey, defaults.state);
  return pos;
}

WriteResult SettingsFile::SaveWindowPosition(const WindowPosition& pos) {
  return Update([&](IniDocument& doc) {
    doc.WriteInteger(kWindowSection, kLeftKey, pos.left);
    doc.WriteInteger(kWindowSection, kTopKey, pos.top);
    doc.WriteInteger(kWindowSection, kWidthKey, pos.width);
    doc.WriteInteger(kWindowSection, kHeightKey, pos.height);
    doc.WriteInteger(kWindowSection, kStateKey, pos.state);
  });
}

TParameterRecord SettingsFile::ReadParameterRecord() {
  const IniDocument doc = Load();
  TParameterRecord params = kDefaultParameters;
  for (const ParameterKey& k : kParameterKeys) {
    const std::uint8_t default_value = kDefaultParameters.*k.field;
    if (k.kind == ValueKind::Bool) {
      params.*k.field = doc.ReadBool(kParameterSection, k.key, default_value != 0) ? 1 : 0;
    } else {
      params.*k.field = static_cast<std::uint8_t>(
          ReadInRange(doc, kParameterSection, k.key, default_value, kByteMax));
    }
  }
  return params;
}

WriteResult SettingsFile::WriteParameterRecord(const TParameterRecord& params) {
  return Update([&](IniDocument& doc) {
    for (const ParameterKey& k : kParameterKeys) {
      if (k.kind == ValueKind::Bool) {
        doc.WriteBool(kParameterSection, k.key, params.*k.field != 0);
      } else {
        doc.WriteInteger(kParameterSection, k.key, params.*k.field);
      }
    }
  });
}

void SettingsFile::ReadAlarmTexts(AlarmTextArray& texts) {
  const IniDocument doc = Load();
  for (int i = 1; i <= kAlarmTextCount; ++i) {
    texts[i] = doc.ReadString(kAlarmTextSection, AlarmTextKey(i), kAlarmTextDefaults[i]);
    known_texts_[i] = texts[i];
  }
}

// What was read is lossy for a text the device cannot hold as it is; writing
// it back would destroy the stored form, so only changed texts are written.
WriteResult SettingsFile::WriteAlarmTexts(const AlarmTextArray& texts) {
  std::vector<int> changed;
  for (int i = 1; i <= kAlarmTextCount; ++i) {
    if (known_texts_[i] != texts[i]) {
      changed.push_back(i);
    }
  }
  if (changed.empty()) {
    return {};
  }
  const WriteResult result = Update([&](IniDocument& doc) {
    for (const int i : changed) {
      doc.WriteString(kAlarmTextSection, AlarmTextKey(i), texts[i]);
    }
  });
  if (result.ok) {
    for (const int i : changed) {
      known_texts_[i] = texts[i];
    }
  }
  return result;
}

std::vector<TAlarmRecord> SettingsFile::ReadAlarmTable(AlarmTableArray& table) {
  const IniDocument doc = Load();
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    const std::string section = AlarmSection(slot);
    table[slot] = ReadAlarmRecord([&](const char* key) { return doc.Find(section, key); });
  }
  return StrayAlarms(doc);
}

AlarmDateArray SettingsFile::ReadAlarmDates() {
  const IniDocument doc = Load();
  AlarmDateArray dates{};
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    const std::string section = AlarmSection(slot);
    dates[slot] = {ReadDate(doc, section, kRangOnKey), ReadDate(doc, section, kReportedOnKey)};
  }
  return dates;
}

WriteResult SettingsFile::WriteAlarmTable(const AlarmTableArray& table,
                                          const AlarmDateArray& dates) {
  return Update([&](IniDocument& doc) {
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
      const std::string section = AlarmSection(slot);
      WriteAlarmRecord(doc, section, table[slot]);
      WriteDate(doc, section, kRangOnKey, dates[slot].rang);
      WriteDate(doc, section, kReportedOnKey, dates[slot].reported);
    }
  });
}

}  // namespace tempolaris
