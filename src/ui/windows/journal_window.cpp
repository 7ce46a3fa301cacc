/*
 * Builds a fixed-layout window over a JournalForm and keeps no journal state of its own. The
 * constructor creates the widgets in four build steps, from top to bottom, and only then links
 * them for the Tab key, so a new widget must exist before that chain names it. Clicks, arrow keys
 * and the picked export path become calls on the form, made through Dispatch. Render goes the
 * other way: it reads the form's face and writes it into the widgets, RenderGrid doing the table.
 * Rows and columns count from 0 here, while the form counts days from 1.
 */
#include "ui/windows/journal_window.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"
#include "ui/windows/form_controls.h"
#include "ui/windows/window_roles.h"

namespace tempolaris::ui {
namespace {

// Small enough for a 1920 x 1080 screen at 200 %: the grid scrolls beyond
// twelve alarms.
constexpr QSize kWindowSize(940, 520);
constexpr Color kSlate = 0x554940;
constexpr QRect kProductNameRect(818, 8, 110, 24);
constexpr QRect kTitleRect(12, 8, 120, 24);
constexpr QRect kPreviousRect(150, 8, 28, 24);
constexpr QRect kMonthRect(184, 8, 160, 24);
constexpr QRect kNextRect(350, 8, 28, 24);
// Sized from the cell constants: 150 for the row heads plus 31 days of 24 is 894 of the 916 pixels
// across, and a head of 40 plus twelve rows of 20 is 280 of the 282 down. Changing a cell size
// means working this out again.
constexpr QRect kGridRect(12, 40, 916, 282);
constexpr QRect kLegendRect(12, 328, 916, 22);
constexpr QRect kDetailsTitleRect(12, 354, 916, 20);
constexpr QRect kDetailsRect(12, 376, 916, 96);
constexpr QRect kSpanLabelRect(12, 484, 100, 24);
constexpr QRect kSpanRect(112, 484, 170, 24);
constexpr QRect kExportRect(290, 484, 100, 24);
constexpr QRect kExportNoteRect(398, 484, 380, 24);
constexpr QRect kCloseRect(840, 484, 88, 24);
constexpr int kDayColumnWidth = 24;
constexpr int kRowHeight = 20;
constexpr int kRowHeadWidth = 150;
constexpr int kLegendSwatch = 16;
// Five items of 175 take 875 of the legend's 916 pixels, so a sixth outcome would need narrower
// items.
constexpr int kLegendItemWidth = 175;
constexpr int kTextPx = 12;
const QColor kText(0xE8, 0xE8, 0xE8);
const QColor kGridLine(0x30, 0x28, 0x22);
constexpr int kChosenFrame = 2;

constexpr DayOutcome kLegendOrder[] = {DayOutcome::Hand, DayOutcome::ByItself, DayOutcome::Missed,
                                       DayOutcome::CutShort, DayOutcome::None};

// The chosen cell keeps its outcome's colour and is framed: a selection
// colour over it would hide what the cell says.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    const bool chosen = option.state & QStyle::State_Selected;
    // The base class paints from this copy of the option. With both flags cleared the style draws
    // neither its highlight nor its focus mark, and the item's own background stays visible.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
    if (chosen) {
      painter->save();
      painter->setPen(QPen(Qt::black, kChosenFrame));
      // A pen 2 wide reaches one pixel to either side of its line, so the rectangle is drawn
      // inwards. In a cell of 24 by 20 at (0, 0) the line runs from 1 to 22 across and 1 to 18
      // down, and its stroke stays inside the cell.
      painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
      painter->restore();
    }
  }
};

// Adds a label at this window's text size and overrides its text colour, leaving the rest of the
// palette as AddLabel set it.
QLabel* TextLabel(QWidget* parent, const QString& text, const QRect& geometry, bool bold = false) {
  QLabel* label = AddLabel(parent, text, geometry, bold, kTextPx);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, kText);
  label->setPalette(p);
  return label;
}

}  // namespace

QColor OutcomeColor(DayOutcome outcome) {
  switch (outcome) {
    case DayOutcome::Hand:
      return QColor(0x3C, 0xB0, 0x4A);
    case DayOutcome::ByItself:
      return QColor(0xF0, 0xB4, 0x1E);
    case DayOutcome::Missed:
      return QColor(0xD8, 0x36, 0x36);
    case DayOutcome::CutShort:
      return QColor(0x6C, 0x8C, 0xC8);
    // None leaves the switch and shares the neutral colour below with a value outside the
    // enumeration. With no default label, a compiler can warn when a new outcome is not handled.
    case DayOutcome::None:
      break;
  }
  return QColor(0xD0, 0xCC, 0xC8);
}

