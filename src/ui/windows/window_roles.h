// What a screen reader is told a window is. A plain widget at the top reports
// itself as a filler, which readers pass over without naming it; the
// device's windows say they are windows, or dialogs where they are modal.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace tempolaris::ui {

// From now on every plain top-level widget reports itself as a window, with
// its accessible name. Call before the first window is made.
void InstallWindowRoles();

// Reports widget as role instead, a window or not (a dialog, say).
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

// Reports the buttons made in container from now on as role (menu items,
// say). Call before making them.
void SetButtonsRole(QWidget& container, QAccessible::Role role);

}  // namespace tempolaris::ui
