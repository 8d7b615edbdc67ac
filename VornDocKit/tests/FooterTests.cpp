#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Footer/FooterBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

TEST(FooterStyle, WhatShowsAndWhichMarkStandsForAPlatform)
{
    EXPECT_EQ(VornFooterStyle::resolve(2, 3, QStringLiteral("© 2026")), (VornFooterStyle{true, 2, true, 3, true}));
    EXPECT_EQ(VornFooterStyle::resolve(-1, 0, std::nullopt), (VornFooterStyle{false, 0, false, 0, false}));
    // Spaces and tabs make a copyright blank; a line break does not.
    const std::pair<std::optional<QString>, bool> copyrights[] = {
        {std::nullopt, false}, {QString(), false}, {" \t ", false}, {"\n", true}, {"  © 2026", true}};
    for (const auto& [text, shows] : copyrights) EXPECT_EQ(VornFooterStyle::resolve(0, 0, text).showsCopyright, shows);
    // Lookup ignores case and surrounding whitespace, so " \tGitHub " finds its symbol. A space
    // inside the word is kept, which makes "git hub" unknown, and unknown words fall back to
    // "link".
    const std::pair<const char*, const char*> marks[] = {
        {"instagram", "camera.fill"},       {"facebook", "bubble.left.fill"}, {"twitter", "bubble.left.fill"},
        {"x", "bubble.left.fill"},          {"youtube", "play.rectangle.fill"}, {"linkedin", "briefcase.fill"},
        {"tiktok", "music.note"},           {" \tGitHub ", "chevron.left.forwardslash.chevron.right"},
        {"mastodon", "link"},               {"", "link"},                     {"git hub", "link"},
    };
    for (const auto& [word, symbol] : marks) {
        EXPECT_EQ(VornFooterStyle::socialSymbol(QString::fromUtf8(word)), symbol) << word;
        // Every mark is one the symbol map draws.
        EXPECT_TRUE(Platform::ViewKit::Symbols::has(QString::fromUtf8(symbol))) << symbol;
    }
}

class FooterDocument : public KitDocumentWindow {
protected:
    FooterDocument() : KitDocumentWindow(520, 900) {}
};