QString OutcomeMark(DayOutcome outcome) {
  switch (outcome) {
    case DayOutcome::Hand:
      return QStringLiteral("H");
    case DayOutcome::ByItself:
      return QStringLiteral("S");
    case DayOutcome::Missed:
      return QStringLiteral("V");
    case DayOutcome::CutShort:
      return QStringLiteral("A");
    case DayOutcome::None:
      break;
  }
  // A day without an outcome gets an empty string, so its cell and its legend swatch show colour
  // alone.
  return {};
}

JournalWindow::JournalWindow(MainWindow& main, const FormHost& host, JournalForm& form)
    : FormWindow(main, host, FormId::Journal, QStringLiteral("Verlauf"), kWindowSize,
                 ToQColor(kSlate)),
      form_(form) {
  SetAccessibleRole(*this, QAccessible::Dialog);
  AddProductName(kProductNameRect, Qt::Horizontal);
  BuildHead();
  BuildGrid();
  BuildLegend();
  BuildFoot();
  // Both key actions and the back item end in the same CloseClick as the close button: there is
  // nothing here to confirm or discard.
  SetKeys([this] { form_.CloseClick(); }, [this] { form_.CloseClick(); });
  SetBackItem([this] { form_.CloseClick(); });
  // Each call places its second widget directly after its first, so the five calls form one chain,
  // and a widget added between two others needs both neighbouring calls changed.
  setTabOrder(previous_, next_);
  setTabOrder(next_, grid_);
  setTabOrder(grid_, span_);
  setTabOrder(span_, export_);
  setTabOrder(export_, close_);
  FocusAtEachShowing(grid_);
}

void JournalWindow::BuildHead() {
  TextLabel(this, QStringLiteral("Verlauf"), kTitleRect, true);
  previous_ = AddButton(this, QStringLiteral("<"), kPreviousRect);
  // The button shows just an arrow sign, so the spoken name has to say what it does.
  previous_->setAccessibleName(QStringLiteral("Voriger Monat"));
  next_ = AddButton(this, QStringLiteral(">"), kNextRect);
  next_->setAccessibleName(QStringLiteral("Nächster Monat"));
  month_ = TextLabel(this, {}, kMonthRect, true);
  month_->setAlignment(Qt::AlignCenter);
  connect(previous_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.PreviousMonthClick(); }); });
  connect(next_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.NextMonthClick(); }); });
}

void JournalWindow::BuildGrid() {
  grid_ = new QTableWidget(this);
  grid_->setGeometry(kGridRect);
  grid_->setAccessibleName(QStringLiteral("Alarme nach Tagen"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setFont(PixelFont("MS Sans Serif", 11, true));
  grid_->setWordWrap(false);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The minimum first: the default is held above the style's own minimum.
  grid_->horizontalHeader()->setMinimumSectionSize(kDayColumnWidth);
  grid_->horizontalHeader()->setDefaultSectionSize(kDayColumnWidth);
  grid_->horizontalHeader()->setFont(PixelFont("MS Sans Serif", 10));
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->verticalHeader()->setFixedWidth(kRowHeadWidth);
  // All 31 day columns fit beside the row heads, so just the vertical direction can need
  // scrolling.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setStyleSheet(
      QStringLiteral("QTableWidget { gridline-color: %1; }").arg(kGridLine.name()));
  // The view does not take ownership of a delegate; the grid as its parent is what deletes it.
  grid_->setItemDelegate(new CellDelegate(grid_));
  // Lets eventFilter see the arrow keys before the table moves its own current cell.
  grid_->installEventFilter(this);
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // Column 0 is day 1, so a click in column 14 reports day 15. RenderGrid takes the 1 off again
    // when it places the selection.
    Dispatch([this, row, column] { form_.CellClick(row, column + 1); });
  });
  // Created after the grid and therefore stacked above it. The offset of 40 equals the height
  // RenderGrid gives the day heads, two rows of 20, so the note starts below them.
  empty_note_ = TextLabel(this, {}, kGridRect.adjusted(8, 40, -8, 0), false);
  empty_note_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

