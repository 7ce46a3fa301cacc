/*
 * Passes window, mouse and timer events to the Device and then has Render copy the resulting face
 * onto the child controls. Handlers that call the device render straight afterwards, so the
 * controls hold no state of their own that could drift from it. Rendering this often stays cheap
 * because the helpers compare before they set. Position flows both ways: a move of the window is
 * reported to the device, and a new position in the face moves the window.
 */
#include "ui/device_window.h"

#include <QCloseEvent>

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "core/cp1252_text.h"
#include "ui/device_fonts.h"
#include "ui/device_layout.h"
#include "ui/front_plate.h"
#include "ui/qt_color.h"
#include "ui/screen_placement.h"

namespace tempolaris::ui {

namespace {

constexpr int kFacePx = 13;
constexpr int kKeyPx = 13;
constexpr int kBackLightPx = 11;
constexpr int kChannelLabelPx = 9;
constexpr int kChannelLabelIndent = 2;
constexpr int kVersionPx = 11;
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kCaptionBlack(0, 0, 0);
constexpr Color kQuittierungCaption = 0x0000B0;

// Setting a palette schedules a repaint even for the same colour, and Render runs after nearly
// every event, hence the comparison.
void SetTextColor(QLabel& label, const QColor& color) {
  QPalette palette = label.palette();
  if (palette.color(QPalette::WindowText) != color) {
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
  }
}

void SetFill(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  if (palette.color(QPalette::Window) != color) {
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
  }
}

// Returns whether the text changed, so that a caller can fit the label to it again. The accessible
// name follows the text for screen readers.
bool SetTextIfChanged(QLabel& label, const QString& text) {
  if (label.text() == text) {
    return false;
  }
  label.setText(text);
  label.setAccessibleName(text);
  return true;
}

}  // namespace

DeviceWindow::DeviceWindow(Device& device, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), device_(device) {
  InstallFontSubstitutions();
  setWindowTitle(QStringLiteral("Tempolaris"));
  setAccessibleName(QStringLiteral("Tempolaris"));
  setFont(PixelFont("Arial", kFacePx));
  setFixedSize(kWindowSize);
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole
  // window.
  setAttribute(Qt::WA_OpaquePaintEvent);

  lcd_ = new LcdPanel(this);
  // Created after the LCD, so it lies in front of it.
  cursor_ = new QWidget(this);
  cursor_->setAutoFillBackground(true);
  cursor_->setAccessibleName(QStringLiteral("Cursor"));
  cursor_->hide();
  modes_ = new ModePanel(this);
  BuildChannelLeds();
  BuildKeys();
  BuildVersionLabels();

  // The window's exposure, not each repaint, counts as a paint of the device.
  create();
  // windowHandle() is null until create() has run. Expose events go to that QWindow, not to this
  // widget, so only a filter sees them here. The controls must exist by now, because the first
  // exposure renders them.
  windowHandle()->installEventFilter(this);
}

void DeviceWindow::BuildChannelLeds() {
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    const QString name = QStringLiteral("K %1").arg(channel);
    auto* led = new Led(QStringLiteral("LED ") + name, this);
    led->move(kChannelLedPos[channel - 1]);
    // The channel is captured by value, so each LED reports its own number. Channels count from 1
    // and the arrays from 0: channel 4 is at index 3.
    led->SetOnClick([this, channel] {
      device_.Panel_LED_KClick(channel);
      Render();
    });
    channel_leds_[channel - 1] = led;

    auto* label = new QLabel(name, this);
    label->setFont(PixelFont("MS Serif", kChannelLabelPx));
    SetTextColor(*label, Qt::white);
    // The text clears the lowered frame of the LED it stands beside.
    label->setIndent(kChannelLabelIndent);
    // The fitted size depends on the font and the indent, so both are set before this.
    label->adjustSize();
    label->move(kChannelLabelPos[channel - 1]);
  }
}

