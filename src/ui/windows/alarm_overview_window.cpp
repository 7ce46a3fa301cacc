/*
 * Builds the alarm overview once in its constructor and afterwards redraws it from the form's
 * face. The constructor makes the grids, the choice of count, the buttons and last the question
 * panel, then chains the tab order, which needs those widgets to exist. A click goes through
 * Dispatch to a handler of the form, and Render later shows the outcome. Render compares texts,
 * colours and the panel's visibility before it writes them. Controls sit at fixed pixel places, so
 * labels and radio buttons are held to the room their frame or panel leaves.
 */
#include "ui/windows/alarm_overview_window.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "core/text/cp1252_text.h"
#include "ui/painting/bevels.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"
#include "ui/windows/form_controls.h"
#include "ui/windows/window_roles.h"

namespace tempolaris::ui {
namespace {

constexpr QSize kWindowSize(686, 233);
constexpr Color kSlate = 0x554940;
constexpr Color kFixedCellColor = 0xA4A0A0;
constexpr int kRowHeight = 16;
constexpr std::array<QRect, kOverviewGrids> kGridRects{QRect(4, 4, 309, 225),
                                                       QRect(315, 4, 306, 225)};
// The widths add up to 303 pixels for the left grid and 300 for the right, 6 less than the 309 and
// 306 of kGridRects. A wider set would run out of view, as the scroll bars are off.
constexpr std::array<std::array<int, kOverviewGridColumns>, kOverviewGrids> kColumnWidths{
    {{22, 40, 41, 51, 89, 60}, {22, 36, 43, 47, 92, 60}}};
constexpr QRect kProductNameRect(628, 15, 52, 30);
constexpr QRect kChoiceFrameRect(626, 48, 57, 111);
constexpr QPoint kChoiceLabelPos(630, 52);
constexpr QPoint kHandPos(629, 70);
constexpr QPoint kAutoPos(629, 92);
constexpr QPoint kNirwanaPos(629, 112);
constexpr QRect kResetRect(632, 134, 45, 20);
constexpr QRect kAbbrRect(634, 186, 45, 19);
constexpr QRect kOkRect(634, 208, 45, 19);
constexpr QRect kQuestionRect(476, 122, 211, 103);
// The question panel's edge and the one-pixel bevel inside it.
constexpr int kQuestionBevel = 2;
constexpr QPoint kQuestionFirstLinePos(16, 4);
constexpr QPoint kHandWarningPos(20, 23);
constexpr QPoint kAutoWarningPos(10, 29);
constexpr QPoint kCountLabelPos(10, 46);
constexpr QPoint kCountPos(164, 46);
constexpr QRect kDeleteRect(28, 70, 68, 25);
constexpr QRect kNoDeleteRect(108, 70, 65, 25);
constexpr char kResetHint[] = "setzt die Quittierungszahlen auf 0";
constexpr char kAbbrHint[] = "Abbrechen ohne Datensicherung";
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kDeleteColor(0xFF, 0x00, 0x00);

// The confirmation panel: medium grey with a lowered inner bevel.
class QuestionPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(kFixedCellColor));
    PaintLoweredFrame(painter, rect().adjusted(1, 1, -1, -1), 1);
  }
};

// Labels draw with WindowText and push buttons with ButtonText, so both roles are set and one
// helper serves both. Child widgets inherit these roles unless they set their own, which is how
// the question panel passes its black on to its lines.
void SetTextColor(QWidget& widget, const QColor& color) {
  QPalette p = widget.palette();
  p.setColor(QPalette::WindowText, color);
  p.setColor(QPalette::ButtonText, color);
  widget.setPalette(p);
}

// What a cell of the header row leaves for its text: the column without its
// grid line and the style's margins at both sides.
int HeaderRoom(const QTableWidget& grid, int column) {
  // The margin counts twice, once for each side. With a style metric of 2 the margin is 3, so a
  // 40-pixel column with a grid line leaves 40 - 1 - 6 = 33 pixels.
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  const int line = grid.showGrid() ? 1 : 0;
  return grid.columnWidth(column) - line - 2 * margin;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QPoint& at) {
  auto* label = new QLabel(text, parent);
  label->move(at);
  label->adjustSize();
  return label;
}

}  // namespace

