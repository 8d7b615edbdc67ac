// The look lines of a site header: read, locked and rewritten.
#include "VornAPIKit/Memory/MemoryStyles.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

// Puts the given lines right after ::site, with a title line before the header and a page block
// after it. A header that isn't empty starts with a newline, so that ::site stands alone on its
// line.
QString site(const QString &header) { return "title\n::site" + header + "\n::page /\n  # Surf\n"; }

} // namespace

TEST(MemorySiteStyle, TheLookIsTheFirstStyleLineElseTheFirstStylePack)
{
    // The first style line decides even when it is blank: an empty "style:" below a style_pack of
    // comic gives no key, not comic. Blank space around a value is dropped, wide and no-break
    // spaces included, and "yes" does not lock.
    const struct {
        QString source;
        std::optional<QString> key;
        bool locked;
    } cases[] = {
        {site("\n  style_pack: comic"), "comic", false},
        {site("\n  style_pack: comic\n  style: novus"), "novus", false},
        {site("\n  style: novus\n  style_pack: comic"), "novus", false},
        {site("\n  style_pack: comic\n  style:  \t"), std::nullopt, false},
        {site("\n  style_pack:\n  style_pack: comic"), std::nullopt, false},
        {site("\n\n  style:\tink \n\n   style-locked: true  "), "ink", true},
        {site(QString::fromUtf16(u"\n\u3000style-locked: true\u00a0")), std::nullopt, true},
        {site("\n  style-locked: yes"), std::nullopt, false},
        // Look lines after the header belong to a block, not to the site.
        {"::site\n  name: x\n::page /\n  style: late\n  style-locked: true\n", std::nullopt, false},
        // No block after "::site": no header at all.
        {"::site\n  style: ink\n  style-locked: true\n", std::nullopt, false},
        {"::page /\n  style: ink\n", std::nullopt, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MemorySiteStyle::key(c.source), c.key) << c.source.toStdString();
        EXPECT_EQ(MemorySiteStyle::locked(c.source), c.locked) << c.source.toStdString();
    }
}

TEST(MemorySiteStyle, RewritingReplacesTheStyleLineOrAddsOneAfterTheAccent)
{
    // The first style line is replaced and loses its indent; a second one stays. If there is none,
    // the new line goes after the accent, or at the end of the header when there is no accent
    // either. Without a header that a block follows, nothing is rewritten and the answer is empty.
    const struct {
        QString source;
        std::optional<QString> rewritten;
    } cases[] = {
        {site("\n    style: old\n  style: older"), site("\nstyle: ink\n  style: older")},
        {site("\n  name: Surf\n  accent: #0ea5e9\n\n  title: Waves"), site("\n  name: Surf\n  accent: #0ea5e9\nstyle: ink\n\n  title: Waves")},
        {site("\n  name: Surf\n\n  title: Waves"), site("\n  name: Surf\n\n  title: Waves\nstyle: ink")},
        {site(""), site("\nstyle: ink")},
        {"::site\n  style: old\n", std::nullopt},
        {"no site here", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QString> rewritten = MemorySiteStyle::with(c.source, "ink");
        EXPECT_EQ(rewritten, c.rewritten) << c.source.toStdString();
        // Holds even with "style: older" left behind, since the first style line is the one read.
        if (rewritten)
            EXPECT_EQ(MemorySiteStyle::key(*rewritten), "ink");
    }
}
