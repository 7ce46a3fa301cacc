// A read-only time that ticks, drawn as a line edit in the colours of the lit
// LCD. A screen reader reads its name and time whenever it asks, and hears
// nothing of each tick: a line edit tells every new text to a reader, which
// speaks it every second while the field has the focus.
#pragma once

#include <QString>
#include <QWidget>

namespace tempolaris::ui {

class ClockReadout : public QWidget {
 public:
  // name: what a reader says before the time.
  ClockReadout(const QString& name, QWidget* parent);

  void SetText(const QString& text);
  const QString& text() const { return text_; }
  // The name and the time, as a reader reads them.
  QString SpokenName() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace tempolaris::ui
