#include "ui/face/device_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "core/text/cp1252_text.h"
#include "ui/face/device_layout.h"
#include "ui/face/front_plate.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"
#include "ui/windows/screen_placement.h"
#include "ui/windows/window_roles.h"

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
// How long a key pressed from the keyboard shows pressed.
constexpr int kKeyboardPressMs = 120;

// The menu entries that open each window; the information window opens by " i".
struct FormOpeners {
  FormId form;
  MenuButton button;
  PopupItem item;
};
constexpr FormOpeners kFormOpeners[] = {
    {FormId::Help, MenuButton::Help, PopupItem::Help},
    {FormId::StartParams, MenuButton::StartParams, PopupItem::StartParams},
    {FormId::AlarmParams, MenuButton::AlarmParams, PopupItem::AlarmParams},
    {FormId::AlarmTexts, MenuButton::AlarmTexts, PopupItem::AlarmTexts},
    {FormId::AlarmOverview, MenuButton::AlarmOverview, PopupItem::AlarmOverview},
    {FormId::Journal, MenuButton::Journal, PopupItem::Journal},
};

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

bool SetTextIfChanged(QLabel& label, const QString& text) {
  if (label.text() == text) {
    return false;
  }
  label.setText(text);
  label.setAccessibleName(text);
  return true;
}

// The desktop's keys for a context menu: the menu key and Shift+F10.
bool IsPopupKey(int key, Qt::KeyboardModifiers modifiers) {
  return (key == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

}  // namespace

DeviceWindow::DeviceWindow(Device& device, QWidget* parent)
    : MainWindow(parent, Qt::Window | Qt::FramelessWindowHint), device_(device) {
  InstallFontSubstitutions();
  InstallWindowRoles();
  setWindowTitle(QStringLiteral("Tempolaris"));
  setAccessibleName(QStringLiteral("Tempolaris"));
  setFont(PixelFont("Arial", kFacePx));
  setFixedSize(kWindowSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);

  lcd_ = new LcdPanel(this);
  // The LCD holds the window's focus, so a screen reader reads it as the
  // window comes forward; the keys it does not take reach the window's
  // shortcuts.
  setFocusProxy(lcd_);
  // Created after the LCD, so it lies in front of it.
  // The bar blinks by being painted or not: showing and hiding it would
  // send screen readers an event at every blink.
  cursor_ = new QWidget(this);
  cursor_->setAttribute(Qt::WA_TransparentForMouseEvents);
  cursor_->setAccessibleName(QStringLiteral("Cursor"));
  modes_ = new ModePanel(this);
  BuildChannelLeds();
  BuildKeys();
  BuildCursorKeys();
  BuildVersionLabels();
  // Created last, so the panels lie over the mode keys and the cursor keys.
  BuildShell();
  WireModePanel();
  BuildShortcuts();
  // Where the face shows the ringing alarm, for screen readers that look there.
  ringing_alert_ = std::make_unique<RingingAlert>(*this, lcd_->geometry());

  // The window's exposure, not each repaint, counts as a paint of the device.
  create();
  windowHandle()->installEventFilter(this);
}

void DeviceWindow::Dispatch(const std::function<void()>& handler) {
  handler();
  Render();
}

std::function<void()> DeviceWindow::Call(void (Device::*handler)()) {
  return [this, handler] { Dispatch([this, handler] { (device_.*handler)(); }); };
}

void DeviceWindow::Bind(QAbstractButton* button, std::function<void()> handler) {
  connect(button, &QAbstractButton::clicked, this,
          [this, handler = std::move(handler)] { Dispatch(handler); });
}

void DeviceWindow::BuildChannelLeds() {
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    const QString name = QStringLiteral("K %1").arg(channel);
    auto* led = new Led(QStringLiteral("LED ") + name, this);
    led->move(kChannelLedPos[channel - 1]);
    led->SetOnClick(
        [this, channel] { Dispatch([this, channel] { device_.Panel_LED_KClick(channel); }); });
    channel_leds_[channel - 1] = led;

    auto* label = new QLabel(name, this);
    label->setFont(PixelFont("MS Serif", kChannelLabelPx));
    SetTextColor(*label, Qt::white);
    // The text clears the lowered frame of the LED it stands beside.
    label->setIndent(kChannelLabelIndent);
    label->adjustSize();
    label->move(kChannelLabelPos[channel - 1]);
  }
}

