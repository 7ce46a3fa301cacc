// The alarm overview: every stored alarm with its counts, which can be cleared.
// It keeps no alarm data of its own; its only change to the table is clearing
// one kind of acknowledgement count for all alarms.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/windows/form_frame.h"

namespace tempolaris {

constexpr int kOverviewGridRows = 13;  // the header row and twelve alarms
constexpr int kOverviewGridColumns = 6;
constexpr int kOverviewGrids = 2;

// Which acknowledgement count the overview shows and clears.
enum class AckCountKind { Hand, Auto };

// cells[row][column], Windows-1252; row 0 is the header, column 0 the number.
using OverviewGrid = std::array<std::array<std::string, kOverviewGridColumns>, kOverviewGridRows>;

struct AlarmOverviewFace {
  std::array<OverviewGrid, kOverviewGrids> grids{};
  Color grid_background = kLcdBkgColorsLit[2];
  AckCountKind chosen = AckCountKind::Hand;
  bool confirm_panel_visible = false;
  // Label_Cnt: the number of cleared acknowledgements.
  std::string cleared_count;
};

class AlarmOverviewForm : public FormFrame {
 public:
  // Creation: the header rows, "Hand" chosen, the confirmation hidden.
  explicit AlarmOverviewForm(FormHost& host);

  void FormShow() override;
  // Sent to the taskbar while open: closed as "Abbr" closes it.
  void HiddenByDevice() override;

  // "Hand" or "Auto" was clicked; only a change of the choice acts.
  void RadioButton_QuittHandClick(AckCountKind chosen);
  void Button_ResetClick();
  void Button_QuDeleteClick();
  void Button_NoDeleteClick();
  void Button_OKClick();
  void Button_AbbrechenClick();
  void Zurueck1Click();

  const AlarmOverviewFace& Face() const { return face_; }

 private:
  void WriteHeaders();
  void WriteCountHeaders();
  void FillGrids();
  void RefreshCountColumn();
  std::string CountCell(const TAlarmRecord& r) const;

  AlarmOverviewFace face_;
  // The slot listed in each row of each grid at the last showing; 0 for none.
  std::array<std::array<int, kOverviewGridRows>, kOverviewGrids> listed_{};
};

}  // namespace tempolaris
