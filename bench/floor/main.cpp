// The floor of the benchmark: the least a Qt 6 window of the device's size
// with two once-a-second labels costs.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Floor");
  window.setFixedSize(685, 235);
  auto* layout = new QVBoxLayout(&window);
  auto* row0 = new QLabel(&window);
  auto* row1 = new QLabel(&window);
  layout->addWidget(row0);
  layout->addWidget(row1);
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const QDateTime now = QDateTime::currentDateTime();
    row0->setText(now.toString("   HH:mm:ss   dd.MM.yyyy"));
    row1->setText(now.toString("ss"));
  });
  timer.start(1000);
  window.show();
  return app.exec();
}