void DeviceWindow::BuildKeys() {
  const QFont key_font = PixelFont("Arial", kKeyPx, /*bold=*/true);
  quittierung_ = new DeviceKey(QStringLiteral("Alarm Quittieren"), key_font,
                               ToQColor(kQuittierungCaption), this);
  quittierung_->setGeometry(kQuittierungRect);
  backlight_ = new DeviceKey(QStringLiteral("BackLight"),
                             PixelFont("Arial", kBackLightPx, /*bold=*/true), kCaptionBlack, this);
  backlight_->setGeometry(kBackLightRect);
  alarm_choose_ = new DeviceKey(QStringLiteral("Auswahl"), key_font, kCaptionBlack, this);
  alarm_choose_->setGeometry(kAlarmChooseRect);
  alarm_delete_ = new DeviceKey(QStringLiteral("Löschen"), key_font, kCaptionBlack, this);
  alarm_delete_->setGeometry(kAlarmDeleteRect);
  alarm_set_ = new DeviceKey(QStringLiteral("OK"), key_font, kCaptionBlack, this);
  alarm_set_->setGeometry(kAlarmSetRect);

  Bind(quittierung_, Call(&Device::BitBtn_QuittierungClick));
  Bind(backlight_, Call(&Device::Button_BackLightClick));
  Bind(alarm_choose_, Call(&Device::Button_AlarmChooseClick));
  Bind(alarm_delete_, Call(&Device::Button_AlarmDeleteClick));
  Bind(alarm_set_, Call(&Device::Button_AlarmSetClick));
  for (const ModeRow& row : kModeRows) {
    Bind(&modes_->Key(row.mode),
         [this, mode = row.mode] { device_.SpeedButton_Uhr_ModusClick(mode); });
  }
}

