// The settings file: last start and end, window position, parameter record,
// alarm texts and alarm table, under the section and key names the file has
// always had; and, under keys of their own, the moment a run last saved and
// the dates each alarm last rang on and was reported missed on.
//
// Every operation reads the whole file, applies all its writes in memory and
// saves once, atomically: a refused write changes nothing on disk, and
// whatever else the file holds is kept. It does not repair what it reads:
// the device does that right after reading.
//
// A file that could not be read when it was first read, or when its records
// were taken, is not written again by this object: the program runs on
// defaults then, and writing them would replace what the user stored.
//
// Alarm texts are written only where they differ from what this object last
// read or wrote: a hand-edited text the device cannot hold as it is (a
// character outside Windows-1252, more than 2047 characters) keeps its bytes
// until the user changes it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/device/ports.h"
#include "persistence/file_store.h"
#include "persistence/ini_file.h"

namespace tempolaris {

class SettingsFile : public SettingsPort {
 public:
  SettingsFile();
  // store must outlive the settings file.
  explicit SettingsFile(FileStore& store);

  void SetIniFileName(const std::string& path) override;
  const std::string& IniFileName() const override { return ini_file_name_; }

  WriteResult WriteLastStart(int slot, const CivilTime& time) override;
  std::optional<LastRun> ReadLastRun() override;
  WriteResult WriteLastRun(const LastRun& run) override;
  void StampWritesWith(std::function<std::optional<LastRun>()> now) override;
  WindowPosition LoadWindowPosition() override;
  WriteResult SaveWindowPosition(const WindowPosition& pos) override;
  TParameterRecord ReadParameterRecord() override;
  WriteResult WriteParameterRecord(const TParameterRecord& params) override;
  void ReadAlarmTexts(AlarmTextArray& texts) override;
  WriteResult WriteAlarmTexts(const AlarmTextArray& texts) override;
  std::vector<TAlarmRecord> ReadAlarmTable(AlarmTableArray& table) override;
  AlarmDateArray ReadAlarmDates() override;
  WriteResult WriteAlarmTable(const AlarmTableArray& table, const AlarmDateArray& dates) override;

 private:
  IniDocument Load();
  FileReadResult ReadFile();
  WriteResult Update(const std::function<void(IniDocument&)>& apply);
  WriteResult Refused(const std::string& reason) const;
  WriteResult RefusedAsUnread() const;

  std::unique_ptr<FileStore> own_store_;
  FileStore& store_;
  std::string ini_file_name_;
  bool read_once_ = false;
  // Why the file could not be read; set, it keeps every write away.
  std::optional<std::string> unread_reason_;
  // Each alarm text as last read or written; unset until then.
  std::array<std::optional<std::string>, kAlarmTextCount + 1> known_texts_{};
  std::function<std::optional<LastRun>()> stamp_;
};

}  // namespace tempolaris