AlarmOverviewWindow::AlarmOverviewWindow(MainWindow& main, const FormHost& host,
                                         AlarmOverviewForm& form)
    : FormWindow(main, host, FormId::AlarmOverview, QStringLiteral("Alarmübersicht"), kWindowSize,
                 ToQColor(kSlate)),
      form_(form) {
  // The device takes no input while the overview is open; its error
  // messages, windows of their own, stay usable.
  setWindowModality(Qt::WindowModal);
  SetAccessibleRole(*this, QAccessible::Dialog);
  for (int g = 0; g < kOverviewGrids; ++g) {
    grids_[g] = BuildGrid(g);
  }
  AddProductName(kProductNameRect, Qt::Horizontal);
  BuildCountChoice();
  BuildButtons();
  BuildQuestion();
  SetKeys([this] { form_.Button_OKClick(); }, [this] { form_.Button_AbbrechenClick(); });
  SetBackItem([this] { form_.Zurueck1Click(); });
  // Each call hangs the second widget behind the first, so the chain has to be built in this
  // order. It ends in the question's two buttons, which Tab skips while the panel is hidden.
  setTabOrder(grids_[0], grids_[1]);
  setTabOrder(grids_[1], hand_);
  setTabOrder(hand_, auto_);
  setTabOrder(auto_, reset_);
  setTabOrder(reset_, abbr_);
  setTabOrder(abbr_, ok_);
  setTabOrder(ok_, delete_);
  setTabOrder(delete_, no_delete_);
  FocusAtEachShowing(abbr_);
}

QTableWidget* AlarmOverviewWindow::BuildGrid(int index) {
  auto* grid = new QTableWidget(kOverviewGridRows, kOverviewGridColumns, this);
  grid->setGeometry(kGridRects[index]);
  grid->setAccessibleName(index == 0 ? QStringLiteral("Alarme 01 bis 12")
                                     : QStringLiteral("Alarme 13 bis 24"));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFont(PixelFont("MS Sans Serif", 11, true));
  grid->setWordWrap(false);
  // A cell too narrow cuts its text, as the device's grids do, rather than
  // hiding it behind an ellipsis.
  grid->setTextElideMode(Qt::ElideNone);
  for (int column = 0; column < kOverviewGridColumns; ++column) {
    grid->setColumnWidth(column, kColumnWidths[index][column]);
  }
  for (int row = 0; row < kOverviewGridRows; ++row) {
    grid->setRowHeight(row, kRowHeight);
    for (int column = 0; column < kOverviewGridColumns; ++column) {
      // Each cell gets its item here, since grid.item() returns null for a cell without one and
      // RenderGrid writes straight through that pointer. Enabled is the one flag set, so a cell
      // can be neither selected nor edited.
      auto* item = new QTableWidgetItem();
      item->setFlags(Qt::ItemIsEnabled);
      if (row == 0 || column == 0) {
        // The header row and the first column carry a brush of their own, so they keep this grey
        // when RenderGrid changes the grid's base colour.
        item->setBackground(ToQColor(kFixedCellColor));
      }
      grid->setItem(row, column, item);
    }
  }
  return grid;
}

