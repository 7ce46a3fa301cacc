// The help book and the information window as the user meets them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTest>

#include "core/windows/device_windows.h"
#include "device_window_fixture.h"
#include "ui/painting/qt_color.h"
#include "ui/windows/help_window.h"
#include "ui/windows/info_window.h"

namespace tempolaris::ui {
namespace {

// Runs the help and information windows beside the device window. Both are hooked into it with
// AddForm, so that window.Render() also brings them up to date; a test that calls a device handler
// directly must therefore call Render before it looks at a widget. What the user does goes from
// the widgets to the core forms in DeviceWindows, and the tests check both ends, the widget and
// the form's face. The last test needs no window and paints the information pictures into images.
class HelpInfoTest : public DeviceWindowTest {
 protected:
  void SetUp() override {
    // Added before Start, so the first Render already reaches both windows.
    window.AddForm([this] { help.Render(); });
    window.AddForm([this] { info.Render(); });
    Start();
    // A known place away from the corner, from which the windows' offsets can be measured.
    window.move(120, 80);
    QCoreApplication::processEvents();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Hidden while device, forms and main window are all still alive.
  void TearDown() override {
    help.hide();
    info.hide();
  }

  // Declared before the two windows, which take references to its parts, and so destroyed after
  // them.
  DeviceWindows forms{device};
  HelpWindow help{window, device, forms.help};
  InfoWindow info{window, device, forms.info};
};

TEST_F(HelpInfoTest, F1OpensTheHelpAtItsPlaceWithOkFocusedAndThePurposePage) {
  EXPECT_EQ(AccessibleText(window.Menu().Button(MenuButton::Help), QAccessible::Description),
            QStringLiteral("Taste: F1"));
  // Sent to the native window and not to a widget, so Qt itself finds who receives the key.
  QTest::keyClick(window.windowHandle(), Qt::Key_F1);
  ASSERT_TRUE(help.isVisible());
  // With the main window at (120, 80) the help stands at (138, 96).
  EXPECT_EQ(help.pos(), window.pos() + QPoint(18, 16));
  EXPECT_EQ(help.Pages().tabText(help.Pages().currentIndex()), QStringLiteral("Sinn dieser Uhr"));
  EXPECT_EQ(help.focusWidget(), &help.OkButton());
  EXPECT_TRUE(help.Memo(HelpPageId::Anzeige).isReadOnly());
  EXPECT_EQ(help.Memo(HelpPageId::Anzeige).toPlainText().split(QLatin1Char('\n')).first(),
            QStringLiteral("Die Anzeige simuliert ein handelsübliches LCD mit 2 Zeilen zu je 24 "
                           "Zeichen"));
}

TEST_F(HelpInfoTest, APageChosenByKeyboardStaysForTheNextShowing) {
  device.Bedienung1Click();
  window.Render();
  ASSERT_TRUE(help.isVisible());
  // From the last page back to the second.
  for (int i = 0; i < 5; ++i) {
    // Seven tabs with the last one open: five steps left lead from index 6 to index 1.
    QTest::keyClick(help.Pages().tabBar(), Qt::Key_Left);
  }
  EXPECT_EQ(forms.help.Face().active_page, HelpPageId::Tasten);

  QTest::mouseClick(&help.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(help.isVisible());
  // Closing must reach the device too, not only hide the widget.
  EXPECT_FALSE(device.FormVisible(FormId::Help));
  device.Bedienung1Click();
  window.Render();
  EXPECT_EQ(help.Pages().currentWidget(), &help.Memo(HelpPageId::Tasten));

  // Tab order: the tabs, the text of the page shown, OK.
  help.Pages().tabBar()->setFocus();
  // The focus chain also lists hidden widgets, so the first page's text follows the tabs though
  // another page is shown.
  EXPECT_EQ(help.Pages().tabBar()->nextInFocusChain(), &help.Memo(HelpPageId::Allgemeines));
  QWidget* after_tabs = help.Pages().tabBar()->nextInFocusChain();
  // Skips what is hidden, as the Tab key would. Stopping at OK ends the walk if no page's text is
  // visible.
  while (after_tabs != &help.OkButton() && !after_tabs->isVisible()) {
    after_tabs = after_tabs->nextInFocusChain();
  }
  EXPECT_EQ(after_tabs, &help.Memo(HelpPageId::Tasten));
}

// Each tab opens the page of its caption: the core hears that page, and the
// text shown is that page's.
TEST_F(HelpInfoTest, EachTabOpensThePageOfItsCaption) {
  const struct {
    const char* caption;
    HelpPageId page;
    const char* opening;
  } tabs[] = {
      {"Allgemeines", HelpPageId::Allgemeines, "Modus 1 ist der Uhrenbetrieb"},
      {"Die Tasten", HelpPageId::Tasten, "Rechts liegen die vier Modustasten"},
      {"Die Anzeige", HelpPageId::Anzeige, "Die Anzeige simuliert"},
      {"Die Modi", HelpPageId::Modi, "Die Uhr hat vier Modi"},
      {"Die Parameter", HelpPageId::Parameter, "       StartOpt1"},
      {"Verlauf", HelpPageId::Verlauf, "Jeder Alarm wird im Verlauf festgehalten"},
      {"Sinn dieser Uhr", HelpPageId::SinnDieserUhr, "Diese Uhr wurde entwickelt"},
  };
  device.Bedienung1Click();
  window.Render();
  QTabBar& bar = *help.Pages().tabBar();
  // A tab missing from the table would otherwise go untested.
  ASSERT_EQ(bar.count(), static_cast<int>(std::size(tabs)));
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.caption);
    int index = 0;
    // Looks for the caption and not the position, so the tabs may be reordered. If none matches,
    // index ends at count() and the assertion below stops the test.
    while (index < bar.count() && bar.tabText(index) != QString::fromUtf8(tab.caption)) {
      ++index;
    }
    ASSERT_LT(index, bar.count());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
    EXPECT_EQ(forms.help.Face().active_page, tab.page);
    const auto* memo = qobject_cast<QPlainTextEdit*>(help.Pages().currentWidget());
    ASSERT_NE(memo, nullptr);
    // The text is compared untrimmed; the blanks before "StartOpt1" are part of the page.
    EXPECT_TRUE(memo->toPlainText().startsWith(QString::fromUtf8(tab.opening)))
        << memo->toPlainText().left(40).toStdString();
  }
}

TEST_F(HelpInfoTest, MemosTakeTheLcdColoursAndEscapeCloses) {
  // The green LCD, as the start window chooses it.
  device.ParametereingabeClick();
  // The choice takes effect with OK, so both handlers are called, in this order.
  forms.start_params.RadioButton_DBkg_gruenClick();
  forms.start_params.Button_OKClick();
  device.Bedienung1Click();
  window.Render();
  // As drawn: the background of the page, and some text in black.
  QPlainTextEdit& memo = help.Memo(HelpPageId::SinnDieserUhr);
  // Grabs the viewport as painted, so a colour that is set but not used in drawing is noticed.
  const QImage drawn = memo.viewport()->grab().toImage();
  const QRgb background = ToQColor(kLcdBkgColors[1]).rgb();
  // Three pixels in from the lower right corner, where no text is expected.
  EXPECT_EQ(drawn.pixel(drawn.width() - 3, drawn.height() - 3), background);
  bool black_seen = false;
  for (int y = 0; y < drawn.height() && !black_seen; ++y) {
    for (int x = 0; x < drawn.width() && !black_seen; ++x) {
      // Only pure black counts; the blended edges of smoothed letters do not. Both loops end at
      // the first hit.
      black_seen = drawn.pixel(x, y) == qRgb(0, 0, 0);
    }
  }
  EXPECT_TRUE(black_seen);
  QTest::keyClick(&help, Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());
}

TEST_F(HelpInfoTest, InfoButtonShowsVersionAndOkClosesIt) {
  Click(window.Strip().InfoButton());
  ASSERT_TRUE(info.isVisible());
  EXPECT_EQ(info.pos(), window.pos() + QPoint(18, 16));
  EXPECT_EQ(info.VersionLabel().text(), QString::fromUtf8(Face().version_i));
  QTest::mouseClick(&info.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(info.isVisible());
}

TEST_F(HelpInfoTest, BothFollowTheMainWindow) {
  device.Bedienung1Click();
  Click(window.Strip().InfoButton());
  device.Bedienung1Click();
  window.Render();
  window.move(300, 200);
  QCoreApplication::processEvents();
  // The new place plus the usual offset: 300 + 18 and 200 + 16.
  EXPECT_TRUE(QTest::qWaitFor([&] { return help.pos() == QPoint(318, 216); }));
  EXPECT_EQ(info.pos(), QPoint(318, 216));
}

// Drawn, not scaled up: at twice the pixels the pictures carry detail that a
// doubled 100 % picture does not have.
TEST(InfoPictures, AreDrawnAtTheScreensOwnResolution) {
  const QRect place(0, 0, 145, 198);
  // The pixel ratio lets the painter go on using the 145 by 198 coordinates while the image has
  // 290 by 396 pixels at ratio 2.
  auto draw = [&](double ratio) {
    QImage image(place.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, which would count as differences.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintInfoBackdrop(painter, place);
    PaintInfoDevice(painter, place);
    return image;
  };
  const QImage sharp = draw(2.0);
  // Fast scaling repeats each pixel as a 2 by 2 block, so pictures that were merely scaled up
  // would come out nearly equal to this.
  const QImage doubled =
      draw(1.0).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  int differing = 0;
  for (int y = 0; y < sharp.height(); ++y) {
    for (int x = 0; x < sharp.width(); ++x) {
      differing += sharp.pixel(x, y) != doubled.pixel(x, y) ? 1 : 0;
    }
  }
  // Of 114840 pixels more than 2296, about 2 %, must differ, so a few stray pixels are not enough.
  EXPECT_GT(differing, sharp.width() * sharp.height() / 50);
}

}  // namespace
}  // namespace tempolaris::ui
