#pragma once
// Authored links leave the program through one door. Only web and mail addresses open (in the desktop's
// browser or mail client); every other scheme (file:, smb:, javascript:, a scheme some application
// registered with the desktop) and text that is no address stays inert, so a document can never make the
// desktop open a local file or start a program. Tests install a recording service, as they do presenters.
#include <QUrl>

#include <optional>

#include <memory>

namespace Platform::ViewKit {

class LinkService {
public:
    virtual ~LinkService() = default;

    // The address as the link policy accepts it: http or https with a host, or mailto with an address;
    // none for anything else. Leading and trailing spaces and tabs are ignored.
    static std::optional<QUrl> openable(const QString& text);

    // Hands the address to the desktop; called only with addresses `openable` accepted.
    virtual void open(const QUrl& url) = 0;

    // The service every caller uses: the desktop's unless one was installed.
    static LinkService& current();
    // Installs a service for the whole process and returns the one it replaces (null for the built-in
    // one). Passing null restores the built-in service.
    static std::shared_ptr<LinkService> install(std::shared_ptr<LinkService> service);

    // Opens `text` through the current service when the policy accepts it; true when it was handed on.
    static bool openIfAllowed(const QString& text);
};

}  // namespace Platform::ViewKit