void AlarmOverviewWindow::BuildCountChoice() {
  auto* frame = new QFrame(this);
  frame->setGeometry(kChoiceFrameRect);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // Everything of the choice stays inside its frame, however wide the face.
  const int inside_right = frame->contentsRect().translated(frame->pos()).right();
  // right() is the last pixel column inside, hence the + 1. With a frame edge of two pixels it is
  // 626 + 57 - 1 - 2 = 680, so a button at x 629 may be at most 52 wide. A narrower control keeps
  // its width.
  const auto fit_in_frame = [inside_right](QWidget& control) {
    control.resize(std::min(control.width(), inside_right + 1 - control.x()), control.height());
  };
  auto* title = AddLabel(this, QStringLiteral("Quittiert"), kChoiceLabelPos);
  QFont bold = font();
  bold.setBold(true);
  title->setFont(bold);
  title->adjustSize();
  fit_in_frame(*title);
  FitText(*title);
  SetTextColor(*title, Qt::white);

  auto* group = new QButtonGroup(this);
  const auto add = [this, group, &fit_in_frame](const QString& caption, const QPoint& at) {
    auto* button = new QRadioButton(caption, this);
    button->move(at);
    button->adjustSize();
    fit_in_frame(*button);
    FitText(*button);
    SetTextColor(*button, kSilver);
    group->addButton(button);
    return button;
  };
  hand_ = add(QStringLiteral("Hand"), kHandPos);
  auto_ = add(QStringLiteral("Auto"), kAutoPos);
  QRadioButton* nirwana = add(QStringLiteral("Nirwan"), kNirwanaPos);
  nirwana->setEnabled(false);
  for (auto [button, kind] : {std::pair{hand_, AckCountKind::Hand}, {auto_, AckCountKind::Auto}}) {
    OnChosen(button, this,
             [this, kind] { Dispatch([this, kind] { form_.RadioButton_QuittHandClick(kind); }); });
  }
}

// The click is received by the window even when the button sits in the question panel, so handlers
// run through this window's Dispatch and callers pass them bare, without wrapping them again.
QPushButton* AlarmOverviewWindow::AddButton(QWidget* parent, const QString& caption,
                                            const QRect& place, std::function<void()> handler) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(place);
  connect(button, &QPushButton::clicked, this,
          [this, handler = std::move(handler)] { Dispatch(handler); });
  return button;
}

void AlarmOverviewWindow::BuildButtons() {
  reset_ =
      AddButton(this, QStringLiteral("Reset"), kResetRect, [this] { form_.Button_ResetClick(); });
  reset_->setToolTip(QString::fromLatin1(kResetHint));
  reset_->setAccessibleDescription(QString::fromLatin1(kResetHint));
  abbr_ =
      AddButton(this, QStringLiteral("Abbr"), kAbbrRect, [this] { form_.Button_AbbrechenClick(); });
  abbr_->setToolTip(QString::fromLatin1(kAbbrHint));
  abbr_->setAccessibleDescription(QString::fromLatin1(kAbbrHint));
  ok_ = AddButton(this, QStringLiteral("OK"), kOkRect, [this] { form_.Button_OKClick(); });
  ok_->setFont(PixelFont("MS Sans Serif", 16, true));
}

