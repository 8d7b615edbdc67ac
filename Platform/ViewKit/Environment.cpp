#include "Platform/ViewKit/Environment.h"

#include <QCoreApplication>
#include <QWidget>

namespace Platform::ViewKit {

namespace {
QByteArray propertyName(const char* key) { return QByteArrayLiteral("_oxb_env_") + key; }

void notifySubtree(QWidget* root) {
    QEvent event(Environment::changeEventType());
    QCoreApplication::sendEvent(root, &event);
    root->update();
    for (QWidget* child : root->findChildren<QWidget*>()) {
        QEvent childEvent(Environment::changeEventType());
        QCoreApplication::sendEvent(child, &childEvent);
        child->update();
    }
}
}  // namespace

QEvent::Type Environment::changeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void Environment::set(QWidget* widget, const char* key, const QVariant& value) {
    const QByteArray name = propertyName(key);
    const QVariant before = widget->property(name.constData());
    if (before.isValid() && before == value) return;
    widget->setProperty(name.constData(), value);
    notifySubtree(widget);
}

void Environment::remove(QWidget* widget, const char* key) {
    const QByteArray name = propertyName(key);
    if (!widget->property(name.constData()).isValid()) return;
    widget->setProperty(name.constData(), QVariant());
    notifySubtree(widget);
}

QVariant Environment::lookup(const QWidget* widget, const char* key) {
    const QByteArray name = propertyName(key);
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(name.constData());
        if (v.isValid()) return v;
    }
    return {};
}

}  // namespace Platform::ViewKit
