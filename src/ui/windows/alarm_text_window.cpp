/*
 * Shows the device's alarm texts in numbered fields and reports edits and focus changes to the
 * form, which decides what a field may hold. A typed or pasted text first meets the validator; an
 * accepted change then reaches the form through textChanged, and focus events reach it through the
 * event filter. Render writes the form's texts and colours back into the fields. While it runs,
 * rendering_ keeps textChanged and the event filter from reporting those writes as the user's.
 * Fields count from 1 in the form's calls and from 0 in fields_.
 */
#include "ui/windows/alarm_text_window.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QValidator>
#include <algorithm>

#include "core/text/cp1252_text.h"
#include "ui/painting/bevels.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {
namespace {

constexpr QSize kWindowSize(638, 200);
constexpr Color kSlate = 0x554940;
constexpr int kColumns = 4;
constexpr std::array<int, kColumns> kPanelLeft{7, 156, 305, 454};
constexpr std::array<int, kAlarmTextCount / kColumns> kPanelTop{26, 55, 83, 111, 139, 167};
constexpr QSize kPanelSize(145, 27);
constexpr QPoint kNumberPos(2, 7);
constexpr QRect kFirstFieldRect(14, 3, 128, 21);
constexpr QRect kFieldRect(15, 3, 127, 21);
constexpr QRect kTitleRect(225, 4, 162, 20);
constexpr QRect kProductNameRect(613, 1, 17, 137);
constexpr QRect kAbbrRect(604, 144, 30, 22);
constexpr QRect kOkRect(604, 171, 30, 22);
constexpr char kAbbrHint[] = "Abbrechen ohne Datensicherung";

// A text panel: black with a lowered inner bevel.
class TextPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    PaintLoweredFrame(painter, rect().adjusted(1, 1, -1, -1), 1);
  }
};

// Refuses, as it is typed or pasted, a text the field may not take, so the
// caret stays where it was; the core says which texts those are.
class FieldValidator : public QValidator {
 public:
  // accepts: whether the field may take a text; refused: told of each refused
  // edit, after the edit is over.
  FieldValidator(QObject* parent, std::function<bool(const QString&)> accepts,
                 std::function<void()> refused)
      : QValidator(parent), accepts_(std::move(accepts)), refused_(std::move(refused)) {}
  State validate(QString& input, int& /*pos*/) const override {
    if (accepts_(input)) {
      return Acceptable;
    }
    // A direct call would run the form inside the line edit's own handling of the key. Queuing on
    // the field, the validator's parent, avoids that, and Qt drops the call if the field is
    // destroyed first.
    QMetaObject::invokeMethod(parent(), refused_, Qt::QueuedConnection);
    return Invalid;
  }

 private:
  std::function<bool(const QString&)> accepts_;
  std::function<void()> refused_;
};

QString FromDevice(const std::string& cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

}  // namespace

AlarmTextWindow::AlarmTextWindow(MainWindow& main, const FormHost& host, AlarmTextForm& form)
    : FormWindow(main, host, FormId::AlarmTexts, QStringLiteral("Alarmtexte editieren"),
                 kWindowSize, ToQColor(kSlate)),
      form_(form) {
  auto* title = new QLabel(QStringLiteral("Alarmtexte editieren"), this);
  title->setFont(PixelFont("MS Sans Serif", 16, true));
  title->setGeometry(kTitleRect);
  // The substituted font runs wider than the original: the title keeps its
  // place and takes the width it needs.
  title->resize(std::max(kTitleRect.width(), title->sizeHint().width()), kTitleRect.height());
  AddProductName(kProductNameRect, Qt::Vertical);
  // The fields come before the buttons, because BuildButtons starts the tab order at fields_[0].
  BuildFields();
  BuildButtons();
  SetKeys([this] { form_.Button_OKClick(); }, [this] { form_.Button_AbbruchClick(); });
  SetBackItem([this] { form_.Zurueck1Click(); });
  FocusAtEachShowing(abbr_);
}

void AlarmTextWindow::BuildFields() {
  for (int n = 1; n <= kAlarmTextCount; ++n) {
    const int index = n - 1;
    auto* panel = new TextPanel(this);
    // Numbers run across, then down: n = 7 has index 6, so column 2 and row 1, which puts the
    // panel at 305, 55.
    panel->setGeometry(
        QRect(QPoint(kPanelLeft[index % kColumns], kPanelTop[index / kColumns]), kPanelSize));
    const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    auto* label = new QLabel(number, panel);
    label->setFont(PixelFont("MS Sans Serif", 11));
    QPalette lp = label->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(lp);
    label->move(kNumberPos);

    auto* field = new QLineEdit(panel);
    field->setGeometry(n == 1 ? kFirstFieldRect : kFieldRect);
    field->setFont(PixelFont("Courier New", 13, true));
    field->setFrame(false);
    field->setValidator(new FieldValidator(
        field, [this, n](const QString& text) { return form_.FieldAccepts(n, text.toStdString()); },
        [this, n] { Dispatch([this, n] { form_.Edit1Refused(n); }); }));
    field->setAccessibleName(QStringLiteral("Alarmtext ") + number);
    label->setBuddy(field);
    field->installEventFilter(this);
    // Typed, pasted or set by a screen reader alike: a screen reader's text
    // passes no validator, so the core checks every change. The render's own
    // text is the core's already.
    connect(field, &QLineEdit::textChanged, this, [this, n](const QString& text) {
      if (!rendering_) {
        Dispatch([this, n, utf8 = text.toStdString()] { form_.FieldTextChanged(n, utf8); });
      }
    });
    fields_[index] = field;
  }
}

