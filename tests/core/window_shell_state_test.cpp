// The shell on its own: the taskbar's states, the exit question, the first
// paint and the end, without a device.
#include <gtest/gtest.h>

#include "core/shell/window_shell.h"

namespace tempolaris::testing {
namespace {

// Each row brings a shell into the state `from`, then does one thing to it.
TEST(WindowShellState, TaskbarStatesMoveOnlyAsTheyMay) {
  enum class Event { SentAway, AlarmFetches, UserRestores, Created };
  struct Case {
    TaskbarState from;
    Event event;
    TaskbarState to;
    bool fetched;  // what FetchForAlarm answered
  };
  using T = TaskbarState;
  const Case cases[] = {
      {T::Normal, Event::SentAway, T::AtTaskbar, false},
      {T::AtTaskbar, Event::SentAway, T::AtTaskbar, false},
      {T::FetchedByAlarm, Event::SentAway, T::AtTaskbar, false},
      // An alarm brings up only a device the user sent away.
      {T::Normal, Event::AlarmFetches, T::Normal, false},
      {T::AtTaskbar, Event::AlarmFetches, T::FetchedByAlarm, true},
      {T::FetchedByAlarm, Event::AlarmFetches, T::FetchedByAlarm, false},
      {T::Normal, Event::UserRestores, T::Normal, false},
      {T::AtTaskbar, Event::UserRestores, T::Normal, false},
      // Restored by the user or not, the alarm still sends it back at its end.
      {T::FetchedByAlarm, Event::UserRestores, T::FetchedByAlarm, false},
      {T::FetchedByAlarm, Event::Created, T::Normal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from) * 10 + static_cast<int>(c.event));
    WindowShell shell;
    if (c.from != T::Normal) {
      shell.SentToTaskbar();
    }
    if (c.from == T::FetchedByAlarm) {
      ASSERT_TRUE(shell.FetchForAlarm());
    }
    ASSERT_EQ(shell.Taskbar(), c.from);
    bool fetched = false;
    switch (c.event) {
      case Event::SentAway:
        shell.SentToTaskbar();
        break;
      case Event::AlarmFetches:
        fetched = shell.FetchForAlarm();
        break;
      case Event::UserRestores:
        shell.RestoredByUser();
        break;
      case Event::Created:
        shell.Created();
        break;
    }
    EXPECT_EQ(shell.Taskbar(), c.to);
    EXPECT_EQ(fetched, c.fetched);
    EXPECT_EQ(shell.ReturnsAfterAlarm(), c.to == T::FetchedByAlarm);
  }
}

TEST(WindowShellState, TheExitQuestionIsOneFlagThatAStartCloses) {
  WindowShell shell;
  EXPECT_FALSE(shell.ExitQuestionOpen());
  shell.OpenExitQuestion();
  shell.OpenExitQuestion();
  EXPECT_TRUE(shell.ExitQuestionOpen());
  shell.CloseExitQuestion();
  EXPECT_FALSE(shell.ExitQuestionOpen());
  shell.OpenExitQuestion();
  shell.Created();
  EXPECT_FALSE(shell.ExitQuestionOpen());
}

// The end of a second copy and the exit of a running one are separate: a
// copy that ends at once has not asked to exit, and neither is undone.
TEST(WindowShellState, EndAndExitAreSeparateAndFinal) {
  WindowShell shell;
  shell.Created();
  EXPECT_TRUE(shell.FirstPaintPending());
  EXPECT_FALSE(shell.EndRequested());
  EXPECT_FALSE(shell.ExitRequested());
  shell.EndAtOnce();
  EXPECT_TRUE(shell.EndRequested());
  EXPECT_FALSE(shell.ExitRequested());
  shell.Exit();
  shell.FirstPainted();
  shell.Created();
  EXPECT_TRUE(shell.EndRequested()) << "a new start does not take back the end";
  EXPECT_TRUE(shell.ExitRequested());
  EXPECT_TRUE(shell.FirstPaintPending());
}

TEST(WindowShellState, WindowsNeverBuiltAreNull) {
  struct Stub : DeviceForm {
    void FormShow() override {}
  } help;
  WindowShell shell;
  shell.Attach(FormId::Help, help);
  for (int i = 0; i < kFormCount; ++i) {
    const FormId id = static_cast<FormId>(i);
    EXPECT_EQ(shell.Form(id), id == FormId::Help ? &help : nullptr) << i;
  }
}

}  // namespace
}  // namespace tempolaris::testing
