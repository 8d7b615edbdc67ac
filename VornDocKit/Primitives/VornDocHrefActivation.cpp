/*
 * Classifies a link in one place, verb, and lets hint and activate switch on its answer, so the
 * text shown and the action performed agree.
 */
#include "VornDocKit/Primitives/VornDocHrefActivation.h"

#include "Platform/ViewKit/LinkService.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

VornDocHrefActivation VornDocHrefActivation::verb(const QString& href) {
    const QStringView trimmed = trimSpacesAndTabs(href);
    if (trimmed.isEmpty()) return {};
    // Tested before the link service is asked, so a leading slash always wins: " /docs?x=1#top "
    // gives the route "/docs?x=1#top".
    if (trimmed.front() == u'/') return {.kind = Kind::navigate, .route = trimmed.toString(), .url = {}};
    if (auto url = Platform::ViewKit::LinkService::openable(trimmed.toString()))
        return {.kind = Kind::open, .route = {}, .url = *url};
    // The default value is inert, with an empty route and address.
    return {};
}

QString VornDocHrefActivation::hint(const QString& href) {
    const auto activation = verb(href);
    switch (activation.kind) {
        case Kind::navigate: return QStringLiteral("Navigates to ") + activation.route;
        // Percent-encoded, so a space in the path reads as %20.
        case Kind::open: return QStringLiteral("Opens ") + activation.url.toString(QUrl::FullyEncoded);
        case Kind::inert: break;
    }
    return QString();
}

void VornDocHrefActivation::activate(const QString& href) {
    const auto activation = verb(href);
    switch (activation.kind) {
        case Kind::navigate: emit VornDocNavigator::shared().navigate(activation.route); break;
        case Kind::open: Platform::ViewKit::LinkService::current().open(activation.url); break;
        case Kind::inert: break;
    }
}

}  // namespace VornDocKit
