// Every window of the device at once, as a screen reader and the eye meet
// them: what each says it is, and that no text is cut off.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "core/windows/device_windows.h"
#include "device_window_fixture.h"
#include "ui/windows/alarm_overview_window.h"
#include "ui/windows/alarm_params_window.h"
#include "ui/windows/alarm_text_window.h"
#include "ui/windows/help_window.h"
#include "ui/windows/info_window.h"
#include "ui/windows/journal_window.h"
#include "ui/windows/start_params_window.h"

namespace tempolaris::ui {
namespace {

// Puts the windows beside the started device. Device handlers open them, the forms' own handlers
// close them, and both go through the main window's Dispatch, after which the tests look at the
// widgets.
class AllWindowsTest : public StartedDeviceWindowTest {
 protected:
  // Registers the Render of each window with the main window; the tests never call Render
  // themselves. The members are already built when this body runs.
  AllWindowsTest() {
    window.AddForm([this] { start.Render(); });
    window.AddForm([this] { alarm.Render(); });
    window.AddForm([this] { texts.Render(); });
    window.AddForm([this] { overview.Render(); });
    window.AddForm([this] { help.Render(); });
    window.AddForm([this] { info.Render(); });
    window.AddForm([this] { journal.Render(); });
  }
  void TearDown() override {
    // A modal window left open would block the next test's window.
    overview.hide();
  }

  // One window with its way in and out. Opening is a member function of the one device, while
  // closing belongs to a different form each time and so needs a function object. The reference to
  // the form holds as long as the fixture lives.
  struct Opened {
    const char* what;
    QWidget& form;
    void (Device::*open)();
    std::function<void()> close;
    QAccessible::Role role;
  };
  // Each window with the device's way to open it and the window's to close it.
  std::vector<Opened> Windows() {
    return {
        {"start parameters", start, &Device::ParametereingabeClick,
         [this] { forms.start_params.Button_AbbrechenClick(); }, QAccessible::Window},
        {"alarm parameters", alarm, &Device::Alarmparameter1Click,
         [this] { forms.alarm_params.Button_AbbrechenClick(); }, QAccessible::Window},
        {"alarm texts", texts, &Device::Alarmtexteeditieren1Click,
         [this] { forms.alarm_texts.Button_AbbruchClick(); }, QAccessible::Window},
        {"alarm overview", overview, &Device::Alarmbersicht1Click,
         [this] { forms.overview.Button_AbbrechenClick(); }, QAccessible::Dialog},
        {"help", help, &Device::Bedienung1Click, [this] { forms.help.Button1Click(); },
         QAccessible::Window},
        {"information", info, &Device::Panel_ProgrammInfoClick,
         [this] { forms.info.Button_OKClick(); }, QAccessible::Window},
        {"journal", journal, &Device::Verlauf1Click, [this] { forms.journal.CloseClick(); },
         QAccessible::Dialog},
    };
  }

  // Must stay ahead of the windows: they are built with references to its forms, and members are
  // built in the order of declaration and destroyed in reverse.
  DeviceWindows forms{device};
  StartParamsWindow start{window, device, forms.start_params};
  AlarmParamsWindow alarm{window, device, forms.alarm_params};
  AlarmTextWindow texts{window, device, forms.alarm_texts};
  AlarmOverviewWindow overview{window, device, forms.overview};
  HelpWindow help{window, device, forms.help};
  InfoWindow info{window, device, forms.info};
  JournalWindow journal{window, device, forms.journal};
};

TEST_F(AllWindowsTest, EachWindowIsAnnouncedAsAWindowByItsName) {
  // ASSERT_NE leaves only this lambda, so a window without an interface is reported and the others
  // are still checked.
  const auto expect_role = [](QWidget& w, QAccessible::Role role, const QString& name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), role) << name.toStdString();
    EXPECT_EQ(iface->text(QAccessible::Name), name);
  };
  expect_role(window, QAccessible::Window, QStringLiteral("Tempolaris"));
  // No window is opened here: role and name must be right on the hidden widgets too.
  for (const Opened& w : Windows()) {
    expect_role(w.form, w.role, w.form.windowTitle());
  }
  EXPECT_EQ(AccessibleName(start), QStringLiteral("Startparameter für Tempolaris"));
  EXPECT_EQ(AccessibleName(overview), QStringLiteral("Alarmübersicht"));
  // The question inside the overview counts as a dialog of its own, with its own name.
  expect_role(overview.Question(), QAccessible::Dialog, QStringLiteral("Quittierungen löschen"));
  // Panels and plain containers inside a window keep their own roles.
  EXPECT_NE(QAccessible::queryAccessibleInterface(&window.Menu())->role(), QAccessible::Window);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&start.OkButton())->role(), QAccessible::Button);
}

