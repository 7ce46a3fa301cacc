// A stand-in for the desktop's notification service, recording each call.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace tempolaris::platform {

class StandInNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Call {
    uint id;
    QString app;
    uint replaces;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
  };
  std::vector<Call> notified;
  std::vector<uint> closed;

 public slots:
  uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints,
              int timeout) {
    const uint id = replaces != 0 ? replaces : ++last_id_;
    notified.push_back({id, app, replaces, icon, summary, body, actions, hints, timeout});
    return id;
  }
  void CloseNotification(uint id) { closed.push_back(id); }

 private:
  uint last_id_ = 0;
};

}  // namespace tempolaris::platform
