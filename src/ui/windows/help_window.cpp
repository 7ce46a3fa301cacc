/*
 * Shows the help texts as tabs and keeps the chosen tab in step with the form. The constructor
 * builds the pages first, since the tab order and the product name's neighbours are laid around
 * them. A tab chosen by the user is dispatched to the form; Render then applies the form's active
 * page and colours, and the face wins where the two differ. One index serves for the tab, the memo
 * and the HelpPageId, so their orders must agree.
 */
#include "ui/windows/help_window.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTabBar>

#include "ui/face/device_layout.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {
namespace {

constexpr QRect kPagesRect{5, 8, 587, 191};
// A strip 17 pixels wide for the name written downwards; it ends at y 167, above the OK button,
// which starts at 173.
constexpr QRect kProductNameRect{604, 15, 17, 152};
constexpr QRect kOkRect{597, 173, 31, 22};
constexpr int kTabPx = 11;
constexpr int kOkPx = 16;

// Tabs drawn as flat buttons, the chosen one pressed in.
constexpr char kFlatTabs[] =
    "QTabBar::tab { background: #d4d0c8; color: black; border: 1px solid #808080;"
    " padding: 2px 3px; margin-right: 2px; }"
    "QTabBar::tab:selected { background: #ffffff; border-color: #404040; }"
    "QTabBar::tab:focus { text-decoration: underline; }";

}  // namespace

HelpWindow::HelpWindow(MainWindow& main, const FormHost& host, HelpForm& form)
    : FormWindow(main, host, FormId::Help, QStringLiteral("Hilfe"),
                 QSize(HelpForm::kWidth, HelpForm::kHeight), ToQColor(kShellPanelColor)),
      form_(form) {
  BuildPages();
  AddProductName(kProductNameRect, Qt::Vertical);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setGeometry(kOkRect);
  ok_->setFont(PixelFont("MS Sans Serif", kOkPx, /*bold=*/true));
  ok_->setAutoDefault(true);
  ok_->setAccessibleName(QStringLiteral("OK"));
  connect(ok_, &QPushButton::clicked, this, [this] { Dispatch([this] { form_.Button1Click(); }); });

  // Return and Escape reach different handlers of the form; Escape shares its handler with the
  // "Zurück" item.
  SetKeys([this] { form_.Button1Click(); }, [this] { form_.Zurueck1Click(); });
  SetBackItem([this] { form_.Zurueck1Click(); });
  // The tabs, the text of the page shown, then OK.
  QWidget* previous = pages_->tabBar();
  // All memos are chained although one page shows at a time: Tab skips hidden widgets, so the
  // order holds whichever page is open.
  for (QPlainTextEdit* memo : memos_) {
    setTabOrder(previous, memo);
    previous = memo;
  }
  setTabOrder(previous, ok_);
  FocusAtEachShowing(ok_);
}

void HelpWindow::BuildPages() {
  pages_ = new QTabWidget(this);
  pages_->setGeometry(kPagesRect);
  pages_->setAccessibleName(QStringLiteral("Hilfeseiten"));
  // Styled on the tab bar alone: a style sheet above the memos would
  // override their palettes, which carry the LCD colours.
  pages_->setDocumentMode(true);
  pages_->tabBar()->setStyleSheet(QString::fromLatin1(kFlatTabs));
  pages_->tabBar()->setFont(PixelFont("MS Sans Serif", kTabPx, /*bold=*/true));
  pages_->tabBar()->setExpanding(false);
  pages_->tabBar()->setUsesScrollButtons(false);
  // A click on a tab gives it the focus too, not just the Tab key.
  pages_->tabBar()->setFocusPolicy(Qt::StrongFocus);

  for (int i = 0; i < kHelpPageCount; ++i) {
    const HelpPage& page = HelpPages()[i];
    // Made without a parent; addTab below hands it to the tab widget, which then owns it.
    auto* memo = new QPlainTextEdit;
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setTabChangesFocus(true);
    // A text edit shows its text cursor over the viewport, so the arrow is set there and not on
    // the memo.
    memo->viewport()->setCursor(Qt::ArrowCursor);
    memo->setFont(PixelFont("MS Sans Serif", kTabPx));
    memo->setAccessibleName(QString::fromUtf8(page.caption));
    QStringList lines;
    for (const std::string& line : page.lines) {
      lines << QString::fromUtf8(line);
    }
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memos_[i] = memo;
    pages_->addTab(memo, QString::fromUtf8(page.caption));
  }

  // The page about the clock's purpose offers "Zurück" on its text too.
  QPlainTextEdit* purpose = memos_[static_cast<int>(HelpPageId::SinnDieserUhr)];
  // Replaces the memo's built-in edit menu with a signal, which is turned into the window's own
  // menu below.
  purpose->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(purpose, &QWidget::customContextMenuRequested, this, [this, purpose](const QPoint& at) {
    // A scroll area reports this position in viewport coordinates, so it is the viewport that maps
    // it.
    const QPoint global = purpose->viewport()->mapToGlobal(at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, mapFromGlobal(global), global);
    // sendEvent delivers before it returns, so the event may live on the stack; it ends in
    // FormWindow's contextMenuEvent.
    QCoreApplication::sendEvent(this, &event);
  });

  // Connected after the pages are added, as adding the first tab already emits currentChanged.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    // Render's own setCurrentIndex also lands here, but with the index equal to the active page,
    // so it is not sent back. An index of -1 means no tab.
    if (index >= 0 && static_cast<HelpPageId>(index) != form_.Face().active_page) {
      Dispatch([this, index] { form_.PageControl1Change(static_cast<HelpPageId>(index)); });
    }
  });
}

void HelpWindow::Render() {
  const HelpFace& face = form_.Face();
  const int page = static_cast<int>(face.active_page);
  if (pages_->currentIndex() != page) {
    pages_->setCurrentIndex(page);
  }
  const QColor background = ToQColor(face.memo_background_color);
  const QColor text = ToQColor(face.memo_text_color);
  for (QPlainTextEdit* memo : memos_) {
    QPalette p = memo->palette();
    // Only a changed colour sets the palette, which spares the memos a repaint at each render.
    if (p.color(QPalette::Base) != background || p.color(QPalette::Text) != text) {
      p.setColor(QPalette::Base, background);
      p.setColor(QPalette::Text, text);
      memo->setPalette(p);
    }
  }
  // Last, so that page and colours are in place before the window appears.
  RenderFrame(form_.Frame());
}

}  // namespace tempolaris::ui