// Where a control draws its text, and the text it draws there.
struct TextPlace {
  QString text;
  QRect room;
  QFont font;
  // The default serves radio buttons, check boxes and table cells, which state no alignment of
  // their own.
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  // Set only for labels. A wrapped text is judged by the height it needs at the label's width, and
  // its room is not used.
  bool wraps = false;
};

// Finds the texts of one control and the room its style leaves for them. Empty captions and kinds
// of widget not handled here give an empty list, so the caller passes over them.
std::vector<TextPlace> TextPlaces(QWidget& w) {
  QStyle* style = w.style();
  if (auto* label = qobject_cast<QLabel*>(&w)) {
    // The text of a rich label includes its markup, so its measured width would say nothing about
    // what is drawn.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
      return {};
    }
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                -label->margin());
    // Moves the left edge and leaves the right one in place. A label 100 wide with margin 2 and
    // indent 5 keeps 91. A negative indent, which tells Qt to choose one itself, counts as 0.
    room.setLeft(room.left() + std::max(label->indent(), 0));
    return {{label->text(), room, label->font(), label->alignment(), label->wordWrap()}};
  }
  if (auto* radio = qobject_cast<QRadioButton*>(&w); radio && !radio->text().isEmpty()) {
    QStyleOptionButton option;
    // initFrom copies state, rectangle and font metrics from the widget but not its caption, so
    // the text is set by hand.
    option.initFrom(radio);
    option.text = radio->text();
    // The contents rectangle leaves out the round indicator, so the caption is held only to the
    // space beside it.
    return {{radio->text(), style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio),
             radio->font()}};
  }
  if (auto* box = qobject_cast<QCheckBox*>(&w); box && !box->text().isEmpty()) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return {{box->text(), style->subElementRect(QStyle::SE_CheckBoxContents, &option, box),
             box->font()}};
  }
  // The contents rectangle lies inside the button's border, and the caption is centred in it.
  if (auto* button = qobject_cast<QPushButton*>(&w); button && !button->text().isEmpty()) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return {{button->text(), style->subElementRect(QStyle::SE_PushButtonContents, &option, button),
             button->font(), Qt::AlignCenter}};
  }
  if (auto* grid = qobject_cast<QTableWidget*>(&w)) {
    std::vector<TextPlace> headers;
    // The cell without its grid line, less the margins the item's text keeps.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // Only row 0 is measured: the headings are ordinary items in that row.
    for (int column = 0; column < grid->columnCount(); ++column) {
      const QTableWidgetItem* item = grid->item(0, column);
      if (item == nullptr) {
        continue;  // a grid without rows
      }
      // With a focus margin of 2, one pixel is added for the grid line, and a cell 60 wide leaves
      // 60 - 2 * 3 = 54.
      const QRect cell = grid->visualItemRect(item).adjusted(margin, 0, -margin, 0);
      headers.push_back({item->text(), cell, item->font()});
    }
    return headers;
  }
  if (auto* tabs = qobject_cast<QTabBar*>(&w)) {
    std::vector<TextPlace> captions;
    // Tabs at the size their hints ask hold their captions with the style's
    // padding; a bar too narrow for them squeezes them.
    const bool squeezed = tabs->sizeHint().width() > tabs->width();
    for (int i = 0; i < tabs->count(); ++i) {
      // An empty rectangle has width 0, so in a squeezed bar each caption that has any width fails
      // the check. Otherwise the part of a tab beyond the bar is not counted as room.
      const QRect room = squeezed ? QRect() : tabs->tabRect(i).intersected(tabs->rect());
      captions.push_back({tabs->tabText(i), room, tabs->font(), Qt::AlignCenter});
    }
    return captions;
  }
  return {};
}