void DeviceWindow::BuildCursorKeys() {
  struct CursorKeyPlace {
    ArrowDirection direction;
    const char* name;
    QRect rect;
    void (Device::*handler)();
  };
  const CursorKeyPlace places[] = {
      {ArrowDirection::Left, "Cursor links", kCursorLeftRect, &Device::BitBtn_Cursor_leftClick},
      {ArrowDirection::Right, "Cursor rechts", kCursorRightRect, &Device::BitBtn_Cursor_rightClick},
      {ArrowDirection::Up, "Cursor hoch", kCursorUpRect, &Device::BitBtn_Cursor_upClick},
      {ArrowDirection::Down, "Cursor runter", kCursorDownRect, &Device::BitBtn_Cursor_downClick},
  };
  for (const CursorKeyPlace& place : places) {
    auto* key = new CursorKey(place.direction, QString::fromUtf8(place.name), this);
    key->setGeometry(place.rect);
    Bind(key, [this, handler = place.handler] { (device_.*handler)(); });
    cursor_keys_[static_cast<int>(place.direction)] = key;
  }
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

void DeviceWindow::BuildShell() {
  strip_ = new SideStrip(this);
  Bind(&strip_->ExitButton(), [this] { device_.Panel_ExitClick(); });
  Bind(&strip_->TaskbarButton(), [this] { device_.Panel_BackgrClick(); });
  Bind(&strip_->PopUpButton(), [this] { device_.Panel_PopUpClick(); });
  Bind(&strip_->InfoButton(), [this] { device_.Panel_ProgrammInfoClick(); });
  strip_->SetOnButtonHover(Call(&Device::Panel_ExitMouseMove));
  strip_->SetOnSurfaceHover(Call(&Device::Panel13MouseMove));
  strip_->SetOnMenuRequest([this](QPoint global) { OpenPopup(global); });
  lcd_->SetOnMenuRequest([this](QPoint global) { OpenPopup(global); });

  menu_panel_ = new MenuPanel(this);
  const std::pair<MenuButton, void (Device::*)()> menu_buttons[] = {
      {MenuButton::Help, &Device::Bedienung1Click},
      {MenuButton::StartParams, &Device::ParametereingabeClick},
      {MenuButton::AlarmParams, &Device::Alarmparameter1Click},
      {MenuButton::AlarmTexts, &Device::Alarmtexteeditieren1Click},
      {MenuButton::AlarmOverview, &Device::Alarmbersicht1Click},
      {MenuButton::Journal, &Device::Verlauf1Click},
      {MenuButton::PcTime, &Device::Computerzeituebernehmen1Click},
  };
  for (const auto& [which, handler] : menu_buttons) {
    Bind(&menu_panel_->Button(which), [this, handler] { (device_.*handler)(); });
  }

  // Created after the menu panel, so the question lies on top of it.
  exit_panel_ = new ExitPanel(this);
  Bind(&exit_panel_->YesButton(), [this] { device_.Button_Application_EndClick(); });
  Bind(&exit_panel_->NoButton(), [this] { device_.Button_Application_NoEndClick(); });
  Bind(&exit_panel_->TaskbarButton(), [this] { device_.Panel_BackgrClick(); });

  popup_ = new PopupMenu(this);
  const std::pair<PopupItem, void (Device::*)()> popup_items[] = {
      {PopupItem::Help, &Device::Bedienung1Click},
      {PopupItem::StartParams, &Device::ParametereingabeClick},
      {PopupItem::AlarmParams, &Device::Alarmparameter1Click},
      {PopupItem::AlarmTexts, &Device::Alarmtexteeditieren1Click},
      {PopupItem::AlarmOverview, &Device::Alarmbersicht1Click},
      {PopupItem::Journal, &Device::Verlauf1Click},
      {PopupItem::SecondTickOn, &Device::Sekundentickein1Click},
      {PopupItem::SecondTickOff, &Device::Sekundentickaus1Click},
      {PopupItem::PcTimeSync, &Device::Computerzeituebernehmen1Click},
  };
  for (const auto& [which, handler] : popup_items) {
    QAction& item = popup_->Item(which);
    connect(&item, &QAction::triggered, this, Call(handler));
  }
}

void DeviceWindow::AddForm(std::function<void()> render) {
  form_renders_.push_back(std::move(render));
}

void DeviceWindow::WireModePanel() {
  modes_->SetOnKeyHover([this](int mode) {
    Dispatch([this, mode] { device_.SpeedButton_Uhr_ModusMouseMove(mode); });
  });
  modes_->SetOnSurfaceHover(Call(&Device::Panel2MouseMove));
}

// Each shortcut presses one control, whose description names the key for
// screen readers.
void DeviceWindow::BuildShortcuts() {
  AddShortcut(Qt::Key_Left, cursor_keys_[static_cast<int>(ArrowDirection::Left)],
              ShortcutKey::CursorLeft, QStringLiteral("Pfeil links"));
  AddShortcut(Qt::Key_Right, cursor_keys_[static_cast<int>(ArrowDirection::Right)],
              ShortcutKey::CursorRight, QStringLiteral("Pfeil rechts"));
  AddShortcut(Qt::Key_Up, cursor_keys_[static_cast<int>(ArrowDirection::Up)], ShortcutKey::CursorUp,
              QStringLiteral("Pfeil hoch"));
  AddShortcut(Qt::Key_Down, cursor_keys_[static_cast<int>(ArrowDirection::Down)],
              ShortcutKey::CursorDown, QStringLiteral("Pfeil runter"));
  AddShortcut(Qt::Key_Return, alarm_set_, ShortcutKey::AlarmSet, QStringLiteral("Eingabe"));
  AddShortcut(Qt::Key_Space, quittierung_, ShortcutKey::Quittierung, QStringLiteral("Leertaste"));
  // The digits count the mode keys from the top, as the user sees them.
  int digit = 1;
  for (const ModeRow& row : kModeRows) {
    AddShortcut(Qt::Key_0 + digit, &modes_->Key(row.mode), ModeShortcut(row.mode),
                QString::number(digit));
    ++digit;
  }
  AddShortcut(Qt::Key_F1, &menu_panel_->Button(MenuButton::Help), ShortcutKey::Help,
              QStringLiteral("F1"));
  // F10 opens a menu bar on the desktop, here the panel that stands for one.
  AddShortcut(Qt::Key_F10, &strip_->PopUpButton(), ShortcutKey::MenuPanel, QStringLiteral("F10"));
}

void DeviceWindow::AddShortcut(int qt_key, QAbstractButton* button, ShortcutKey key,
                               const QString& key_name) {
  const QString description = QStringLiteral("Taste: ") + key_name;
  button->setAccessibleDescription(description);
  button->setToolTip(description);
  shortcuts_.push_back({qt_key, button, key});
}

// The key shows pressed while the device handles it and a moment after, as if
// a finger had pressed it. Whether the press acts is the device's to say.
void DeviceWindow::PressFromKeyboard(const Shortcut& shortcut) {
  QAbstractButton* button = shortcut.button;
  const auto press = [this, key = shortcut.key] { device_.OnShortcutKey(key); };
  // A disabled key does not go down, and a button of the closed menu panel
  // is not seen going down.
  if (!button->isEnabled() || !button->isVisibleTo(this)) {
    Dispatch(press);
    return;
  }
  button->setDown(true);
  button->repaint();
  Dispatch(press);
  QTimer::singleShot(kKeyboardPressMs, button, [button] { button->setDown(false); });
}

void DeviceWindow::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (IsPopupKey(event->key(), modifiers)) {
    OpenPopupOverLcd();
    return;
  }
  if (modifiers != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    Dispatch([this] { device_.OnEscapeKey(); });
    return;
  }
  // The keypad's Enter is the same key as Return to the user.
  const int key = event->key() == Qt::Key_Enter ? Qt::Key_Return : event->key();
  for (const Shortcut& shortcut : shortcuts_) {
    if (shortcut.qt_key == key) {
      PressFromKeyboard(shortcut);
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void DeviceWindow::Render() {
  const DeviceFace& face = device_.Face();
  RenderLcd(face);
  RenderLeds(face);
  RenderKeys(face);
  RenderLabels(face);
  RenderShell(face);
  RenderOpeners(face);
  RenderPosition(face);
  ringing_alert_->Render(face.ringing);
  for (const std::function<void()>& render : form_renders_) {
    render();
  }
}

void DeviceWindow::RenderLcd(const DeviceFace& face) {
  const QColor text = ToQColor(face.lcd.text_color);
  lcd_->SetBackground(ToQColor(face.lcd.background_color));
  for (int row = 0; row < 2; ++row) {
    lcd_->Row(row).SetText(row == 0 ? face.lcd.row0 : face.lcd.row1);
    lcd_->Row(row).SetColor(text);
  }
  lcd_->SetReading(QString::fromStdString(LcdReading(face)));
  if (const std::string said = lcd_speech_.Follow(face); !said.empty()) {
    lcd_->Announce(QString::fromStdString(said));
  }
  const tempolaris::CursorBar& bar = face.cursor;
  const QRect bar_rect(bar.left, bar.top, bar.width, bar.height);
  if (cursor_->geometry() != bar_rect) {
    cursor_->setGeometry(bar_rect);
  }
  SetFill(*cursor_, text);
  if (cursor_->autoFillBackground() != bar.visible) {
    cursor_->setAutoFillBackground(bar.visible);
    cursor_->update();
  }
}

void DeviceWindow::RenderLeds(const DeviceFace& face) {
  for (int mode = 1; mode <= kModeCount; ++mode) {
    modes_->ModeLed(mode).SetState(ToQColor(face.mode_leds[mode]), face.ModeLedState(mode));
  }
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    ChannelLed(channel).SetState(ToQColor(face.channel_leds[channel]),
                                 face.ChannelLedState(channel));
  }
}

void DeviceWindow::RenderKeys(const DeviceFace& face) {
  for (int mode = 1; mode <= kModeCount; ++mode) {
    ModeKey& key = modes_->Key(mode);
    key.SetLatched(mode == face.pressed_mode_key);
    const QString caption = QString::fromStdString(face.mode_key_captions[mode]);
    if (key.text() != caption) {
      key.setText(caption);
    }
  }
  alarm_choose_->setEnabled(face.alarm_choose_enabled);
  alarm_delete_->setEnabled(face.alarm_delete_enabled);
  alarm_set_->setEnabled(face.alarm_set_enabled);
}

void DeviceWindow::RenderLabels(const DeviceFace& face) {
  if (SetTextIfChanged(*version_i_, QString::fromStdString(face.version_i))) {
    version_i_->adjustSize();
  }
  SetTextIfChanged(*version_ii_, QString::fromStdString(face.version_ii));
  SetTextColor(*version_ii_, ToQColor(face.version_ii_color));
}

void DeviceWindow::RenderShell(const DeviceFace& face) {
  strip_->ExitButton().SetLook(ToQColor(face.exit_button.fill), ToQColor(face.exit_button.text));
  popup_->Item(PopupItem::PcTimeSync).setChecked(face.pc_time_sync_checked);

  for (auto [panel, visible] : {std::pair<QWidget*, bool>{menu_panel_, face.menu_panel_visible},
                                std::pair<QWidget*, bool>{exit_panel_, face.exit_panel_visible}}) {
    if (panel->isVisibleTo(this) == visible) {
      continue;
    }
    const bool held_focus = panel->isAncestorOf(focusWidget());
    panel->setVisible(visible);
    // The menu takes the keyboard as it opens, so a screen reader reads
    // where the user now is.
    if (visible && panel == menu_panel_) {
      menu_panel_->FocusFirstButton();
    }
    // The keyboard goes back to the device's shortcuts, not to whatever Qt
    // finds next.
    if (held_focus) {
      setFocus(Qt::OtherFocusReason);
    }
  }

  if (face.focus != applied_focus_) {
    applied_focus_ = face.focus;
    if (face.focus == FocusTarget::ExitNo) {
      exit_panel_->NoButton().setFocus(Qt::OtherFocusReason);
    }
  }
}

void DeviceWindow::RenderOpeners(const DeviceFace& face) {
  for (const FormOpeners& opener : kFormOpeners) {
    const bool enabled = face.OpenerEnabled(opener.form);
    menu_panel_->Button(opener.button).setEnabled(enabled);
    popup_->Item(opener.item).setEnabled(enabled);
  }
  strip_->SetInfoEnabled(face.OpenerEnabled(FormId::ProgramInfo));
}

// The face's position is applied only when the device changes it, so the
// window never fights a move that is under way.
void DeviceWindow::RenderPosition(const DeviceFace& face) {
  const QPoint wanted(face.window_left, face.window_top);
  if (applied_face_position_ == wanted) {
    return;
  }
  applied_face_position_ = wanted;
  const QPoint target = PlaceOnCurrentScreens(QRect(wanted, size()));
  if (target != pos()) {
    move(target);
  }
}

void DeviceWindow::OnTimer(TimerId id, std::int64_t due_ms) {
  Dispatch([this, id, due_ms] { device_.OnTimer(id, due_ms); });
}

void DeviceWindow::OnInstanceMessage(std::uint32_t first, std::uint32_t second) {
  Dispatch([this, first, second] { device_.SingleInstanceMessage(first, second); });
}

void DeviceWindow::OnRingingNoticeAction(RingingNoticeAction action) {
  Dispatch([this, action] { device_.OnRingingNoticeAction(action); });
}

void DeviceWindow::OnTerminationRequested() {
  Dispatch([this] { device_.OnTerminationRequested(); });
}

void DeviceWindow::RepaintLcdNow() {
  Render();
  lcd_->repaint();
  cursor_->repaint();
}

void DeviceWindow::PaintOfTheDevice() {
  Dispatch([this] { device_.FormPaint(); });
}

// Showing the window is a paint of the device, exposed or not: the device's
// first paint must not wait for a compositor that never exposes it.
void DeviceWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  show_counted_ = true;
  PaintOfTheDevice();
}

void DeviceWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  show_counted_ = false;
}

