// A stand-in for the desktop's notification service, recording each call.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <set>
#include <utility>
#include <vector>

namespace tempolaris::platform {

class StandInNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit StandInNotifications(QStringList capabilities = {QStringLiteral("actions"),
                                                            QStringLiteral("body")},
                                uint first_id = 1)
      : capabilities_(std::move(capabilities)), next_id_(first_id) {}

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
  // Each Notify and CloseNotification in the order they came, by id.
  std::vector<std::pair<QString, uint>> order;

  // Lets a notice go without a word, as a service does that drops it itself.
  void Forget(uint id) { live_.erase(id); }

 public slots:
  // A replacement of a notice it no longer holds is a new notice.
  uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints,
              int timeout) {
    const uint id = live_.contains(replaces) ? replaces : next_id_++;
    live_.insert(id);
    notified.push_back({id, app, replaces, icon, summary, body, actions, hints, timeout});
    order.emplace_back(QStringLiteral("Notify"), id);
    return id;
  }
  void CloseNotification(uint id) {
    live_.erase(id);
    closed.push_back(id);
    order.emplace_back(QStringLiteral("CloseNotification"), id);
  }
  QStringList GetCapabilities() { return capabilities_; }
  QString GetServerInformation(QString& vendor, QString& version, QString& protocol) {
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    protocol = QStringLiteral("1.2");
    return QStringLiteral("stand-in");
  }

 private:
  QStringList capabilities_;
  uint next_id_;
  std::set<uint> live_;
};

}  // namespace tempolaris::platform