// A line break starts a new line on screen, so the widest single line decides, not the sum of
// them.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return widest;
}

// The text's advance fits the room its control gives it, and where it is
// drawn lies inside whatever could cut it: the control, every parent up to
// the window, and a frame drawn around it.
void ExpectNoTextCut(QWidget& top, const std::string& what) {
  // Searches the whole tree below the window, nested panels included, but not the window itself.
  for (QWidget* w : top.findChildren<QWidget*>()) {
    // Asks whether the widget would show if the window did, so panels that are hidden at the
    // moment are left out.
    if (!w->isVisibleTo(&top)) {
      continue;
    }
    for (const TextPlace& place : TextPlaces(*w)) {
      const std::string where =
          what + ": \"" + place.text.toStdString() + "\" (" + w->metaObject()->className() + ")";
      if (place.wraps) {
        auto* label = static_cast<QLabel*>(w);
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << where;
        continue;
      }
      const QFontMetrics metrics(place.font);
      // The height grows with the breaks: a text with two of them needs three lines.
      const QSize needed(WidestLine(metrics, place.text),
                         metrics.height() * (place.text.count(QLatin1Char('\n')) + 1));
      EXPECT_LE(needed.width(), place.room.width()) << where;
      EXPECT_LE(needed.height(), w->height()) << where;
      // Lays the text out as its alignment does, then limits it to the control, which draws
      // nothing beyond its own edges.
      const QRect drawn = QStyle::alignedRect(Qt::LeftToRight, place.alignment, needed, place.room)
                              .intersected(w->rect());
      // Climbs parent by parent and stops at the window. A panel in between that is too small
      // would cut the text even where the control itself has room.
      for (QWidget* inner = w; inner != &top; inner = inner->parentWidget()) {
        const QRect in_parent = drawn.translated(w->mapTo(inner->parentWidget(), QPoint()));
        EXPECT_TRUE(inner->parentWidget()->rect().contains(in_parent))
            << where << " inside " << inner->parentWidget()->metaObject()->className();
      }
      const QRect in_parent = drawn.translated(w->pos());
      for (QFrame* frame : w->parentWidget()->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        // Compares the exact class, because labels and tables are QFrames too and a cast would
        // take them for drawn frames.
        if (frame->metaObject() == &QFrame::staticMetaObject &&
            frame->geometry().intersects(w->geometry())) {
          // contentsRect is in the frame's own coordinates; adding its position brings it into the
          // parent's, where the text's rectangle already is.
          const QRect inside = frame->contentsRect().translated(frame->pos());
          EXPECT_TRUE(inside.contains(in_parent)) << where << " inside its frame";
        }
      }
    }
  }
}

TEST_F(AllWindowsTest, NoTextIsCutOff) {
  for (const Opened& w : Windows()) {
    // Opens the window through the device's handler, not a click, so no menu entry has to be
    // enabled for it.
    window.Dispatch([this, open = w.open] { (device.*open)(); });
    ASSERT_TRUE(w.form.isVisible()) << w.what;
    ExpectNoTextCut(w.form, w.what);
    // The overview has two faces, so it is measured a second time after the clicks.
    if (&w.form == &overview) {
      // The other header of the count column, and the question.
      Click(overview.AutoButton());
      Click(overview.ResetButton());
      ExpectNoTextCut(w.form, "alarm overview, Auto");
    }
    // Closed before the next one opens; the overview is modal and would block the others.
    window.Dispatch(w.close);
  }
  // The menu panel and the exit question are parts of the main window, not entries of Windows(),
  // so they are opened and measured apart.
  window.Dispatch([this] { device.Panel_PopUpClick(); });
  ExpectNoTextCut(window.Menu(), "menu panel");
  window.Dispatch([this] { device.Panel_ExitClick(); });
  ExpectNoTextCut(window.ExitQuestion(), "exit question");
}

}  // namespace
}  // namespace tempolaris::ui