void JournalWindow::BuildLegend() {
  QWidget* legend = AddGroup(this, kLegendRect, QStringLiteral("Legende"));
  int x = 0;
  for (const DayOutcome outcome : kLegendOrder) {
    auto* swatch = new QLabel(OutcomeMark(outcome), legend);
    swatch->setGeometry(x, 3, kLegendSwatch, kLegendSwatch);
    swatch->setAlignment(Qt::AlignCenter);
    swatch->setFont(PixelFont("MS Sans Serif", 10, true));
    // A plain label does not fill its background; without this the outcome's colour set in the
    // palette would not show.
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, OutcomeColor(outcome));
    p.setColor(QPalette::WindowText, Qt::black);
    swatch->setPalette(p);
    swatch->setAccessibleName(QString::fromUtf8(OutcomeLegend(outcome)));
    TextLabel(legend, QString::fromUtf8(OutcomeLegend(outcome)),
              QRect(x + kLegendSwatch + 4, 1, kLegendItemWidth - kLegendSwatch - 8, 20));
    x += kLegendItemWidth;
  }
}

void JournalWindow::BuildFoot() {
  details_title_ = TextLabel(this, {}, kDetailsTitleRect, true);
  details_ = TextLabel(this, {}, kDetailsRect);
  details_->setWordWrap(true);
  details_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QLabel* span_label = TextLabel(this, QStringLiteral("Zeitraum:"), kSpanLabelRect);
  span_ = new QComboBox(this);
  span_->setGeometry(kSpanRect);
  span_->setAccessibleName(QStringLiteral("Zeitraum des Exports"));
  span_label->setBuddy(span_);
  // Items are added in the numeric order of ExportSpan, so an item's index is the enumerator's
  // value. The handler below and Render both cast between the two and rely on that.
  for (int i = 0; i < kExportSpanCount; ++i) {
    span_->addItem(QString::fromUtf8(ExportSpanName(static_cast<ExportSpan>(i))));
  }
  // This signal reports a choice made by the user and not an index set by the program, so Render's
  // update does not come back as a choice.
  connect(span_, &QComboBox::activated, this, [this](int index) {
    Dispatch([this, index] { form_.ChooseExportSpan(static_cast<ExportSpan>(index)); });
  });
  export_ = AddButton(this, QStringLiteral("Exportieren"), kExportRect);
  // Opening the dialog changes nothing in the form, so it is not dispatched; the form is told once
  // a path has been picked.
  connect(export_, &QPushButton::clicked, this, [this] { OpenExportDialog(); });
  export_note_ = TextLabel(this, {}, kExportNoteRect);
  close_ = AddButton(this, QStringLiteral("Schließen"), kCloseRect);
  connect(close_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.CloseClick(); }); });
}

// The desktop's own dialog where it has one (through the portal), opened
// without a loop of its own: the device runs on while the user picks.
void JournalWindow::OpenExportDialog() {
  // The dialog is made at the first export and reused. Connecting inside this branch matters: done
  // at each opening, one picked file would be exported several times.
  if (dialog_ == nullptr) {
    dialog_ = new QFileDialog(this, QStringLiteral("Verlauf exportieren"));
    dialog_->setAcceptMode(QFileDialog::AcceptSave);
    dialog_->setNameFilter(QStringLiteral("CSV-Dateien (*.csv)"));
    dialog_->setDefaultSuffix(QStringLiteral("csv"));
    connect(dialog_, &QFileDialog::fileSelected, this, [this](const QString& path) {
      Dispatch([this, path] { form_.ExportTo(path.toStdString()); });
    });
  }
  // Set again at each opening, so the reused dialog starts from the home directory and the form's
  // current suggestion, not from the last choice. The directory comes first because the suggested
  // name is placed in it.
  dialog_->setDirectory(QDir::homePath());
  dialog_->selectFile(QString::fromStdString(form_.SuggestedExportName()));
  dialog_->open();
}

// Turns an arrow key on the grid into a step by days or rows and leaves other events to the base
// class. The step goes to the form without a check against the month's ends or the row count.
bool JournalWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    int days = 0;
    int rows = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left:
        days = -1;
        break;
      case Qt::Key_Right:
        days = 1;
        break;
      case Qt::Key_Up:
        rows = -1;
        break;
      case Qt::Key_Down:
        rows = 1;
        break;
      default:
        return FormWindow::eventFilter(watched, event);
    }
    Dispatch([this, days, rows] { form_.MoveSelection(days, rows); });
    // Consumes the key. Passed on, it would also make the table move its current cell, in addition
    // to the selection the form sets.
    return true;
  }
  return FormWindow::eventFilter(watched, event);
}

