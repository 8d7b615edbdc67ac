/*
 * Picks out the link actions that name a route and announces them through one process-wide object,
 * on a later turn of its event loop.
 */
#include "VornDocKit/Primitives/VornDocNavigator.h"

namespace VornDocKit {

VornDocNavigator& VornDocNavigator::shared() {
    static auto* navigator = new VornDocNavigator;  // never destroyed: hosts may still be connected at exit
    return *navigator;
}

std::optional<QString> VornDocNavigator::route(const std::optional<QString>& action) {
    if (!action) return std::nullopt;
    QString trimmed = action->trimmed();
    // Tested after trimming: " /a/b " gives "/a/b", while "a/b" gives none.
    if (!trimmed.startsWith(u'/')) return std::nullopt;
    return trimmed;
}

void VornDocNavigator::post(const QString& route) {
    // The lambda holds its own copy of the route, as the caller's string may be gone when it runs.
    QMetaObject::invokeMethod(&shared(), [route] { emit shared().navigate(route); }, Qt::QueuedConnection);
}

}  // namespace VornDocKit
