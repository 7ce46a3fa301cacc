#include "ui/windows/window_roles.h"

#include <QAccessibleWidget>
#include <QVariant>

namespace tempolaris::ui {
namespace {

constexpr char kRoleProperty[] = "tempolarisAccessibleRole";

// Reads the role when asked: Qt keeps an interface for the widget's life,
// and may make it before the widget's constructor has set the role.
class WindowInterface : public QAccessibleWidget {
 public:
  explicit WindowInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

  QAccessible::Role role() const override {
    const QVariant role = widget()->property(kRoleProperty);
    return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessible::Window;
  }
};

QAccessibleInterface* WindowRole(const QString& /*class_name*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // Only plain widgets: Qt's own classes keep the roles Qt gives them.
  if (widget == nullptr || widget->metaObject() != &QWidget::staticMetaObject) {
    return nullptr;
  }
  if (!widget->isWindow() && !widget->property(kRoleProperty).isValid()) {
    return nullptr;
  }
  return new WindowInterface(widget);
}

}  // namespace

void InstallWindowRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(&WindowRole);
    return true;
  }();
  (void)installed;
}

void SetAccessibleRole(QWidget& widget, QAccessible::Role role) {
  widget.setProperty(kRoleProperty, static_cast<int>(role));
}

}  // namespace tempolaris::ui
