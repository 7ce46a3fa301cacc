// The plain controls the parameter windows are made of, each placed at its
// pixel position and named for screen readers. They hold no state of their
// own that the core does not set again after every event.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "ui/windows/clock_readout.h"

namespace tempolaris::ui {

// A flat container; the radio buttons inside one make up one group.
QWidget* AddGroup(QWidget* parent, const QRect& geometry, const QString& accessible_name);
// A label of one line unless wrap is asked for.
QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& geometry, bool bold = false,
                 int pixel_size = 11, bool wrap = false);
// The buttons and boxes show no text of their own where a label beside them speaks.
// A radio button beside a label that says what it means shows no hint:
// a screen reader would read the same words twice, as name and description.
enum class RadioHint { Name, None };
QRadioButton* AddRadio(QWidget* parent, const QString& accessible_name, const QRect& geometry,
                       RadioHint hint = RadioHint::Name);
QCheckBox* AddCheck(QWidget* parent, const QString& caption, const QString& accessible_name,
                    const QRect& geometry);
QPushButton* AddButton(QWidget* parent, const QString& caption, const QRect& geometry,
                       bool bold = false);
// Shrinks the font of a one-line label, or of a button's caption, until its
// text fits the room the control gives it.
void FitText(QLabel& label);
void FitText(QAbstractButton& button);
// A small coloured panel that plays a sound when pressed, by mouse or keyboard.
QPushButton* AddTestPanel(QWidget* parent, const QString& accessible_name, const QRect& geometry);
// A thin line between groups of controls.
void AddSeparator(QWidget* parent, const QRect& geometry);
// A read-only time read-out in the colours of the lit LCD.
ClockReadout* AddReadout(QWidget* parent, const QString& accessible_name, const QRect& geometry);
void SetReadoutColors(ClockReadout& readout, const QColor& text, const QColor& background);
// Sets the state only when it changed, with the button's signals held back:
// the core's own state never comes back to it as a choice.
void SetChecked(QAbstractButton& button, bool checked);
// A radio button's choice, whether a click, a key or a screen reader's toggle
// made it; choosing it again does nothing, as on the device.
void OnChosen(QAbstractButton* button, QObject* context, std::function<void()> handler);
// A check box's every change of state, whatever made it.
void OnToggled(QAbstractButton* button, QObject* context, std::function<void(bool)> handler);

}  // namespace tempolaris::ui
