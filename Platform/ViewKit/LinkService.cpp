/*
 * Decides which authored text may open as a link and passes it to a process-wide service.
 * openIfAllowed checks the text before it fetches the service, so refused text reaches none. The
 * installed service sits in one shared slot without a lock, so installing must not overlap use on
 * another thread.
 */
#include "Platform/ViewKit/LinkService.h"

#include "Platform/Process/UserEnvironment.h"

namespace Platform::ViewKit {

namespace {

class DesktopLinkService final : public LinkService {
public:
    // The address is already vetted as web or mail.
    void open(const QUrl& url) override { Process::openWithDesktop(url); }
};

// Built on first use; null means nothing is installed.
std::shared_ptr<LinkService>& installedService() {
    static std::shared_ptr<LinkService> service;
    return service;
}

QString trimmedBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start);
}

}  // namespace

std::optional<QUrl> LinkService::openable(const QString& text) {
    const QString trimmed = trimmedBlanks(text);
    if (trimmed.isEmpty()) return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    // Text without a scheme, such as "example.com", parses as relative and stops here.
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    const QString scheme = url.scheme();  // QUrl keeps schemes lower-case
    if (scheme == u"http" || scheme == u"https") {
        if (url.host().isEmpty()) return std::nullopt;
        return url;
    }
    if (scheme == u"mailto") {
        // "mailto:?subject=Hi" has a query but an empty path, so it is refused.
        if (url.path().isEmpty()) return std::nullopt;
        return url;
    }
    return std::nullopt;
}

// The reference owns nothing: fetch it per use, since a replaced service may be destroyed.
LinkService& LinkService::current() {
    if (auto& s = installedService()) return *s;
    static DesktopLinkService builtIn;
    return builtIn;
}

std::shared_ptr<LinkService> LinkService::install(std::shared_ptr<LinkService> service) {
    auto previous = std::move(installedService());
    installedService() = std::move(service);
    return previous;
}

bool LinkService::openIfAllowed(const QString& text) {
    const auto url = openable(text);
    if (!url) return false;
    current().open(*url);
    return true;
}

}  // namespace Platform::ViewKit
