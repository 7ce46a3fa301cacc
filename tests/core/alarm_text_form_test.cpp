/*
 * Drives the alarm-text window of a running device through its handlers and compares the field,
 * the working copy, the device's texts and the settings file. A showing copies the device's texts
 * into the working copy. Leaving a field fits the typed text to 14 characters there, and OK writes
 * the changed texts without the blanks around them. Abbr, Zurueck and hiding by the device drop
 * the edits. The settings must be seeded before the start, which reads them.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// What the working copy holds for an emptied field: a text filled up to its 14 characters.
constexpr char kBlank14[] = "              ";

// Each test seeds the settings it needs, then starts the device.
class AlarmTextEditor : public RunningDevice {
 protected:
  void SetUp() override {
    v.memory_settings.params.KeyClickOn = 1;  // the key-click option in force
    // An alarm at 11:00 that uses text 5, so that a change of this text can be followed into row
    // one of the LCD.
    v.memory_settings.table[1] = SetAlarm(11, 0, 1, 5);
  }
  // Kept apart from SetUp so that a test can still seed settings first. Times here are
  // milliseconds since the start, so this runs the first two seconds.
  void Start() {
    StartInAlarmMode();
    RunUntil(2000);
  }
  AlarmTextForm& form() { return v.windows->alarm_texts; }
  void Open() { d().Alarmtexteeditieren1Click(); }
  bool Shown() const { return v.device->FormVisible(FormId::AlarmTexts); }
  // Clicks into field n, replaces its text and leaves it.
  void Type(int n, const std::string& text) {
    form().Edit1Enter(n);
    form().Edit1Change(n, text);
    form().Edit1Exit(n);
  }
  // Counts only the writes of the texts; other entries in the list do not disturb the tests.
  std::size_t TextWrites() const {
    return static_cast<std::size_t>(std::count(v.memory_settings.writes.begin(),
                                               v.memory_settings.writes.end(), "Alarm-Texte"));
  }
};

TEST_F(AlarmTextEditor, ShowingCopiesTheTextsAndPlacesTheWindowBesideTheDevice) {
  Start();
  Open();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(form().WorkingTexts, d().Alarms().AlarmTexts());
  // Filling the fields at the showing must not count as an edit, or a plain OK would write.
  EXPECT_FALSE(form().TextsChanged);
  for (int n = 1; n <= kAlarmTextCount; ++n) {
    EXPECT_EQ(form().Face().fields[n], d().Alarms().AlarmTexts()[n]) << n;
  }
  // 18 to the right and 15 below the main window. After the move to 300, 40 that gives 318 and 55.
  EXPECT_EQ(form().Frame().left, d().Face().window_left + 18);
  EXPECT_EQ(form().Frame().top, d().Face().window_top + 15);

  d().OnWindowMoved(300, 40);
  EXPECT_EQ(form().Frame().left, 318) << "it follows the main window";
  EXPECT_EQ(form().Frame().top, 55);
}

TEST_F(AlarmTextEditor, FieldColoursFollowTheLcdBackground) {
  struct Case {
    std::uint8_t bkg;
    Color text;
    Color background;
  };
  Start();
  for (const Case& c : {Case{1, 0x000000, 0x274F00}, Case{2, 0xFFFFFF, 0xA83000}}) {
    // Chosen while the window is closed, then opened, so the colours are checked as a new showing
    // sets them.
    ChooseLcdBackground(v, c.bkg);
    Open();
    EXPECT_EQ(form().Face().field_text_color, c.text) << int{c.bkg};
    EXPECT_EQ(form().Face().field_background, c.background) << int{c.bkg};
    form().Button_AbbruchClick();
  }
}

// Fitting on leaving a field, against texts of 14 characters and of other lengths.
TEST_F(AlarmTextEditor, LeavingAFieldFitsItsTextToFourteenCharacters) {
  // The stored text, what is typed over it, what the working copy holds after the field is left,
  // and whether that counts as a change.
  struct Case {
    const char* what;
    std::string stored;
    std::string typed;
    std::string working;
    bool changed;
  };
  // Blanks at the ends do not make a change: "   Tablette" over "Tablette" leaves the working copy
  // as it was. A new text keeps its leading blanks for now: 3 blanks, "Mitte" and 6 blanks make
  // 14. A stored text of 17 characters typed again unchanged is cut to 14 and does count as a
  // change, since characters are lost.
  const Case cases[] = {
      {"short text filled", "Tablette 1    ", "Vitamin D", "Vitamin D     ", true},
      {"long text cut", "Tablette 1    ", "Blutdruck messen 2x", "Blutdruck mess", true},
      {"emptied field", "Tablette 1    ", "", kBlank14, true},
      {"unchanged default", "Tablette 1    ", "Tablette 1    ", "Tablette 1    ", false},
      {"same after fitting", "Tablette 1    ", "Tablette 1", "Tablette 1    ", false},
      // The file cannot hold trailing blanks: the stored texts lack them.
      {"stored text without its blanks left as it is", "Tablette", "Tablette", "Tablette", false},
      {"stored text without its blanks, typed with them", "Tablette", "Tablette    ", "Tablette",
       false},
      {"blanks typed before the stored text", "Tablette", "   Tablette", "Tablette", false},
      {"blanks typed before a new text", "Tablette", "   Mitte", "   Mitte      ", true},
      {"hand-edited long text left as it is", "Abendmedikamente!", "Abendmedikamente!",
       "Abendmedikamen", true},
      {"umlauts count as one character each", "Tablette 1    ",
       "Fr\xFChst\xFC"
       "ck am Tisch",
       "Fr\xFChst\xFC"
       "ck am T",
       true},
  };
  // Case i edits field i + 1, whose text the file holds.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    v.memory_settings.texts[i + 1] = cases[i].stored;
  }
  // Started only after the texts are seeded, because the start reads them.
  Start();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const int n = static_cast<int>(i) + 1;
    Open();
    Type(n, c.typed);
    EXPECT_EQ(form().WorkingTexts[n], c.working) << c.what;
    EXPECT_EQ(form().TextsChanged, c.changed) << c.what;
    // Fitting changes the working copy and leaves the field alone, so the user's text does not
    // jump while the window is open.
    EXPECT_EQ(form().Face().fields[n], c.typed) << c.what << ": the field shows what was typed";
    EXPECT_EQ(d().Alarms().AlarmTexts()[n], c.stored) << c.what << ": only OK stores";
    // Drops the edit, so the next case opens with TextsChanged false and a fresh copy.
    form().Button_AbbruchClick();
  }
}

TEST_F(AlarmTextEditor, AStoredTextTooLongStaysUntilItsFieldIsLeft) {
  // 23 characters, longer than the window itself would store; such a text can come only from the
  // file.
  const std::string hand_edited = "Abendmedikamente nehmen";
  v.memory_settings.texts[7] = hand_edited;
  Start();
  Open();
  // Passing through field 6 must not fit field 7 as a side effect.
  form().Edit1Enter(6);
  form().Edit1Exit(6);
  form().Edit1Exit(7);  // never entered: no exit of it
  EXPECT_EQ(form().WorkingTexts[7], hand_edited);
  EXPECT_FALSE(form().TextsChanged);
  // Nothing counts as changed, so OK writes nothing and the long text survives.
  form().Button_OKClick();
  EXPECT_EQ(TextWrites(), 0u);
  EXPECT_EQ(d().Alarms().AlarmTexts()[7], hand_edited);

  Open();
  // Entered and left without typing: the text is cut from 23 to 14 characters, which counts as a
  // change, and OK stores it.
  form().Edit1Enter(7);
  form().Edit1Exit(7);
  EXPECT_TRUE(form().TextsChanged);
  form().Button_OKClick();
  EXPECT_EQ(d().Alarms().AlarmTexts()[7], "Abendmedikamen");
  EXPECT_EQ(v.memory_settings.texts[7], "Abendmedikamen");
}

// Focus that goes with the window comes back to the field with it.
TEST_F(AlarmTextEditor, OnlyFocusMovedWithinTheShownWindowLeavesTheField) {
  struct Case {
    const char* what;
    // The way the focus was lost decides whether the field counts as left; only Moved within the
    // shown window does.
    FieldFocusLoss how;
    bool window_closed;
    bool left;
  };
  const Case cases[] = {
      {"to another control", FieldFocusLoss::Moved, false, true},
      {"another window activated", FieldFocusLoss::WindowDeactivated, false, false},
      {"a popup opened", FieldFocusLoss::PopupOpened, false, false},
      {"after the window was closed", FieldFocusLoss::Moved, true, false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    // Copied before the change, as the expected value for the cases in which the field is not
    // left.
    const std::string stored = form().WorkingTexts[5];
    form().Edit1Enter(5);
    form().Edit1Change(5, "Vitamin D");
    if (c.window_closed) {
      // Closing the window can be followed by a late loss of focus. It says Moved, but the window
      // is no longer shown, so the edit must not be taken.
      CloseWindow(v, FormId::AlarmTexts);
    }
    form().FieldFocusLost(5, c.how);
    EXPECT_EQ(form().TextsChanged, c.left);
    EXPECT_EQ(form().WorkingTexts[5], c.left ? "Vitamin D     " : stored);
    if (!c.window_closed) {
      // After a loss that did not leave the field, it is still the one being edited, so a later
      // real move takes the text. Where it was left already, the repeated call changes nothing.
      form().FieldFocusLost(5, FieldFocusLoss::Moved);
      EXPECT_EQ(form().WorkingTexts[5], "Vitamin D     ") << "the field is still the one left";
    }
    form().Button_AbbruchClick();
  }
}

// Same set-up under a name of its own, to group the tests of OK.
class AlarmTextOk : public AlarmTextEditor {};

TEST_F(AlarmTextOk, WritesAndSoundsOnlyWhenATextChanged) {
  // Writing depends on the edit alone. The sound needs an edit, the key-click option and a sound
  // device together.
  struct Case {
    const char* what;
    bool edit;
    bool confirm_sound;
    bool sound_device;
    bool written;
    bool sounds;
  };
  const Case cases[] = {
      {"changed, key click on", true, true, true, true, true},
      {"changed, key click off", true, false, true, true, false},
      {"changed, no sound device", true, true, false, true, false},
      {"nothing changed", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    // A device of its own for each case, since the key-click option and the sound device are set
    // before the start.
    VirtualDevice dev;
    dev.memory_settings.params.KeyClickOn = c.confirm_sound ? 1 : 0;
    dev.memory_settings.params.StartOpt3 = 1;
    dev.sound.available = c.sound_device;
    dev.PowerOn();
    dev.AdvanceBy(7000);  // to the end of the hold of the gong of the first tick
    dev.sound.events.clear();
    AlarmTextForm& f = dev.windows->alarm_texts;
    // The menu panel is opened first, so that its closing by OK can be checked as well.
    dev.device->Panel_PopUpClick();
    dev.device->Alarmtexteeditieren1Click();
    f.Edit1Enter(5);
    if (c.edit) {
      f.Edit1Change(5, "Vitamin D");
    }
    f.Edit1Exit(5);
    f.Button_OKClick();
    // Back again before the ticks are counted, or the case without a sound device would count 0
    // ticks and look like a hold.
    dev.sound.available = true;

    EXPECT_FALSE(dev.device->FormVisible(FormId::AlarmTexts)) << c.what;
    EXPECT_FALSE(dev.device->Face().menu_panel_visible) << c.what;
    // The last entry is looked at, as the list is not cleared after the start.
    const bool wrote =
        !dev.memory_settings.writes.empty() && dev.memory_settings.writes.back() == "Alarm-Texte";
    EXPECT_EQ(wrote, c.written) << c.what;
    // Without the filling blanks, since OK stores the text trimmed.
    const std::string expected = c.edit ? "Vitamin D" : "Tablette 1";
    EXPECT_EQ(dev.device->Alarms().AlarmTexts()[5], expected) << c.what;
    if (c.written) {
      EXPECT_EQ(dev.memory_settings.texts[5], expected) << c.what;
      EXPECT_EQ(dev.memory_settings.texts[6], "Tablette 2") << c.what << ": others as stored";
    }
    const std::vector<SoundEvent> sound =
        c.sounds ? std::vector<SoundEvent>{{7000, "stop"}, {7000, "RBtn_OK"}}
                 : std::vector<SoundEvent>{};
    EXPECT_EQ(dev.sound.events, sound) << c.what;
    dev.AdvanceBy(6000);
    // Six seconds give 6 ticks. The hold that comes with the OK sound lasts as long and leaves
    // none.
    EXPECT_EQ(TicksHeard(dev, 7000, 13000), c.sounds ? 0 : 6)
        << c.what << ": the seconds tick holds only with the sound";
  }
}

// Return presses OK while the field still has the focus: its text counts.
TEST_F(AlarmTextOk, TakesTheTextOfTheFieldStillBeingTyped) {
  Start();
  Open();
  form().Edit1Enter(12);
  form().Edit1Change(12, "Augentropfen");
  // No Edit1Exit comes before this, so OK itself has to take over the text of the field with the
  // focus.
  form().Button_OKClick();
  EXPECT_EQ(d().Alarms().AlarmTexts()[12], "Augentropfen");
  EXPECT_EQ(v.memory_settings.texts[12], "Augentropfen");
}

// A screen reader sets a field that does not hold the focus: no focus leaves
// it later, so its change counts at once and OK stores it, fitted. A text
// the file cannot hold is refused whole, with the message a paste gets.
TEST_F(AlarmTextOk, AChangeOfAFieldWithoutTheFocusCountsAsItsEdit) {
  struct Case {
    std::string utf8;
    const char* stored;  // nullptr: refused, the stored text stays
  };
  // "Nicht fokussiert" has 16 characters and is cut to 14. The two UTF-8 bytes of an umlaut become
  // one byte in the stored text. The last string is built with its length, because a plain literal
  // would end at the zero byte.
  const Case cases[] = {
      {"Nicht fokussiert", "Nicht fokussie"},     {"Gr\xC3\xBCner Tee", "Gr\xFCner Tee"},
      {"\xF0\x9F\x98\x80\xE6\xBC\xA2Z", nullptr}, {"Zeile\nzwei", nullptr},
      {std::string("A\0B", 3), nullptr},
  };
  Start();
  for (const Case& c : cases) {
    // Read anew in each pass: a refused text must leave what the case before it stored, not the
    // text of the start.
    const std::string before = d().Alarms().AlarmTexts()[15];
    const std::size_t errors = v.window.errors.size();
    Open();
    // The focus is in field 14 while field 15 changes, so no exit of field 15 can follow.
    form().Edit1Enter(14);
    form().FieldTextChanged(15, c.utf8);
    EXPECT_EQ(v.window.errors.size(), errors + (c.stored == nullptr ? 1 : 0)) << c.utf8;
    form().Button_OKClick();
    // A refused text is not a failed write: OK finds nothing to hold it back and closes the
    // window.
    EXPECT_FALSE(Shown()) << c.utf8;
    EXPECT_EQ(d().Alarms().AlarmTexts()[15], c.stored == nullptr ? before : c.stored) << c.utf8;
  }
}

// The file gives texts back without the blanks around them: the device keeps
// that form from OK on, so the window and the LCD never show blanks that the
// next start drops. Blanks inside a text stay.
TEST_F(AlarmTextOk, KeepsTheTextWithoutTheBlanksAroundIt) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Fitting comes first and trimming second: "   Blutdruck messen" is cut to 14 characters with
  // its 3 leading blanks, and 11 characters are left as "Blutdruck m". Blanks inside a text are
  // kept.
  const Case cases[] = {
      {"    Mitte", "Mitte"},
      {"  Mit  te", "Mit  te"},
      {"   Blutdruck messen", "Blutdruck m"},
      {"", ""},
  };
  Start();
  for (const Case& c : cases) {
    Open();
    Type(5, c.typed);
    form().Button_OKClick();
    EXPECT_EQ(d().Alarms().AlarmTexts()[5], c.stored) << c.typed;
    EXPECT_EQ(v.memory_settings.texts[5], c.stored) << c.typed;
    Open();
    EXPECT_EQ(form().Face().fields[5], c.stored) << c.typed << ": shown again as stored";
    form().Button_AbbruchClick();
  }
  // The last case emptied text 5, which the 11:00 alarm uses. The mode key writes row one again,
  // now with the time alone.
  keys().Mode(kModeAlarm);
  EXPECT_EQ(v.Row1(), "   11:00 ") << "the emptied text leaves no blanks";
}

TEST_F(AlarmTextOk, TheNewTextReachesRowOneOnlyWhenItIsNextWritten) {
  Start();
  // The row as written before the edit. It must contain the old text, or the comparison after OK
  // would prove nothing.
  const std::string row1 = v.Row1();
  ASSERT_NE(row1.find("Tablette 1"), std::string::npos) << row1;
  Open();
  Type(5, "Vitamin D");
  form().Button_OKClick();
  EXPECT_EQ(v.Row1(), row1) << "the editor does not redraw the LCD";
  // Choosing the mode writes the row again, and that is where the new text is picked up.
  keys().Mode(kModeAlarm);
  EXPECT_NE(v.Row1().find("Vitamin D"), std::string::npos) << v.Row1();
}

TEST_F(AlarmTextOk, ARefusedWriteKeepsTheWindowAndItsEditsAndTheStoredTexts) {
  v.memory_settings.params.StartOpt3 = 1;
  Start();
  Open();
  Type(3, "Kaffeepause");
  // The edit is made before this and the hold of the start has ended, so silence after OK could
  // come only from OK itself.
  RunUntil(8000);  // no hold of the start left
  v.memory_settings.refuse_writes = true;
  v.sound.events.clear();
  form().Button_OKClick();

  ASSERT_EQ(v.window.errors.size(), 1u);
  EXPECT_NE(v.window.errors[0].find(v.memory_settings.file_name), std::string::npos)
      << "the message names the file: " << v.window.errors[0];
  EXPECT_TRUE(Shown()) << "the window stays open";
  // The device's texts follow the file: when the write is refused they stay as they were, while
  // the working copy keeps the edit, filled up to 14 characters.
  EXPECT_EQ(d().Alarms().AlarmTexts()[3], "Kaffee") << "the device keeps what the file holds";
  EXPECT_EQ(form().WorkingTexts[3], "Kaffeepause   ");
  EXPECT_TRUE(v.sound.events.empty()) << "nothing confirms a failed write";
  RunUntil(14000);
  // A tick in each of the 6 seconds: without the sound there is no hold.
  EXPECT_EQ(TicksHeard(v, 8000, 14000), 6) << "no hold of the seconds tick";

  v.memory_settings.refuse_writes = false;
  // The edit is not typed again; the working copy and its change mark outlived the failure.
  form().Button_OKClick();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(v.memory_settings.texts[3], "Kaffeepause") << "OK again stores the edits";
  EXPECT_EQ(v.window.errors.size(), 1u);
}

TEST_F(AlarmTextEditor, AbbrAndZurueckDropTheEdits) {
  using Close = void (AlarmTextForm::*)();
  Start();
  // Both ways out run the same steps. The second pass also shows that the first one left no edit
  // behind.
  for (const Close close : {&AlarmTextForm::Button_AbbruchClick, &AlarmTextForm::Zurueck1Click}) {
    d().Panel_PopUpClick();
    Open();
    Type(1, "Zahnarzt");
    Type(24, "");
    (form().*close)();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(d().Face().menu_panel_visible);
    // The literal is split after \xFC because the "c" that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(d().Alarms().AlarmTexts()[1],
              "Fr\xFChst\xFC"
              "ck");
    EXPECT_TRUE(v.memory_settings.writes.empty() ||
                v.memory_settings.writes.back() != "Alarm-Texte");

    // The new showing copies the device's texts again, so neither the replaced text 1 nor the
    // emptied text 24 comes back.
    Open();
    EXPECT_EQ(form().Face().fields[1], d().Alarms().AlarmTexts()[1])
        << "shown again: the stored texts";
    EXPECT_EQ(form().Face().fields[24], d().Alarms().AlarmTexts()[24]);
    EXPECT_FALSE(form().TextsChanged);
    form().Button_AbbruchClick();
  }
  EXPECT_EQ(TextWrites(), 0u);
}

TEST_F(AlarmTextEditor, HiddenByTheDeviceSavesNothing) {
  Start();
  Open();
  Type(2, "Spaziergang");
  // This click on the device hides the window without OK or Abbr. The field was already left, so
  // the edit is in the working copy and still must not be stored.
  d().Panel_PopUpClick();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(d().Alarms().AlarmTexts()[2], "Mittag");
  EXPECT_EQ(TextWrites(), 0u);
}

}  // namespace
}  // namespace tempolaris::testing
