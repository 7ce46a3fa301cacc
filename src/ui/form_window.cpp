#include "ui/form_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "ui/bevels.h"
#include "ui/device_fonts.h"

namespace tempolaris::ui {
namespace {

constexpr char kProductName[] = "Tempolaris";
const QColor kProductNameColor(0xFF, 0x00, 0x00);
constexpr int kProductNamePx = 13;
constexpr int kFrameDepth = 2;

}  // namespace

FormWindow::FormWindow(DeviceWindow& main, FormId /*id*/, const QString& title, QSize size,
                       QColor background, double opacity)
    : QWidget(&main, Qt::Window | Qt::FramelessWindowHint), main_(main), background_(background) {
  setWindowTitle(title);
  setAccessibleName(title);
  setFixedSize(size);
  setWindowOpacity(opacity);
  setFont(PixelFont("MS Sans Serif", 11));
  QPalette p = palette();
  p.setColor(QPalette::Window, background_);
  p.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
  setPalette(p);
  setAutoFillBackground(true);
}

void FormWindow::RenderFrame(bool visible, int left, int top) {
  if (pos() != QPoint(left, top)) {
    move(left, top);
  }
  if (isVisible() != visible) {
    setVisible(visible);
    if (visible) {
      raise();
      activateWindow();
    }
  }
}

void FormWindow::SetKeys(std::function<void()> ok, std::function<void()> escape) {
  ok_ = std::move(ok);
  escape_ = std::move(escape);
}

void FormWindow::SetBackItem(std::function<void()> back) {
  back_menu_ = new QMenu(this);
  QAction* item = back_menu_->addAction(QStringLiteral("Zurück"));
  connect(item, &QAction::triggered, this, [this, back = std::move(back)] { Dispatch(back); });
}

void FormWindow::AddProductName(const QRect& place, Qt::Orientation orientation) {
  QString text = QString::fromLatin1(kProductName);
  if (orientation == Qt::Vertical) {
    text = text.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
  }
  auto* name = new QLabel(text, this);
  QFont font = PixelFont("MS Sans Serif", kProductNamePx, true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  name->setFont(font);
  QPalette p = name->palette();
  p.setColor(QPalette::WindowText, kProductNameColor);
  name->setPalette(p);
  name->setAlignment(Qt::AlignCenter);
  name->setGeometry(place);
  name->setAccessibleName(QString::fromLatin1(kProductName));
}

void FormWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintRaisedEdge(painter, rect(), kFrameDepth);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && ok_) {
    Dispatch(ok_);
  } else if (event->key() == Qt::Key_Escape && escape_) {
    Dispatch(escape_);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (back_menu_ != nullptr) {
    back_menu_->popup(event->globalPos());
  }
}

// The window manager's close is the window's way out, so the core knows.
void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (escape_) {
    Dispatch(escape_);
  }
}

}  // namespace tempolaris::ui
