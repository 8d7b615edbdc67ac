#include "Platform/ViewKit/AfterRelease.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

namespace Platform::ViewKit {

AfterRelease::AfterRelease(QObject* owner, std::function<void()> change) : QObject(owner), change_(std::move(change)) {}

void AfterRelease::request()
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        change_();
        return;
    }
    if (waits_)
        return;
    waits_ = true;
    // The application's events, not a look on a clock: the release is seen as it comes.
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterRelease::eventFilter(QObject* watched, QEvent* event)
{
    // The release reaches a window and then its widget: one look, after both (and the click it ends).
    if (waits_ && event->type() == QEvent::MouseButtonRelease) {
        waits_ = false;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { request(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Platform::ViewKit