// Copies the form's face into the widgets. It may run at any time after construction and as often
// as needed, since it sets values and adds no widgets except missing table cells.
void JournalWindow::Render() {
  const JournalFace& face = form_.Face();
  month_->setText(QString::fromUtf8(face.month_title));
  month_->setAccessibleName(QString::fromUtf8(face.month_title));
  previous_->setEnabled(face.previous_enabled);
  next_->setEnabled(face.next_enabled);
  RenderGrid(face);
  empty_note_->setText(QString::fromUtf8(face.empty_note));
  empty_note_->setVisible(!face.empty_note.empty());
  details_title_->setText(QString::fromUtf8(face.details_title));
  QStringList lines;
  for (const std::string& line : face.details) {
    lines << QString::fromUtf8(line);
  }
  details_->setText(lines.join('\n'));
  // The same lines joined with semicolons, so that they are read as separate entries without
  // relying on line breaks.
  details_->setAccessibleName(lines.join(QStringLiteral("; ")));
  if (span_->currentIndex() != static_cast<int>(face.export_span)) {
    const QSignalBlocker hold(span_);
    span_->setCurrentIndex(static_cast<int>(face.export_span));
  }
  export_note_->setText(QString::fromUtf8(face.export_note));
  // Keeps a note wider than its 380 pixels readable in full.
  export_note_->setToolTip(export_note_->text());
  RenderFrame(form_.Frame());
}

void JournalWindow::RenderGrid(const JournalFace& face) {
  // Silences the table widget's own signals while it is refilled. Its model still notifies the
  // view, so the cells are redrawn.
  const QSignalBlocker hold(grid_);
  const int rows = static_cast<int>(face.rows.size());
  // Months differ in length, so the table is resized when needed. Shrinking deletes the surplus
  // items, while growing leaves new cells without one until the loop below fills them.
  if (grid_->rowCount() != rows || grid_->columnCount() != face.days_in_month) {
    grid_->setRowCount(rows);
    grid_->setColumnCount(face.days_in_month);
  }
  QStringList heads;
  for (const std::string& head : face.day_heads) {
    QString text = QString::fromUtf8(head);
    // Spaces become line breaks, so a head of two words takes two lines, for which the head is
    // made two rows high.
    heads << text.replace(' ', '\n');
  }
  grid_->setHorizontalHeaderLabels(heads);
  grid_->horizontalHeader()->setFixedHeight(2 * kRowHeight);
  QStringList labels;
  for (const JournalRow& row : face.rows) {
    labels << QString::fromUtf8(row.label);
  }
  grid_->setVerticalHeaderLabels(labels);
  for (int r = 0; r < rows; ++r) {
    const JournalRow& row = face.rows[static_cast<std::size_t>(r)];
    // The header items exist because the labels were set just above; before that, this call could
    // return null.
    grid_->verticalHeaderItem(r)->setToolTip(labels[r]);
    for (int d = 0; d < face.days_in_month; ++d) {
      // The index is not checked, so each row must bring at least days_in_month cells.
      const JournalCell& cell = row.cells[static_cast<std::size_t>(d)];
      QTableWidgetItem* item = grid_->item(r, d);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        // The table now owns the item, and later renderings reuse it.
        grid_->setItem(r, d, item);
      }
      const QString name = QString::fromUtf8(cell.accessible_name);
      item->setText(OutcomeMark(cell.outcome));
      item->setBackground(OutcomeColor(cell.outcome));
      item->setForeground(QColor(Qt::black));
      // Assistive software gets the full description in place of the single letter.
      item->setData(Qt::AccessibleTextRole, name);
      item->setToolTip(name);
      // Starts from the grid's font, so the underline also goes away once a cell is no longer
      // today.
      QFont font = grid_->font();
      font.setUnderline(cell.today);
      item->setFont(font);
    }
  }
  if (rows > 0) {
    // Selecting the cell is what makes CellDelegate frame it. Day 1 is column 0, and without rows
    // there is no cell to choose.
    grid_->setCurrentCell(face.selected_row, face.selected_day - 1);
  }
}

}  // namespace tempolaris::ui
