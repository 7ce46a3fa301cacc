// The alarm-parameter window on screen: it forwards each click to its core
// window and shows that window's face after every event; it keeps no choice
// of its own.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "core/windows/alarm_params_form.h"
#include "ui/windows/clock_readout.h"
#include "ui/windows/form_window.h"

namespace tempolaris::ui {

class AlarmParamsWindow : public FormWindow {
 public:
  AlarmParamsWindow(MainWindow& main, const FormHost& host, AlarmParamsForm& form);

  void Render();

  // The controls, for tests; channels, sounds and gongs count from 1.
  QCheckBox& ChannelBox(int channel) { return *channel_boxes_[channel - 1]; }
  QRadioButton& AutoQuitButton(int i) { return *auto_quit_[i]; }
  QRadioButton& MinIncrButton(int i) { return *min_incr_[i]; }
  QRadioButton& SoundButton(int channel, int sound) { return *sounds_[channel - 1][sound - 1]; }
  QRadioButton& GongButton(int gong) { return *gongs_[gong - 1]; }
  QCheckBox& KeyClickBox() { return *key_click_; }
  QPushButton& SoundTest(int sound) { return *sound_tests_[sound - 1]; }
  QPushButton& GongTest(int gong) { return *gong_tests_[gong - 1]; }
  ClockReadout& Clock() { return *clock_; }
  QPushButton& OkButton() { return *ok_; }
  QPushButton& CancelButton() { return *cancel_; }

 private:
  void BuildParameterA();
  void BuildParameterB();
  void BuildButtons();

  AlarmParamsForm& form_;
  std::array<QCheckBox*, kChannelCount> channel_boxes_{};
  std::array<QRadioButton*, kAutoQuitTags.size()> auto_quit_{};
  std::array<QRadioButton*, kMinIncrTags.size()> min_incr_{};
  std::array<std::array<QRadioButton*, kAlarmSoundCount>, kChannelCount> sounds_{};
  std::array<QRadioButton*, kGongCount> gongs_{};
  QCheckBox* key_click_ = nullptr;
  std::array<QPushButton*, kAlarmSoundCount> sound_tests_{};
  std::array<QPushButton*, kGongCount> gong_tests_{};
  ClockReadout* clock_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tempolaris::ui
