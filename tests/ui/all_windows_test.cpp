// Every window of the device at once, as a screen reader and the eye meet
// them: what each says it is.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "core/device_windows.h"
#include "device_window_fixture.h"
#include "ui/alarm_overview_window.h"
#include "ui/alarm_params_window.h"
#include "ui/alarm_text_window.h"
#include "ui/help_window.h"
#include "ui/info_window.h"
#include "ui/start_params_window.h"

namespace tempolaris::ui {
namespace {

class AllWindowsTest : public StartedDeviceWindowTest {
 protected:
  AllWindowsTest() {
    window.AddForm(FormId::StartParams, [this] { start.Render(); });
    window.AddForm(FormId::AlarmParams, [this] { alarm.Render(); });
    window.AddForm(FormId::AlarmTexts, [this] { texts.Render(); });
    window.AddForm(FormId::AlarmOverview, [this] { overview.Render(); });
    window.AddForm(FormId::Help, [this] { help.Render(); });
    window.AddForm(FormId::ProgramInfo, [this] { info.Render(); });
  }
  void TearDown() override {
    // A modal window left open would block the next test's window.
    overview.hide();
  }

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
    };
  }

  DeviceWindows forms{device};
  StartParamsWindow start{window, device, forms.start_params};
  AlarmParamsWindow alarm{window, device, forms.alarm_params};
  AlarmTextWindow texts{window, device, forms.alarm_texts};
  AlarmOverviewWindow overview{window, device, forms.overview};
  HelpWindow help{window, device, forms.help};
  InfoWindow info{window, device, forms.info};
};

TEST_F(AllWindowsTest, EachWindowIsAnnouncedAsAWindowByItsName) {
  const auto expect_role = [](QWidget& w, QAccessible::Role role, const QString& name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), role) << name.toStdString();
    EXPECT_EQ(iface->text(QAccessible::Name), name);
  };
  expect_role(window, QAccessible::Window, QStringLiteral("Tempolaris"));
  for (const Opened& w : Windows()) {
    expect_role(w.form, w.role, w.form.windowTitle());
  }
  EXPECT_EQ(AccessibleName(start), QStringLiteral("Startparameter für Tempolaris"));
  EXPECT_EQ(AccessibleName(overview), QStringLiteral("Alarmübersicht"));
  expect_role(overview.Question(), QAccessible::Dialog, QStringLiteral("Quittierungen löschen"));
  // Panels and plain containers inside a window keep their own roles.
  EXPECT_NE(QAccessible::queryAccessibleInterface(&window.Menu())->role(), QAccessible::Window);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&start.OkButton())->role(), QAccessible::Button);
}

}  // namespace
}  // namespace tempolaris::ui
