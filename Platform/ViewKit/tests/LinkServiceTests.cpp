#include "Platform/ViewKit/RecordingLinkService.h"

#include <gtest/gtest.h>

using namespace Platform::ViewKit;

namespace {

TEST(LinkService, OnlyWebAndMailAddressesReachTheService) {
    struct Case {
        const char* text;
        const char* opened;  // null: inert
    };
    const Case cases[] = {
        {"https://example.com/a?b=1#c", "https://example.com/a?b=1#c"},
        {"  http://example.com\t", "http://example.com"},
        {"HTTPS://Example.com/", "https://example.com/"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"smb://server/share", nullptr},
        {"vscode://open?x=1", nullptr},
        {"ftp://example.com/file", nullptr},
        {"docs/guide.md", nullptr},
        {"/guide", nullptr},
        {"http:no-host", nullptr},
        {"mailto:", nullptr},
        {"https://exa mple.com", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    auto recording = std::make_shared<RecordingLinkService>();
    ScopedLinkService scope(recording);
    for (const auto& c : cases) {
        recording->opened.clear();
        const bool handed = LinkService::openIfAllowed(QString::fromUtf8(c.text));
        EXPECT_EQ(handed, c.opened != nullptr) << c.text;
        EXPECT_EQ(LinkService::openable(QString::fromUtf8(c.text)).has_value(), c.opened != nullptr) << c.text;
        if (c.opened) {
            ASSERT_EQ(recording->opened.size(), 1) << c.text;
            EXPECT_EQ(recording->opened[0].toString(), QString::fromUtf8(c.opened)) << c.text;
        } else {
            EXPECT_TRUE(recording->opened.isEmpty()) << c.text;
        }
    }
}

TEST(LinkService, InstallingNullRestoresTheDesktopService) {
    auto recording = std::make_shared<RecordingLinkService>();
    {
        ScopedLinkService scope(recording);
        EXPECT_EQ(&LinkService::current(), recording.get());
    }
    EXPECT_NE(&LinkService::current(), recording.get());
}

}  // namespace