TEST_F(FooterDocument, SectionsMarksAndTheCopyrightEachKeepTheirOwnAction)
{
    // The recorder collects what would be opened, so clicking a web mark leaves its address in
    // opened and starts no browser.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // A QSignalSpy records only emissions made after it is constructed, so it has to exist before
    // the clicks.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // The sample repeats a heading, a link label and a platform on purpose, so items identified by
    // text alone would merge. It also has a section without links, targets that must not open, and
    // a second footer with no content.
    drawDocument(QStringLiteral("::footer\n## Product\n- [Pricing](/pricing)\n- [Docs](/docs)\n- [Docs](/docs-two)\n- Plain words\n"
                                "## Product\n- [Files](file:///etc/passwd)\n## Empty\n"
                                "@github https://vorn.test/code\n@GitHub javascript:alert(1)\n@mastodon https://vorn.test/toot\n"
                                "© 2026 Harbex Audio\n::\n\n::footer\n::\n"));
    const QList<FooterBlockView*> shown = renderer->findChildren<FooterBlockView*>();
    ASSERT_EQ(shown.size(), 2);
    VornFooter* footer = shown[0];
    // Three sections are counted: both called Product, and Empty. Equal titles are not merged, and
    // having no links does not drop a section.
    EXPECT_EQ(footer->style(), (VornFooterStyle{true, 3, true, 3, true}));
    using Part = VornFooter::Part;
    const auto links = footer->items(Part::link);
    QStringList labels;
    for (const auto* link : links) labels << link->name;
    ASSERT_EQ(links.size(), 5) << labels.join(u'|').toStdString();
    EXPECT_EQ(labels, (QStringList{"Pricing", "Docs", "Docs", "Plain words", "Files"})) << "kept apart by position";
    EXPECT_EQ(footer->items(Part::heading).size(), 3) << "a section without links keeps its heading";
    const auto marks = footer->items(Part::social);
    ASSERT_EQ(marks.size(), 3);
    // The name keeps its authored form and only the symbol lookup normalizes it. Mastodon has no
    // symbol of its own and gets the general one.
    EXPECT_EQ(VornFooterStyle::socialSymbol(marks[0]->name), "chevron.left.forwardslash.chevron.right");
    EXPECT_EQ(VornFooterStyle::socialSymbol(marks[2]->name), "link");

    // A reader meets the headings and the copyright as text, and each link and mark as a button of its own.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(footer);
    ASSERT_NE(reader, nullptr);
    QStringList read;
    for (int i = 0; i < reader->childCount(); ++i) {
        QAccessibleInterface* child = reader->child(i);
        read << QStringLiteral("%1:%2").arg(child->role() == QAccessible::Button ? "button" : child->role() == QAccessible::StaticText ? "text" : "other",
                                           child->text(QAccessible::Name));
    }
    EXPECT_EQ(read, (QStringList{"text:Product", "button:Pricing", "button:Docs", "button:Docs", "button:Plain words", "text:Product",
                                 "button:Files", "text:Empty", "button:github", "button:GitHub", "button:mastodon", "text:© 2026 Harbex Audio"}))
        << read.join(u'|').toStdString();
    EXPECT_EQ(reader->child(9)->text(QAccessible::Name), "GitHub") << "read as authored";

    // Rule, sections, marks, copyright: 16 pt apart, leading-aligned, under 16 pt of padding.
    const QRectF rule = footer->rects(Part::rule).value(0);
    const QRectF sections = footer->rects(Part::sections).value(0);
    EXPECT_EQ(rule, QRectF(0, 16, footer->width(), 1));
    // The rule starts at 16 and is 1 high, so after another gap of 16 the sections begin at 33.
    EXPECT_EQ(sections.top(), 16 + 1 + 16);
    EXPECT_EQ(footer->rects(Part::socialRow).value(0).top(), sections.bottom() + 16);
    EXPECT_EQ(footer->rects(Part::copyright).value(0).top(), footer->rects(Part::socialRow).value(0).bottom() + 16);
    EXPECT_EQ(links[0]->rect.left(), 0);

    // Clicks land 2 units inside the top-left corner, so rounding to whole pixels cannot push them
    // off the item. Inert items are clicked too, which gives the lists below something to prove.
    for (const auto* link : links) QTest::mouseClick(footer, Qt::LeftButton, {}, (link->rect.topLeft() + QPointF(2, 2)).toPoint());
    for (const auto* mark : marks) QTest::mouseClick(footer, Qt::LeftButton, {}, (mark->rect.topLeft() + QPointF(2, 2)).toPoint());
    // Pending events are processed before the results are read, so an action delivered through the
    // event loop is counted.
    Platform::ViewKit::Testing::settleEvents();
    QStringList routes;
    for (const auto& call : navigations) routes << call[0].toString();
    EXPECT_EQ(routes, (QStringList{"/pricing", "/docs", "/docs-two"})) << "the plain link and file: are inert";
    // Three marks were clicked but two addresses arrive: the javascript: target is never handed to
    // the link service.
    EXPECT_EQ(recording->opened, (QList<QUrl>{QUrl("https://vorn.test/code"), QUrl("https://vorn.test/toot")}));

    // Nothing authored: the rule alone, 16 pt above and below.
    EXPECT_EQ(shown[1]->height(), 33);
    EXPECT_TRUE(shown[1]->items(Part::sections).isEmpty());
    EXPECT_TRUE(shown[1]->items(Part::copyright).isEmpty());
    grabOnSchemeGround(*window, "vorndockit-footer", "document");
}

TEST(FooterView, AnIconWordDrawsAMarkAndAnEmptyOneNoGap)
{
    // linkSize() measures text, which needs a running Qt application with its fonts.
    kitTestApp();
    const VornFooterLink plain{QStringLiteral("Docs"), std::nullopt};
    const VornFooterLink empty{QStringLiteral("Docs"), QString()};
    const VornFooterLink marked{QStringLiteral("Docs"), QStringLiteral("book")};
    EXPECT_FALSE(VornFooter::drawsIcon(empty));
    EXPECT_EQ(VornFooter::linkSize(empty).width(), VornFooter::linkSize(plain).width());
    EXPECT_TRUE(VornFooter::drawsIcon(marked));
    // The mark and its gap together add exactly 18 to the width, whatever the label, because the
    // text part cancels out in the comparison.
    EXPECT_EQ(VornFooter::linkSize(marked).width(), VornFooter::linkSize(plain).width() + 18);
}

} // namespace
