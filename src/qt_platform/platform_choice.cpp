/*
 * Steers Qt to its xcb plugin through the environment when a Wayland session also offers an X
 * display.
 */
#include "qt_platform/platform_choice.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tempolaris::platform {

void PreferXWayland() {
  // Without an X display the xcb plugin could not start.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return;
  }
  const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (wayland) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
}

}  // namespace tempolaris::platform