bool DeviceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) {
    const bool now_exposed = windowHandle()->isExposed();
    const bool became_exposed = now_exposed && !exposed_;
    exposed_ = now_exposed;
    if (became_exposed) {
      if (show_counted_) {
        show_counted_ = false;
      } else {
        PaintOfTheDevice();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DeviceWindow::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (plate_.isNull() || plate_.devicePixelRatio() != ratio) {
    plate_ = PaintFrontPlate(size(), ratio);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, plate_);
}

// The plate is every point no control covers; labels are printed on it.
// Presses that a child passed on arrive here too, and do not count.
bool DeviceWindow::IsBarePlate(const QPoint& pos) const {
  const QWidget* hit = childAt(pos);
  return hit == nullptr || (qobject_cast<const QLabel*>(hit) && hit->parentWidget() == this);
}

void DeviceWindow::OpenPopup(const QPoint& global_pos) {
  popup_->popup(global_pos);
}

// Dragging the bare plate moves the window, as a caption bar would. The
// window manager is asked first; where none answers, the window follows the
// mouse by itself. Either way the same place results.
void DeviceWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (!IsBarePlate(at)) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  if (event->button() == Qt::RightButton) {
    if (childAt(at) == nullptr) {
      OpenPopup(event->globalPosition().toPoint());
    }
    return;
  }
  if (event->button() != Qt::LeftButton) {
    return;
  }
  drag_offset_ = event->globalPosition().toPoint() - pos();
  if (windowHandle()) {
    windowHandle()->startSystemMove();
  }
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_offset_ && (event->buttons() & Qt::LeftButton)) {
    const QPoint target = event->globalPosition().toPoint() - *drag_offset_;
    if (target != pos()) {
      move(target);
    }
  }
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    drag_offset_.reset();
  }
}

// Opened by a key, the menu stands on its first entry, which a screen
// reader then reads.
void DeviceWindow::OpenPopupOverLcd() {
  OpenPopup(lcd_->mapToGlobal(lcd_->rect().center()));
  for (QAction* item : popup_->actions()) {
    if (item->isEnabled()) {
      popup_->setActiveAction(item);
      break;
    }
  }
}

// A context menu the desktop asks for by keyboard opens over the LCD.
void DeviceWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    OpenPopupOverLcd();
  }
}

void DeviceWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  Dispatch([this] { device_.OnWindowMoved(x(), y()); });
}

// Closed by the desktop: the device asks its exit question instead, unless
// it has already saved and asked to end.
void DeviceWindow::closeEvent(QCloseEvent* event) {
  Dispatch([this] { device_.OnCloseRequested(); });
  event->setAccepted(device_.ExitRequested());
}

void DeviceWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    Dispatch([this] { device_.OnWindowMinimizedChanged(isMinimized()); });
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // After the activation has been announced: a window that comes forward
    // to ring is announced itself, and readers drop what they were saying.
    QTimer::singleShot(0, this, [this] { ringing_alert_->TellAgain(); });
  }
}

}  // namespace tempolaris::ui