void AlarmOverviewWindow::BuildQuestion() {
  question_ = new QuestionPanel(this);
  SetAccessibleRole(*question_, QAccessible::Dialog);
  question_->setGeometry(kQuestionRect);
  // Dark text on the grey panel, not the window's silver.
  SetTextColor(*question_, Qt::black);
  question_->setAccessibleName(QStringLiteral("Quittierungen löschen"));
  // The lines end inside the bevel and inside the window, which cuts the
  // panel's placed edge.
  const int inside_right =
      std::min(question_->width(), width() - question_->x()) - 1 - kQuestionBevel;
  // The panel is 211 wide but starts at x 476 of 686, which leaves 210, so inside_right is 210 - 1
  // - 2 = 207. The first line, at x 16, then gets at most 207 + 1 - 16 = 192 pixels.
  const auto add_line = [this, inside_right](const QString& text, const QPoint& at) {
    QLabel* line = AddLabel(question_, text, at);
    line->resize(std::min(line->width(), inside_right + 1 - at.x()), line->height());
    FitText(*line);
    return line;
  };
  add_line(QStringLiteral("Achtung es wird die Anzahl der"), kQuestionFirstLinePos);
  // The two warnings stand 6 pixels apart in height and overlap, so they must not show together;
  // Render picks one by the chosen count.
  hand_warning_ = add_line(QStringLiteral("handquittierten Alarme gelöscht."), kHandWarningPos);
  auto_warning_ =
      add_line(QStringLiteral("automatisch quittierten Alarme gelöscht"), kAutoWarningPos);
  const QLabel* count_label =
      add_line(QStringLiteral("Anzahl gelöschter Quittierungen: "), kCountLabelPos);
  // The number follows its label, however wide the font makes that.
  const QPoint count_pos(std::max(kCountPos.x(), count_label->geometry().right() + 1),
                         kCountPos.y());
  // Starts empty and is filled by Render. A label at x 10 and 170 wide ends at 179, so the number
  // moves from 164 to 180; a label of 154 or less leaves it at 164.
  cleared_count_ = AddLabel(question_, QString(), count_pos);
  cleared_count_->setAccessibleName(QStringLiteral("Anzahl gelöschter Quittierungen"));
  delete_ = AddButton(question_, QStringLiteral("Löschen"), kDeleteRect,
                      [this] { form_.Button_QuDeleteClick(); });
  QFont bold = delete_->font();
  bold.setBold(true);
  delete_->setFont(bold);
  SetTextColor(*delete_, kDeleteColor);
  no_delete_ = AddButton(question_, QStringLiteral("Zurück"), kNoDeleteRect,
                         [this] { form_.Button_NoDeleteClick(); });
  // Hidden explicitly, because showing the window also shows children that were not hidden by a
  // call.
  question_->hide();
}

void AlarmOverviewWindow::Render() {
  const AlarmOverviewFace& face = form_.Face();
  for (int g = 0; g < kOverviewGrids; ++g) {
    RenderGrid(g, face);
  }
  const bool hand = face.chosen == AckCountKind::Hand;
  // Any kind other than Hand falls to Auto. Checking one button is enough, as the exclusive button
  // group unchecks the other.
  SetChecked(hand ? *hand_ : *auto_, true);
  hand_warning_->setVisible(hand);
  auto_warning_->setVisible(!hand);
  const QString count = QString::fromStdString(face.cleared_count);
  if (cleared_count_->text() != count) {
    cleared_count_->setText(count);
    cleared_count_->adjustSize();
    // Its accessible name hides its text from screen readers: they read the
    // number here.
    cleared_count_->setAccessibleDescription(count);
  }
  // isVisibleTo ignores whether the window itself is on screen, so the comparison also holds while
  // it is hidden. The panel overlaps the right grid and the buttons beside it, so it is raised
  // above them as it opens.
  if (question_->isVisibleTo(this) != face.confirm_panel_visible) {
    question_->setVisible(face.confirm_panel_visible);
    if (face.confirm_panel_visible) {
      question_->raise();
    }
  }
  RenderFrame(form_.Frame());
}

void AlarmOverviewWindow::RenderGrid(int index, const AlarmOverviewFace& face) {
  QTableWidget& grid = *grids_[index];
  QPalette p = grid.palette();
  const QColor background = ToQColor(face.grid_background);
  if (p.color(QPalette::Base) != background) {
    p.setColor(QPalette::Base, background);
    grid.setPalette(p);
  }
  for (int row = 0; row < kOverviewGridRows; ++row) {
    for (int column = 0; column < kOverviewGridColumns; ++column) {
      const QString text = QString::fromStdString(Cp1252ToUtf8(face.grids[index][row][column]));
      QTableWidgetItem* item = grid.item(row, column);
      if (item->text() != text) {
        item->setText(text);
        // Fitting starts from the grid's font and not from the item's current one, so a shorter
        // heading can return to the full size. Column widths stay fixed, so a refit is needed just
        // when the text changes.
        if (row == 0) {
          item->setFont(FontFitting(grid.font(), text, HeaderRoom(grid, column)));
        }
      }
    }
  }
}

}  // namespace tempolaris::ui
