// A fuzzed settings file, read and repaired by the device at start, then
// saved as "Ja" saves it, with the alarm texts: nothing crashes, every write
// lands, what the device saved reads back as it saved it, and a text it did
// not change reads back as the file held it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "fake/virtual_platform.h"
#include "persistence/file_store.h"
#include "persistence/settings_file.h"

namespace tempolaris {
namespace {

constexpr std::size_t kMaxFileBytes = 16384;

// Names the broken check's line, so that a finding says what it broke.
void Require(bool condition, int line = __builtin_LINE()) {
  if (!condition) {
    std::fprintf(stderr, "settings_file_fuzz.cpp:%d: check failed\n", line);
    std::abort();
  }
}

// Files in memory: a run of the target touches no disk.
class MemoryFileStore : public FileStore {
 public:
  FileReadResult Read(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end()) {
      return {};
    }
    return {FileReadResult::Status::Ok, it->second, {}};
  }
  FileWriteResult WriteAtomically(const std::string& path, std::string_view bytes) override {
    files[path] = std::string(bytes);
    return {};
  }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  void Remove(const std::string& path) override { files.erase(path); }
  bool MakeFolders(const std::string&) override { return true; }
  void RemoveLeftovers(const std::string&) override {}
  std::unique_ptr<UpdateHold> HoldForUpdate(const std::string&) override {
    return std::make_unique<UpdateHold>();
  }

  std::map<std::string, std::string> files;
};

// A text as a write leaves it: line breaks and NULs become blanks, and a
// read trims the blanks at both ends.
std::string AsWritten(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\0') {
      c = ' ';
    }
  }
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace
}  // namespace tempolaris

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tempolaris;
  FuzzedDataProvider in(data, size);
  MemoryFileStore store;
  SettingsFile settings{store};
  testing::VirtualDevice v{CivilTime{2026, 12, 15, 7, 59, 58, 0}, &settings};
  v.host.home = "/home/anna";
  const std::string path = "/home/anna/.config/Tempolaris/Tempolaris.ini";
  store.files[path] = in.ConsumeRemainingBytesAsString().substr(0, kMaxFileBytes);
  AlarmTextArray texts_at_start;
  {
    SettingsFile before{store};
    before.SetIniFileName(path);
    before.ReadAlarmTexts(texts_at_start);
  }

  v.PowerOn();
  Require(settings.IniFileName() == path);
  Require(settings.WriteAlarmTexts(v.device->Alarms().AlarmTexts()).ok);
  Require(v.device->SaveAll().ok);

  SettingsFile reread{store};
  reread.SetIniFileName(path);
  const TParameterRecord params = reread.ReadParameterRecord();
  TParameterRecord saved = v.device->Settings().Params();
  // Three reserve fields share one key; the file keeps the last, BackLightOn.
  // The key click has a key of its own.
  saved.Reserve7 = saved.Reserve8 = saved.BackLightOn;
  Require(std::memcmp(&params, &saved, sizeof params) == 0);

  AlarmTableArray table{};
  reread.ReadAlarmTable(table);
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    Require(std::memcmp(&table[slot], &v.device->Alarms().AlarmTable()[slot], sizeof table[slot]) ==
            0);
  }
  AlarmTextArray texts;
  reread.ReadAlarmTexts(texts);
  // A text the device did not change is not written, so it stays as it was.
  for (int i = 1; i <= kAlarmTextCount; ++i) {
    const std::string& held = v.device->Alarms().AlarmTexts()[i];
    Require(texts[i] == (held == texts_at_start[i] ? held : AsWritten(held)));
  }
  return 0;
}
