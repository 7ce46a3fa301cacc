/*
 * Gives the device's secondary windows their common frame, keys and way out. A derived window
 * registers its handlers once with SetKeys and SetBackItem, and passes its frame to RenderFrame
 * whenever it renders. Keys, the context menu and the window manager's close end in Dispatch,
 * which hands the handler to the main window. Nothing here hides the window in answer to an event:
 * that happens in RenderFrame, once the host reports the form as not visible.
 */
#include "ui/windows/form_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/painting/bevels.h"
#include "ui/painting/device_fonts.h"

namespace tempolaris::ui {
namespace {

constexpr char kProductName[] = "Tempolaris";
const QColor kProductNameColor(0xFF, 0x00, 0x00);
constexpr int kProductNamePx = 13;
constexpr int kSmallestProductNamePx = 7;
constexpr int kFrameDepth = 2;

}  // namespace

FormWindow::FormWindow(MainWindow& main, const FormHost& host, FormId id, const QString& title,
                       QSize size, QColor background, double opacity)
    : QWidget(&main, Qt::Window | Qt::FramelessWindowHint),
      main_(main),
      host_(host),
      id_(id),
      background_(background) {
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

void FormWindow::RenderFrame(const FrameFace& frame) {
  const bool visible = Shown();
  // Moved before it is shown, so that it does not appear at its old place first.
  if (pos() != QPoint(frame.left, frame.top)) {
    move(frame.left, frame.top);
  }
  // Raising and activating happen only on the change to visible; done at each render, they would
  // keep pulling the window to the front.
  if (isVisible() != visible) {
    setVisible(visible);
    if (visible) {
      raise();
      activateWindow();
    }
  }
  // Compared by count, not by visibility: going from 1 to 2 sets the focus once, and later renders
  // with 2 leave it where the user put it. While hidden, the new count stays pending.
  if (visible && frame.showings != applied_showings_) {
    applied_showings_ = frame.showings;
    if (focus_at_showing_ != nullptr) {
      focus_at_showing_->setFocus(Qt::OtherFocusReason);
    }
  }
}

void FormWindow::Dispatch(const std::function<void()>& handler) {
  main_.Dispatch(handler);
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
  const QString name = QString::fromLatin1(kProductName);
  const auto down = [](const QString& text) {
    // Splitting at the empty string yields the single letters plus an empty part at both ends,
    // which is skipped.
    return text.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
  };
  // A narrow place across takes the name in two lines rather than cut it.
  const QString half_split =
      name.left(name.size() / 2) + QLatin1Char('\n') + name.mid(name.size() / 2);
  const QStringList candidates =
      orientation == Qt::Vertical ? QStringList{down(name)} : QStringList{name, half_split};
  auto* label = new QLabel(this);
  QFont font;
  QString text;
  // The substituted faces are wider than the layout's own: shrink until it
  // fits, in one line where a size fits so, else in two.
  for (int px = kProductNamePx; px >= kSmallestProductNamePx && text.isEmpty(); --px) {
    font = PixelFont("MS Sans Serif", px, true);
    // The last size gives up the letter spacing to gain width.
    font.setLetterSpacing(QFont::AbsoluteSpacing, px > kSmallestProductNamePx ? 2 : 0);
    for (const QString& candidate : candidates) {
      const QRect needed = QFontMetrics(font).boundingRect(place, Qt::AlignCenter, candidate);
      if (text.isEmpty() && needed.width() <= place.width() && needed.height() <= place.height()) {
        text = candidate;
      }
    }
  }
  // Nothing fitted: the last candidate is taken, in the 7 px font the loop ended with.
  if (text.isEmpty()) {
    text = candidates.back();
  }
  label->setText(text);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, kProductNameColor);
  label->setPalette(p);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(place);
  // The shown text may hold line breaks, so a reader gets the unbroken name.
  label->setAccessibleName(name);
}

void FormWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintRaisedEdge(painter, rect(), kFrameDepth);
}

// A focused button takes Return for itself, as in any dialog of the desktop;
// it reaches the window only because a button outside a dialog passes it on.
void FormWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  if (enter && focused != nullptr && focused->isEnabled() && isAncestorOf(focused)) {
    // The button's own clicked connection does the dispatching, so none is done here.
    focused->click();
  } else if (enter && ok_) {
    Dispatch(ok_);
  } else if (event->key() == Qt::Key_Escape && escape_) {
    Dispatch(escape_);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (back_menu_ != nullptr) {
    // popup returns at once; the choice arrives later through the item's triggered signal.
    back_menu_->popup(event->globalPos());
  }
}

// The window manager's close is the window's way out, so the core knows.
void FormWindow::closeEvent(QCloseEvent* event) {
  // Refusing the close keeps the widget as it is until the core's answer is rendered.
  event->ignore();
  if (escape_) {
    Dispatch(escape_);
  }
}

}  // namespace tempolaris::ui
