#pragma once
// A link service for tests: records every address it is asked to open and opens nothing.
#include "Platform/ViewKit/LinkService.h"

#include <QList>

namespace Platform::ViewKit {

class RecordingLinkService final : public LinkService {
public:
    void open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Installs a service for one scope and puts the previous one back.
class ScopedLinkService {
public:
    explicit ScopedLinkService(std::shared_ptr<LinkService> service)
        : previous_(LinkService::install(std::move(service))) {}
    ~ScopedLinkService() { LinkService::install(std::move(previous_)); }
    ScopedLinkService(const ScopedLinkService&) = delete;
    ScopedLinkService& operator=(const ScopedLinkService&) = delete;

private:
    std::shared_ptr<LinkService> previous_;
};

}  // namespace Platform::ViewKit