void DeviceWindow::BuildKeys() {
  const QFont key_font = PixelFont("Arial", kKeyPx, /*bold=*/true);
  quittierung_ = new DeviceKey(QStringLiteral("Alarm Quittieren"), key_font,
                               ToQColor(kQuittierungCaption), this);
  quittierung_->setGeometry(kQuittierungRect);
  connect(quittierung_, &QPushButton::clicked, this, [this] {
    device_.BitBtn_QuittierungClick();
    Render();
  });

  backlight_ = new DeviceKey(QStringLiteral("BackLight"),
                             PixelFont("Arial", kBackLightPx, /*bold=*/true), kCaptionBlack, this);
  backlight_->setGeometry(kBackLightRect);
  connect(backlight_, &QPushButton::clicked, this, [this] {
    device_.Button_BackLightClick();
    Render();
  });

  alarm_choose_ = new DeviceKey(QStringLiteral("Auswahl"), key_font, kCaptionBlack, this);
  alarm_choose_->setGeometry(kAlarmChooseRect);
  alarm_delete_ = new DeviceKey(QStringLiteral("Löschen"), key_font, kCaptionBlack, this);
  alarm_delete_->setGeometry(kAlarmDeleteRect);
  alarm_set_ = new DeviceKey(QStringLiteral("OK"), key_font, kCaptionBlack, this);
  alarm_set_->setGeometry(kAlarmSetRect);
}

void DeviceWindow::BuildVersionLabels() {
  version_i_ = new QLabel(this);
  version_i_->setFont(PixelFont("Times New Roman", kVersionPx, /*bold=*/false, /*italic=*/true));
  SetTextColor(*version_i_, kSilver);
  version_i_->move(kVersionIPos);

  version_ii_ = new QLabel(this);
  version_ii_->setFont(PixelFont("Arial", kVersionPx));
  version_ii_->setGeometry(kVersionIIRect);
}

// The position comes last: moving the window can re-enter Render through moveEvent, and by then
// the other controls are already up to date.
void DeviceWindow::Render() {
  const DeviceFace& face = device_.Face();
  RenderLcd(face);
  RenderLeds(face);
  RenderKeys(face);
  RenderLabels(face);
  RenderPosition(face);
}

void DeviceWindow::RenderLcd(const DeviceFace& face) {
  const QColor text = ToQColor(face.lcd.text_color);
  lcd_->SetBackground(ToQColor(face.lcd.background_color));
  for (int row = 0; row < 2; ++row) {
    lcd_->Row(row).SetText(row == 0 ? face.lcd.row0 : face.lcd.row1);
    lcd_->Row(row).SetColor(text);
  }
  // The bar is a child of the window, not of the LCD, so its geometry is in window coordinates.
  const tempolaris::CursorBar& bar = face.cursor;
  const QRect bar_rect(bar.left, bar.top, bar.width, bar.height);
  if (cursor_->geometry() != bar_rect) {
    cursor_->setGeometry(bar_rect);
  }
  SetFill(*cursor_, text);
  // isVisible() would be false for as long as the window itself is hidden; isVisibleTo(this) tells
  // whether the bar would show along with the window.
  if (cursor_->isVisibleTo(this) != bar.visible) {
    cursor_->setVisible(bar.visible);
  }
}

void DeviceWindow::RenderLeds(const DeviceFace& face) {
  for (int mode = 1; mode <= kModeCount; ++mode) {
    // The face's LED arrays are indexed by the mode or channel number itself, starting at 1. An
    // LED counts as lit when its colour differs from the off colour.
    const Color color = face.mode_leds[mode];
    modes_->ModeLed(mode).SetState(ToQColor(color), color != device_.ModeLedOffColor);
  }
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    const Color color = face.channel_leds[channel];
    ChannelLed(channel).SetState(ToQColor(color), color != kChannelLedOffColor);
  }
}

void DeviceWindow::RenderKeys(const DeviceFace& face) {
  for (int mode = 1; mode <= kModeCount; ++mode) {
    // At most one key is latched; a pressed_mode_key outside 1 to kModeCount releases them all.
    modes_->Key(mode).SetLatched(mode == face.pressed_mode_key);
  }
  alarm_choose_->setEnabled(face.alarm_choose_enabled);
  alarm_delete_->setEnabled(face.alarm_delete_enabled);
  alarm_set_->setEnabled(face.alarm_set_enabled);
}

