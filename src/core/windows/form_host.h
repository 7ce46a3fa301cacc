// What the device's other windows may ask of the device. They read its records
// and clocks here and change it only through these services; each store takes
// a window's edited values whole and leaves the device consistent, written or
// not. The device's face is not reachable from here beyond the main window's
// place, its version text and which windows are visible.
#pragma once

#include <string>

#include "core/device/device_records.h"
#include "core/device/ports.h"
#include "core/face/device_face.h"
#include "core/journal/alarm_journal.h"
#include "core/text/civil_time.h"

namespace tempolaris {

class FormHost {
 public:
  virtual ~FormHost() = default;

  // --- Reads ---
  virtual const TParameterRecord& CurrentParams() const = 0;
  virtual const AlarmTableArray& CurrentAlarmTable() const = 0;
  virtual const AlarmTextArray& CurrentAlarmTexts() const = 0;
  virtual CivilTime DeviceNow() const = 0;
  virtual CivilTime PcNow() = 0;
  // When this run of the program started, by the PC clock.
  virtual const CivilTime& ProgramStart() const = 0;
  // The built-in sound of alarm sound 1..8 and of gong 1..4.
  virtual const std::string& AlarmSoundName(int n) const = 0;
  virtual const std::string& GongSoundName(int n) const = 0;
  // The main window's top-left corner, which the windows stand beside.
  virtual int MainWindowLeft() const = 0;
  virtual int MainWindowTop() const = 0;
  // The main window's version label, UTF-8.
  virtual const std::string& VersionText() const = 0;
  virtual bool FormVisible(FormId id) const = 0;

  // --- Services ---
  // The window's own one-second timer, whose ticks reach its Timer1Timer;
  // a window without one has nothing to start.
  virtual void StartOwnTimer(FormId id) = 0;
  virtual void StopOwnTimer(FormId id) = 0;
  // A window closes by a button of its own.
  virtual void HideForm(FormId id) = 0;
  virtual void HideMenuPanel() = 0;
  // The key-click option acts at once, before anything is stored.
  virtual void SetConfirmSoundEnabled(bool on) = 0;
  // Asks the sound port whether a device is open, and remembers it.
  virtual bool SoundReady() = 0;
  // Stops what plays, then starts the built-in sound name.
  virtual void PlaySoundCuttingOff(const std::string& name) = 0;
  // Pauses the seconds tick for 6 s, so a longer sound is heard alone.
  virtual void StartSecondsTickHold() = 0;
  // A window's OK, when the key-click option is on and a sound device is
  // ready: the tick holds, what plays is cut off, the confirm sound plays.
  virtual void PlayConfirmSound() = 0;
  // The alarm-parameter window's OK sounds whatever the option, and holds no
  // tick.
  virtual void PlayConfirmSoundIgnoringOption() = 0;
  // A message window that does not block; the same text is not stacked.
  virtual void ShowMessage(const std::string& utf8) = 0;

  // --- Stores ---
  // Each store that writes the settings file shows a failure and returns
  // false; the device then runs on what the file holds, as before the call.

  // A window showed defaults for values it cannot show: the device runs on
  // the repaired record from now on. Nothing is written.
  virtual void TakeRepairedParams(const TParameterRecord& repaired) = 0;
  virtual bool StoreParameterRecord(const TParameterRecord& edited) = 0;
  // The start-parameter window's record: the start entry follows a changed
  // Autostart first (a refused entry stops the store before anything
  // changed), and a stored record brings the seconds tick, the hour gong, the
  // PC-time check mark and the colours into line at once. A refused write
  // puts the start entry back too.
  virtual bool StoreStartParams(const TParameterRecord& edited) = 0;
  virtual bool StoreAlarmTexts(const AlarmTextArray& edited) = 0;
  // Takes only the acknowledgement counters of each record of edited.
  virtual bool StoreAckCounters(const AlarmTableArray& edited) = 0;

  // --- The journal ---
  // Read from its file at the first call of a run, not before.
  virtual AlarmJournal& Journal() = 0;
};

}  // namespace tempolaris