void AlarmTextWindow::BuildButtons() {
  abbr_ = new QPushButton(QStringLiteral("Abbr"), this);
  abbr_->setGeometry(kAbbrRect);
  abbr_->setToolTip(QString::fromLatin1(kAbbrHint));
  abbr_->setAccessibleDescription(QString::fromLatin1(kAbbrHint));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(kOkRect);
  ok_->setFont(PixelFont("MS Sans Serif", 16, true));
  connect(abbr_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.Button_AbbruchClick(); }); });
  connect(ok_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.Button_OKClick(); }); });

  QWidget* previous = fields_[0];
  for (QWidget* next : fields_) {
    // The first pass compares fields_[0] with itself and is skipped; after that each field follows
    // the one numbered before it, and the last leads to the two buttons.
    if (next != previous) {
      setTabOrder(previous, next);
    }
    previous = next;
  }
  setTabOrder(previous, abbr_);
  setTabOrder(abbr_, ok_);
}

int AlarmTextWindow::FieldNumber(const QObject* widget) const {
  for (int n = 1; n <= kAlarmTextCount; ++n) {
    if (fields_[n - 1] == widget) {
      return n;
    }
  }
  // 0 can stand for no field because the numbers start at 1; eventFilter relies on it.
  return 0;
}

namespace {

FieldFocusLoss LossOf(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::ActiveWindowFocusReason:
      return FieldFocusLoss::WindowDeactivated;
    case Qt::PopupFocusReason:
      return FieldFocusLoss::PopupOpened;
    // Tab, a mouse click and the other reasons count as a move to another control, unlike a window
    // losing activation or a popup such as a context menu opening.
    default:
      return FieldFocusLoss::Moved;
  }
}

}  // namespace

bool AlarmTextWindow::eventFilter(QObject* watched, QEvent* event) {
  const int n = FieldNumber(watched);
  const bool focus_in = event->type() == QEvent::FocusIn;
  const bool focus_out = event->type() == QEvent::FocusOut;
  // Focus changes made during Render are passed over, or showing the face would send the form new
  // events. Both paths end in the base class's filter, whose answer decides whether the field
  // still gets the event.
  if (n == 0 || rendering_ || (!focus_in && !focus_out)) {
    return FormWindow::eventFilter(watched, event);
  }
  if (focus_in) {
    Dispatch([this, n] { form_.Edit1Enter(n); });
  } else {
    const FieldFocusLoss how = LossOf(static_cast<QFocusEvent*>(event)->reason());
    Dispatch([this, n, how] { form_.FieldFocusLost(n, how); });
  }
  return FormWindow::eventFilter(watched, event);
}

void AlarmTextWindow::Render() {
  const AlarmTextFace& face = form_.Face();
  rendering_ = true;
  for (int n = 1; n <= kAlarmTextCount; ++n) {
    const QString text = FromDevice(face.fields[n]);
    // setText moves the caret to the end and clears the undo history, so a field that already
    // holds the text is left alone; otherwise typing in the middle of a text would throw the caret
    // to its end.
    if (Field(n).text() != text) {
      Field(n).setText(text);
    }
  }
  RenderFieldColours(face);
  RenderFrame(form_.Frame());
  // Cleared last, after RenderFrame, so focus changes during that call are ignored too. A return
  // placed before this line would leave the window deaf to edits.
  rendering_ = false;
}

void AlarmTextWindow::RenderFieldColours(const AlarmTextFace& face) {
  // colours_applied_ makes the first call go through even if the stored colours happen to equal
  // the face's. Later calls return early unless a colour changed, which spares setting a palette
  // on every field at each Render.
  if (colours_applied_ && face.field_text_color == applied_text_color_ &&
      face.field_background == applied_background_) {
    return;
  }
  colours_applied_ = true;
  applied_text_color_ = face.field_text_color;
  applied_background_ = face.field_background;
  for (QLineEdit* field : fields_) {
    QPalette p = field->palette();
    p.setColor(QPalette::Text, ToQColor(face.field_text_color));
    p.setColor(QPalette::Base, ToQColor(face.field_background));
    field->setPalette(p);
  }
}

}  // namespace tempolaris::ui
