#include "ui/windows/window_roles.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>

namespace tempolaris::ui {
namespace {

constexpr char kRoleProperty[] = "tempolarisAccessibleRole";
constexpr char kButtonRoleProperty[] = "tempolarisButtonRole";

// Reads the role when asked: Qt keeps an interface for the widget's life,
// and may make it before the widget's constructor has set the role.
class WindowInterface : public QAccessibleWidget {
 public:
  explicit WindowInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

  QAccessible::Role role() const override {
    const QVariant role = widget()->property(kRoleProperty);
    if (role.isValid()) {
      return static_cast<QAccessible::Role>(role.toInt());
    }
    return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
  }
};

// A button that acts as something else, such as a menu item: its role is
// its container's to give, it is pressed as a button is. The container is
// asked because Qt may make a button's interface while it is being built.
class ButtonInterface : public QAccessibleWidget {
 public:
  explicit ButtonInterface(QAbstractButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }

  QAccessible::Role role() const override {
    return static_cast<QAccessible::Role>(
        widget()->parentWidget()->property(kButtonRoleProperty).toInt());
  }

  QString text(QAccessible::Text t) const override {
    const QString own = QAccessibleWidget::text(t);
    return t == QAccessible::Name && own.isEmpty() ? Button()->text() : own;
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction() && Button()->isEnabled()) {
      Button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* WindowRole(const QString& /*class_name*/, QObject* object) {
  if (auto* button = qobject_cast<QAbstractButton*>(object);
      button != nullptr && button->parentWidget() != nullptr &&
      button->parentWidget()->property(kButtonRoleProperty).isValid()) {
    return new ButtonInterface(button);
  }
  auto* widget = qobject_cast<QWidget*>(object);
  // Only plain widgets: Qt's own classes keep the roles Qt gives them.
  if (widget == nullptr || widget->metaObject() != &QWidget::staticMetaObject) {
    return nullptr;
  }
  // Qt's own parts (viewports, rubber bands) keep what Qt gives them.
  if (widget->objectName().startsWith(QStringLiteral("qt_"))) {
    return nullptr;
  }
  // Every other plain widget, as its role may be set after Qt made its
  // interface; one without a role is a client area, as Qt would say.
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

void SetButtonsRole(QWidget& container, QAccessible::Role role) {
  container.setProperty(kButtonRoleProperty, static_cast<int>(role));
}

}  // namespace tempolaris::ui
