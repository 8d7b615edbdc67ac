#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Footer/FooterBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QLabel>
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
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::footer\n## Product\n- [Pricing](/pricing)\n- [Docs](/docs)\n- [Docs](/docs-two)\n- Plain words\n"
                                "## Product\n- [Files](file:///etc/passwd)\n## Empty\n"
                                "@github https://vorn.test/code\n@GitHub javascript:alert(1)\n@mastodon https://vorn.test/toot\n"
                                "© 2026 Harbex Audio\n::\n\n::footer\n::\n"));
    const QList<FooterBlockView*> shown = renderer->findChildren<FooterBlockView*>();
    ASSERT_EQ(shown.size(), 2);
    VornFooter* footer = shown[0];
    EXPECT_EQ(footer->style(), (VornFooterStyle{true, 3, true, 3, true}));
    const QList<VornFooterLinkView*> links = footer->linkViews();
    QStringList labels;
    for (auto* link : links) labels << link->link().label;
    ASSERT_EQ(links.size(), 5) << labels.join(u'|').toStdString();
    EXPECT_EQ(footer->sectionsColumn()->findChildren<QLabel*>(QStringLiteral("vorndoc.footer.heading")).size(), 3)
        << "a section without links keeps its heading";
    const QList<VornSocialMarkView*> marks = footer->socialViews();
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(marks[0]->symbol(), "chevron.left.forwardslash.chevron.right");
    EXPECT_EQ(marks[2]->symbol(), "link");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marks[1])->text(QAccessible::Name), "GitHub") << "read as authored";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(links[0])->text(QAccessible::Name), "Pricing");
    EXPECT_EQ(static_cast<QLabel*>(footer->copyrightLine())->text(), "© 2026 Harbex Audio");
    // Rule, sections, marks, copyright: 16 pt apart, leading-aligned, under 16 pt of padding.
    EXPECT_EQ(footer->rule()->y(), 16);
    EXPECT_EQ(footer->sectionsColumn()->y(), 16 + 1 + 16);
    EXPECT_EQ(footer->socialRow()->y(), footer->sectionsColumn()->geometry().bottom() + 1 + 16);
    EXPECT_EQ(links[0]->mapTo(footer, QPoint()).x(), 0);

    for (VornFooterLinkView* link : links) QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    for (VornSocialMarkView* mark : marks) QTest::mouseClick(mark, Qt::LeftButton, {}, QPoint(2, 2));
    Platform::ViewKit::Testing::settleEvents();
    QStringList routes;
    for (const auto& call : navigations) routes << call[0].toString();
    EXPECT_EQ(routes, (QStringList{"/pricing", "/docs", "/docs-two"})) << "the plain link and file: are inert";
    EXPECT_EQ(recording->opened, (QList<QUrl>{QUrl("https://vorn.test/code"), QUrl("https://vorn.test/toot")}));

    // Nothing authored: the rule alone, 16 pt above and below.
    EXPECT_EQ(shown[1]->height(), 33);
    EXPECT_EQ(shown[1]->sectionsColumn(), nullptr);
    EXPECT_EQ(shown[1]->copyrightLine(), nullptr);
    grabOnSchemeGround(*window, "vorndockit-footer", "document");
}

TEST(FooterView, AnIconWordDrawsAMarkAndAnEmptyOneNoGap)
{
    kitTestApp();
    QWidget host;
    VornFooterLinkView plain({QStringLiteral("Docs"), std::nullopt}, &host);
    VornFooterLinkView empty({QStringLiteral("Docs"), QString()}, &host);
    VornFooterLinkView marked({QStringLiteral("Docs"), QStringLiteral("book")}, &host);
    EXPECT_FALSE(empty.drawsIcon());
    EXPECT_EQ(empty.sizeHint().width(), plain.sizeHint().width());
    EXPECT_TRUE(marked.drawsIcon());
    EXPECT_EQ(marked.sizeHint().width(), plain.sizeHint().width() + 18);
}

} // namespace