void DeviceWindow::RenderLabels(const DeviceFace& face) {
  // This label has no fixed rectangle, unlike version_ii_, and must grow or shrink with its text.
  if (SetTextIfChanged(*version_i_, QString::fromStdString(face.version_i))) {
    version_i_->adjustSize();
  }
  SetTextIfChanged(*version_ii_, QString::fromStdString(face.version_ii));
  SetTextColor(*version_ii_, ToQColor(face.version_ii_color));
}

// The face's position is applied only when the device changes it, so the
// window never fights a move that is under way.
void DeviceWindow::RenderPosition(const DeviceFace& face) {
  const QPoint wanted(face.window_left, face.window_top);
  if (applied_face_position_ == wanted) {
    return;
  }
  // Recorded before move(), which can come back here through moveEvent. What is kept is the wish,
  // not the corrected target: if the face asks for x = 2000 and the placement yields 1200, the
  // next Render with the same face leaves the window alone.
  applied_face_position_ = wanted;
  const QPoint target = PlaceOnCurrentScreens(QRect(wanted, size()));
  if (target != pos()) {
    move(target);
  }
}

void DeviceWindow::OnTimer(TimerId id) {
  device_.OnTimer(id);
  Render();
}

void DeviceWindow::OnInstanceMessage(std::uint32_t first, std::uint32_t second) {
  device_.SingleInstanceMessage(first, second);
  Render();
}

void DeviceWindow::RepaintLcdNow() {
  Render();
  // repaint() paints before it returns, while the updates scheduled by Render wait for the event
  // loop.
  lcd_->repaint();
  cursor_->repaint();
}

void DeviceWindow::OnExposed() {
  device_.FormPaint();
  Render();
}

bool DeviceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) {
    const bool now_exposed = windowHandle()->isExposed();
    // Only the change from hidden to exposed counts; further Expose events while the window stays
    // exposed do not reach the device. The event is then passed on, not consumed.
    const bool became_exposed = now_exposed && !exposed_;
    exposed_ = now_exposed;
    if (became_exposed) {
      OnExposed();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DeviceWindow::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  // The plate is painted once and reused. The window size is fixed, so only a new pixel ratio, as
  // on moving from a 100 % to a 200 % screen, makes it stale.
  if (plate_.isNull() || plate_.devicePixelRatio() != ratio) {
    plate_ = PaintFrontPlate(size(), ratio);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, plate_);
}

// Dragging the bare plate moves the window, as a caption bar would.
void DeviceWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  // The window system takes over the drag if it can. Otherwise the offset of the pointer within
  // the window is kept for mouseMoveEvent: pressed at (500, 300) with the window at (400, 250) it
  // is (100, 50), and a pointer at (520, 310) puts the window at (420, 260).
  if (windowHandle() && windowHandle()->startSystemMove()) {
    return;
  }
  drag_offset_ = event->globalPosition().toPoint() - pos();
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_offset_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - *drag_offset_);
  }
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    drag_offset_.reset();
  }
}

void DeviceWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The device hears of the new position before Render compares the face's position with the one
  // last applied.
  device_.OnWindowMoved(x(), y());
  Render();
}

// Closed by the desktop: save as the device's own exit does. A refused save
// keeps the window open, so the user sees why and loses nothing.
void DeviceWindow::closeEvent(QCloseEvent* event) {
  device_.SaveAndExit();
  Render();
  event->setAccepted(device_.ExitRequested());
}

void DeviceWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Font changes arrive here too, even from setFont in the constructor, when the controls do not
  // exist yet; this check keeps Render from running then.
  if (event->type() == QEvent::WindowStateChange) {
    device_.OnWindowMinimizedChanged(isMinimized());
    Render();
  }
}

}  // namespace tempolaris::ui
