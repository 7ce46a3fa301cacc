#include "ui/face/side_strip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "core/device/device_records.h"
#include "ui/face/device_layout.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {

namespace {
constexpr Color kStripColor = 0x000059;
const QColor kBorder(0, 0, 0);
const QColor kDisabledCaption(0x80, 0x80, 0x80);
}  // namespace

StripButton::StripButton(const QString& caption, const QFont& font, const QString& hint,
                         QWidget* parent)
    : QAbstractButton(parent),
      fill_(ToQColor(kStripButtonInitialColor)),
      text_(ToQColor(kStripCaptionBlack)) {
  setText(caption);
  setFont(font);
  setToolTip(hint);
  // The caption is a single letter; the hint says what the button does.
  setAccessibleName(hint);
  // The keyboard reaches the device through its shortcuts, never by focus.
  setFocusPolicy(Qt::NoFocus);
}

void StripButton::SetLook(const QColor& fill, const QColor& text) {
  if (fill != fill_ || text != text_) {
    fill_ = fill;
    text_ = text;
    update();
  }
}

void StripButton::SetOnHover(std::function<void()> on_hover) {
  on_hover_ = std::move(on_hover);
  setMouseTracking(true);
}

void StripButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
  painter.setPen(kBorder);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setFont(font());
  painter.setPen(isEnabled() ? text_ : kDisabledCaption);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void StripButton::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  if (event->buttons() == Qt::NoButton && on_hover_) {
    event->accept();
    on_hover_();
  }
}

SideStrip::SideStrip(QWidget* parent) : QWidget(parent) {
  setGeometry(kSideStripRect);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QStringLiteral("Seitenleiste"));
  setMouseTracking(true);
  exit_ = new StripButton(QStringLiteral("x"), PixelFont("Arial", 15),
                          QStringLiteral("Alarmuhr aus"), this);
  exit_->setGeometry(kStripExitRect);
  taskbar_ = new StripButton(QStringLiteral("-"), PixelFont("Arial", 19, /*bold=*/true),
                             QStringLiteral("Uhr bei Seite stellen"), this);
  taskbar_->setGeometry(kStripTaskbarRect);
  popup_ = new StripButton(QStringLiteral("M"), PixelFont("Arial", 11),
                           QStringLiteral("Popup-Menü"), this);
  // The hint's name dates from a popup; the button opens the menu panel.
  popup_->setAccessibleName(QStringLiteral("Menü"));
  popup_->setGeometry(kStripPopUpRect);
  info_ = new StripButton(QStringLiteral(" i"), PixelFont("Arial", 11),
                          QStringLiteral("Programminformation"), this);
  info_->setGeometry(kStripInfoRect);
}

// Qt hands a disabled widget's mouse events to nobody, so while " i" is
// disabled the strip takes them in its place.
void SideStrip::SetInfoEnabled(bool enabled) {
  info_->setEnabled(enabled);
  info_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool SideStrip::OverDisabledInfo(const QPoint& pos) const {
  return !info_->isEnabled() && info_->geometry().contains(pos);
}

bool SideStrip::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (OverDisabledInfo(help->pos())) {
      QToolTip::showText(help->globalPos(), info_->toolTip(), this);
      return true;
    }
  }
  return QWidget::event(event);
}

void SideStrip::SetOnButtonHover(std::function<void()> on_hover) {
  on_button_hover_ = on_hover;
  exit_->SetOnHover(on_hover);
  taskbar_->SetOnHover(on_hover);
  info_->SetOnHover(std::move(on_hover));
}

void SideStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(kStripColor));
}

// The strip takes every press for itself, so a drag on it never moves the
// window. Right clicks that "M" and a disabled " i" pass on arrive here.
void SideStrip::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QPoint at = event->position().toPoint();
  const bool on_menu_button = childAt(at) == popup_ || childAt(at) == info_ || OverDisabledInfo(at);
  if (event->button() == Qt::RightButton && on_menu_button && on_menu_request_) {
    on_menu_request_(event->globalPosition().toPoint());
  }
}

void SideStrip::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) {
    return;
  }
  const QPoint at = event->position().toPoint();
  if (OverDisabledInfo(at)) {
    if (on_button_hover_) {
      on_button_hover_();
    }
  } else if (childAt(at) == nullptr && on_surface_hover_) {
    on_surface_hover_();
  }
}

}  // namespace tempolaris::ui
