/*
 * Holds the fixed text of the help book and the little state its window needs: the page being read
 * and two colours. Text and state stay apart: HelpPages gives the same pages to whoever asks,
 * while HelpForm only notes in its face which page is open. Each showing places the window and
 * takes the colours from the device's parameters, a tab click changes the page alone, and both
 * ways of leaving end in the frame's Close.
 */
#include "core/windows/help_form.h"

#include "core/windows/lcd_background.h"

namespace tempolaris {

// The pages are built at the first call and kept in a function-local static, so later calls return
// the same array and the reference stays good until the program's statics are destroyed. The
// language makes that build happen once even when threads call together. A page's position is its
// HelpPageId: Allgemeines is 0, Verlauf 5 and SinnDieserUhr 6, so a page moved or inserted here
// needs the same change in the enum, and a new one in kHelpPageCount too. A missing page would
// still compile and leave the last element with a null caption.
const std::array<HelpPage, kHelpPageCount>& HelpPages() {
  static const std::array<HelpPage, kHelpPageCount> kPages{{
      {"Allgemeines",
       {
           "Modus 1 ist der Uhrenbetrieb: Die Uhr läuft, zeigt aber keine Alarme an und gibt "
           "auch keine aus.",
           "",
           "Modus 2 ist der Alarmbetrieb: Die Uhr läuft, zeigt in der unteren Zeile den nächsten "
           "Alarm",
           "und gibt ihn zu seiner Zeit auf seinem Kanal aus.",
           "Der Alarmton erklingt höchstens 12 mal, wenn er nicht vorher quittiert wird.",
           "Wie viele Töne bis zur Selbstquittierung erklingen, lässt sich ändern",
           "(siehe Seite \"Die Parameter\").",
           "",
           "Modus 3 stellt Uhrzeit und Datum: Der Cursor steht zuerst unter den Stunden.",
           "\"Pfeil nach oben\" und \"Pfeil nach unten\" ändern den Wert,",
           "\"Pfeil nach rechts\" geht weiter zu den Minuten und so fort bis zum Datum.",
           "Die Eingabe wird mit \"OK\" bestätigt.",
           "",
           "Modus 4 richtet einen neuen Alarm ein (siehe Seite \"Die Tasten\").",
       }},
      {"Die Tasten",
       {
           "Rechts liegen die vier Modustasten. Beim ersten Start ist die Uhr im "
           "\"Uhrenbetrieb\";",
           "sie kann aber so eingestellt werden, dass sie im \"Alarmbetrieb\" startet",
           "(Menü \"Startparameter\").",
           "",
           "Mit den vier Cursortasten werden die Uhr und die Alarme eingestellt:",
           "\"Pfeil nach rechts\" und \"Pfeil nach links\" bewegen den Cursor in der aktuellen "
           "Zeile,",
           "die beiden anderen ändern den Wert in der Spalte, unter der der Cursor steht.",
           "Eine neue Uhrzeit oder ein neuer Alarm wird mit der Taste \"OK\" übernommen.",
           "",
           "Für die Alarme gibt es außerdem die Tasten \"Auswahl\" und \"Löschen\".",
           "",
           "\"Alarm Quittieren\" beendet eine laufende Folge von Alarmtönen sofort und löscht",
           "die LED ihres Kanals. Ohne Quittieren erklingt der Alarm so oft, wie es der",
           "Parameter festlegt; danach quittiert sich der Alarm selbst.",
       }},
      {"Die Anzeige",
       {
           "Die Anzeige simuliert ein handelsübliches LCD mit 2 Zeilen zu je 24 Zeichen",
           "",
           "Die obere Zeile:",
           "01, 02  Anzahl der programmierten Alarme",
           "04, 05  Stundenanzeige",
           "07, 08 Minutenanzeige",
           "10, 11 Sekundenanzeige",
           "15, 16  Kalendertag",
           "18, 19  Kalendermonat",
           "21..24  Kalenderjahr",
           "",
           "Die untere Zeile:",
           "01     + oder  - als Kennungzeichen, ob der Alarm aktiv ist",
           "02     Kanalnummer - für 4 Varianten der Alarmausgabe",
           "04, 05  Stundenanzeige für Alarm",
           "07, 08  Minutenanzeige für Alarm",
           "10..24  Alarmtext",
       }},
      {"Die Modi",
       {
           "Die Uhr hat vier Modi. Jeder wird jederzeit mit einem Druck auf seine Taste gewählt;",
           "die LED der Taste leuchtet dann. In den Modi 3 und 4 blinkt sie, denn diese Modi",
           "sind nicht für den Dauerbetrieb gedacht.",
           "",
           "1. Uhrenbetrieb",
           "Die untere Zeile des LCD zeigt an, dass keine Alarme ausgegeben werden.",
           "",
           "2. Alarmbetrieb",
           "Jeder programmierte und aktive Alarm wird ausgegeben.",
           "Die untere Zeile zeigt immer den zeitlich nächsten Alarm.",
           "",
           "3. Uhr stellen (wenn die Zeit nicht vom PC übernommen werden soll)",
           "Der Cursor steht unter den Stunden der oberen Zeile. Mit den Tasten links und "
           "rechts",
           "wird er frei bewegt, die beiden anderen Pfeiltasten ändern den Wert.",
           "",
           "4. Alarme einrichten",
           "Der Cursor steht auf der ersten Stelle der unteren Zeile.",
           "Alle Daten werden mit den beiden anderen Cursortasten geändert.",
           "",
       }},
      {"Die Parameter",
       {
           "       StartOpt1   : boolean; //Uhr beim Start auf PC-Zeit stellen",
           "       StartOpt2   : boolean; //Uhr im Uhrenmodus starten",
           "       StartOpt3   : boolean; //Uhr ohne SekTick starten",
           "       Altxt_anz   : byte;    //fakultative Verkleinerung der max Altextanz.",
           "       Alarm_anz   : byte;    //fakultative Verkleinerung der max Alarmanz.",
           "       AnzAutoQuit : byte;    //Anzahl Alarmtöne bis zur Selbstquittierung",
           "       Min_Incr    : byte;    //Increment beim Minutenstellen für Alarme",
           "       TextColor   : byte;    //Schriftfarbe des LCD",
           "       Audio_K1    : byte;    //Alarm-WAV-index für Kanal1",
           "       Audio_K2    : byte;    //Alarm-WAV-index für Kanal2",
           "       Audio_K3    : byte;    //Alarm-WAV-index für Kanal3",
           "       Audio_K4    : byte;    //Alarm-WAV-index für Kanal4",
       }},
      {"Verlauf",
       {
           "Jeder Alarm wird im Verlauf festgehalten, sobald er endet: wann er klingelte,",
           "ob er von Hand quittiert wurde (mit der Taste \"Alarm Quittieren\", der Leertaste",
           "oder in der Benachrichtigung) und wann, ob er von selbst endete, ob das Programm",
           "während des Klingelns beendet wurde und um wie viele Minuten er zu spät kam.",
           "Verpasste Alarme stehen mit ihrem Grund darin: PC im Ruhezustand, Uhr verstellt",
           "oder Programm lief nicht.",
           "",
           "Das Fenster \"Verlauf\" (Menü \"M\" oder Popup-Menü) zeigt einen Monat: je Alarm",
           "eine Zeile, je Tag ein Feld. Grün (H): von Hand quittiert, gelb (S): von selbst",
           "beendet, rot (V): verpasst, blau (A): abgebrochen, grau: kein Eintrag.",
           "Die Pfeiltasten wählen ein Feld, \"<\" und \">\" den Monat; unter dem Raster",
           "stehen die Einträge des gewählten Tages.",
           "",
           "\"Exportieren\" schreibt den gewählten Zeitraum als CSV-Datei, etwa für den",
           "Arzt oder die Pflege; jedes Tabellenprogramm öffnet sie.",
           "",
           "Die Datei liegt in ~/.local/share/Tempolaris/Verlauf.csv (oder unter",
           "$XDG_DATA_HOME/Tempolaris/). Einträge, die älter als 400 Tage sind, werden",
           "beim Öffnen des Fensters entfernt.",
       }},
      {"Sinn dieser Uhr",
       {
           "Diese Uhr wurde entwickelt, um ein Stück Hardware zu simulieren "
           "(Tempolaris-Projekt).",
           "Ihre Bedienung folgt darum dem Konzept des Geräts: Alle Daten werden so "
           "eingegeben,",
           "wie es am Gerät selbst geschieht.",
           "",
           "Sie ist für Menschen gedacht, die jeden Tag zu festen Zeiten an eine wichtige",
           "Handlung erinnert werden müssen, zum Beispiel an die Einnahme von Tabletten.",
           "",
           "Von der Hardware-Uhr unterscheidet sie sich durch das Menü, das ein Klick mit der",
           "rechten Maustaste auf die Frontplatte oder das LCD öffnet: Fast alle Daten, die",
           "über die dort geöffneten Fenster gelesen oder geschrieben werden, gelangen beim",
           "Gerät über eine serielle Schnittstelle hinein und heraus. Die Schriftfarbe des LCD",
           "lässt sich nur am PC ändern.",
           "",
           "Das Programm kann auf jedem PC benutzt werden, um eine tägliche Folge von",
           "Erinnerungsalarmen zu programmieren und auszugeben.",
           "",
           "Tastatur: F10 öffnet das Menü der Taste \"M\", Umschalt+F10 oder die Menütaste "
           "das Popup-Menü.",
       }},
  }};
  // A comma between two literals above ends a line of the page; literals without one are joined by
  // the compiler into a single line. A comma lost while editing therefore merges two lines of text
  // without an error.
  return kPages;
}

// Sets up everything except the page. active_page keeps its value from the last showing, so the
// reader comes back to the page left open; the default in HelpFace counts only until the first tab
// click.
void HelpForm::FormShow() {
  BeginShowing();
  // The colours are copied once per showing, so a colour parameter changed while the window is
  // open appears here only at the next FormShow. Both come from one call, so text and background
  // belong to the same parameter record.
  const FieldColors colors = FieldColorsOf(host_.CurrentParams());
  face_.memo_text_color = colors.text;
  face_.memo_background_color = colors.background;
}

// Close takes the menu panel away first and then the window. The face is left as it is, which is
// why the chosen page is still there at the next showing.
void HelpForm::Button1Click() {
  Close();
}

// Goes through the button's handler rather than straight to Close, so whatever is added to the
// button's way out holds for the popup too.
void HelpForm::Zurueck1Click() {
  Button1Click();
}

// Only notes the choice; the page's text is not copied into the face. The value is stored
// unchecked, so the caller must pass one of the enumerators. A page change does not count as a
// showing.
void HelpForm::PageControl1Change(HelpPageId page) {
  face_.active_page = page;
}

}  // namespace tempolaris
