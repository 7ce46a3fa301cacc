/*
 * Sets the platform preference and the names before Qt starts, then runs the program object.
 */
#include <QApplication>

#include "app/application.h"
#include "qt_platform/platform_choice.h"

int main(int argc, char* argv[]) {
  tempolaris::platform::PreferXWayland();
  tempolaris::app::Application::Identify();
  QApplication qt(argc, argv);
  tempolaris::app::Application app;
  return app.Run();
}
