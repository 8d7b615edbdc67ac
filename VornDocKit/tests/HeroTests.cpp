/*
 * Checks the hero card from its style rules up to clicks in a drawn document. The first tests call
 * the pure style functions directly, while the later ones lay out a real hero and read back the
 * rectangles of its pieces. Buttons and links are areas inside one widget, not child widgets, so
 * clicks are aimed at rectangles in the hero's own coordinates. Where a click leads is observed at
 * two outlets, the shared navigator's signal and a recording link service, and both have to be in
 * place before anything is pressed.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Hero/HeroBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

using Align = VornHeroStyle::Align;

// Two ways of reading a word are compared. The one for authored text trims, ignores case and falls
// back to centre, so " LeFt\n" is left and "justify" is centre. The raw one accepts exact values
// and otherwise returns nothing.
TEST(HeroStyle, AlignmentWordsCentreUnlessLeftOrRight)
{
    const std::pair<QString, Align> words[] = {
        {"left", Align::left},      {" LeFt\n", Align::left},   {"\tright ", Align::right}, {"RIGHT", Align::right},
        {QString(), Align::center}, {"center", Align::center},  {"justify", Align::center}, {"centre", Align::center},
        {"left right", Align::center},
    };
    for (const auto& [word, align] : words) EXPECT_EQ(VornHeroAligns::from(word), align) << word.toStdString();
    // The raw values are exact: no trimming, no case folding, no default.
    for (const Align align : VornHeroAligns::all()) EXPECT_EQ(VornHeroAligns::fromRaw(VornHeroAligns::rawValue(align)), align);
    // "Left" and " left" would both pass as authored text; here they give no value at all.
    for (const char* raw : {"Left", " left", "centre", ""}) EXPECT_EQ(VornHeroAligns::fromRaw(QString::fromLatin1(raw)), std::nullopt) << raw;
    // Leading and trailing are Qt's other names for left and right; Qt mirrors them in
    // right-to-left layouts unless an absolute alignment is asked for.
    EXPECT_EQ(VornHeroAligns::horizontal(Align::left), Qt::AlignLeading);
    EXPECT_EQ(VornHeroAligns::horizontal(Align::center), Qt::AlignHCenter);
    EXPECT_EQ(VornHeroAligns::horizontal(Align::right), Qt::AlignTrailing);
}

TEST(HeroStyle, ResolvingCarriesTheCallersDecisionsAndNeverCapsTheButtons)
{
    // The alignment word is the one argument that gets interpreted, " Right " becoming right. The
    // flags and the count come back as given, so 500 buttons stay 500.
    const VornHeroStyle style = VornHeroStyle::resolve(" Right ", true, false, true, false, true, 500, true);
    EXPECT_EQ(style, (VornHeroStyle{Align::right, true, false, true, false, true, 500, true}));
    EXPECT_TRUE(style.showsButtons());
    const VornHeroStyle bare = VornHeroStyle::resolve(QString(), false, false, false, false, false, 0, false);
    EXPECT_EQ(bare.align, Align::center);
    EXPECT_FALSE(bare.showsButtons()) << "no buttons: no button group";
    // Only a phone-sized page stacks its buttons.
    EXPECT_TRUE(VornHeroStyle::stacksButtons(VornDocSizeClass::mobile));
    EXPECT_FALSE(VornHeroStyle::stacksButtons(VornDocSizeClass::tablet));
    EXPECT_FALSE(VornHeroStyle::stacksButtons(VornDocSizeClass::desktop));
}

TEST(HeroStyle, WhatCountsAsPresent)
{
    // Headline, subtitle, badge and picture need only a character, blanks included; the body needs a visible one.
    const std::pair<std::optional<QString>, bool> present[] = {{std::nullopt, false}, {QString(), false}, {" ", true}, {"Hi", true}};
    // A single blank is enough here, while the same blank as a body would count as nothing.
    for (const auto& [text, expected] : present) EXPECT_EQ(VornHero::present(text), expected);
    const std::pair<QString, bool> bodies[] = {{QString(), false}, {" \n\t\r\n", false}, {"\n a \n", true}};
    for (const auto& [text, expected] : bodies) EXPECT_EQ(VornHero::hasBody(text), expected) << text.toStdString();
    // A secondary outline is the theme's border, never thinner than a point and a half.
    VornTheme thin = VornTheme::vornSimple();
    thin.borderW = 1;
    // The larger of the border and 1.5 wins: a border of 1 is raised to 1.5, and a border of 3
    // stays 3.
    EXPECT_EQ(VornHeroButtonLook::outlineWidth(thin), 1.5);
    VornTheme thick = thin;
    thick.borderW = 3;
    EXPECT_EQ(VornHeroButtonLook::outlineWidth(thick), 3);
}

class HeroDocument : public KitDocumentWindow {
protected:
    HeroDocument() : KitDocumentWindow(700, 900) {}
    // Sets the class on the window and lets pending events run, so the hero has been laid out
    // again on return. Rectangles read before the call describe the old layout and have to be
    // fetched anew.
    void setSizeClass(VornDocSizeClass sizeClass)
    {
        setVornDocSizeClass(window.get(), sizeClass);
        Platform::ViewKit::Testing::settleEvents();
    }
};

TEST_F(HeroDocument, ButtonsStackOnAPhoneSitInARowWiderAndPressThroughTheLinkRule)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    // Takes the place of the real link service for this scope, so pressing a web address records
    // it instead of opening a browser.
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // The first hero holds one button for each kind of target: a route, a web address, a bare "#",
    // a script and a local file. The second is left empty to measure a card without content.
    drawDocument(QStringLiteral("::hero[align=left badge=New]\n# Build faster\nLess code, more songs.\n"
                                "[Start](/start){.primary}\n[Docs](https://vorn.test/docs)\n[Start](#)\n"
                                "[Run](javascript:alert(1))\n[Files](file:///etc/passwd)\n::\n\n::hero\n::\n"));
    using Part = VornHero::Part;
    const auto views = renderer->findChildren<HeroBlockView*>();
    ASSERT_EQ(views.size(), 2);
    VornHero* hero = views[0];
    EXPECT_EQ(hero->style().align, VornHeroStyle::Align::left);
    ASSERT_EQ(hero->items(Part::badge).size(), 1);
    EXPECT_EQ(hero->items(Part::badge)[0]->name, "NEW");
    EXPECT_EQ(views[1]->height(), 48) << "nothing authored: an empty tinted card, its padding alone";
    EXPECT_TRUE(views[1]->buttonGroupName().isEmpty());

    // No size class set is a phone: the buttons stack, each as wide as the hero's padding leaves.
    EXPECT_EQ(hero->buttonGroupName(), "vorndoc.hero.actions.stacked");
    const auto buttons = hero->items(Part::button);
    ASSERT_EQ(buttons.size(), 5) << "two buttons of one label both show";
    // The expected rectangle borrows the button's own top and height, so this checks the left edge
    // and the width: 16 points of padding on each side.
    for (const auto* button : buttons) EXPECT_EQ(button->rect, QRectF(16, button->rect.top(), hero->width() - 32, button->rect.height()));
    // QRectF's bottom is exactly its top plus its height, so the gap between neighbours is 10
    // points with no off-by-one.
    for (qsizetype i = 1; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->rect.top(), buttons[i - 1]->rect.bottom() + 10);
    // A reader meets the texts and each button on its own.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(hero);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Grouping);
    EXPECT_TRUE(reader->text(QAccessible::Name).isEmpty());
    QStringList read;
    // Role and name are joined into one string per child, so a single comparison covers the order,
    // the roles and the names.
    for (int i = 0; i < reader->childCount(); ++i)
        read << QString::number(reader->child(i)->role()) + u':' + reader->child(i)->text(QAccessible::Name);
    const QString text = QString::number(QAccessible::StaticText) + u':';
    const QString button = QString::number(QAccessible::Button) + u':';
    // The badge has no entry of its own, and the two buttons named Start remain separate entries.
    EXPECT_EQ(read, (QStringList{text + "Build faster", text + "Less code, more songs.", button + "Start", button + "Docs", button + "Start",
                                 button + "Run", button + "Files"}));
    grabOnSchemeGround(*window, "vorndockit-hero", "document-mobile");

    // Each press lands 8 points in from the button's top left corner. Five presses should yield
    // one navigation and one opened address, leaving three without effect.
    for (const auto* pressed : buttons) QTest::mouseClick(hero, Qt::LeftButton, {}, (pressed->rect.topLeft() + QPointF(8, 8)).toPoint());
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1) << "only the route navigates";
    EXPECT_EQ(navigations[0][0].toString(), "/start");
    ASSERT_EQ(recording->opened.size(), 1) << "only the web address opens; \"#\", javascript: and file: stay inert";
    EXPECT_EQ(recording->opened[0], QUrl("https://vorn.test/docs"));
    // Every button keeps the hand, an inert one's included.
    QTest::mouseMove(hero, buttons[2]->rect.center().toPoint());
    EXPECT_TRUE(hero->handShown());

    // Wider pages put the buttons in a row, each as wide as its words.
    for (const VornDocSizeClass wider : {VornDocSizeClass::tablet, VornDocSizeClass::desktop}) {
        setSizeClass(wider);
        EXPECT_EQ(hero->buttonGroupName(), "vorndoc.hero.actions.row");
        // Fetched again for each class, because the earlier items were placed for the stacked
        // layout.
        const auto inRow = hero->items(Part::button);
        ASSERT_EQ(inRow.size(), 5);
        EXPECT_EQ(inRow[0]->rect.top(), inRow[1]->rect.top());
        // A stacked button would fill the whole inner width; staying under half of it shows that
        // the words set the width.
        EXPECT_LT(inRow[0]->rect.width(), (hero->width() - 32) / 2);
        EXPECT_EQ(inRow[0]->rect.left(), 16) << "on the hero's leading edge, as it is aligned";
        EXPECT_EQ(inRow[1]->rect.left(), inRow[0]->rect.right() + 10);
    }
    grabOnSchemeGround(*window, "vorndockit-hero", "document-desktop");
}

TEST(HeroView, ALinkInItsTextPressesThroughTheLinkRuleAndARowTooWideWraps)
{
    kitTestApp();
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QWidget host;
    // Set on the parent before the hero is created, since without a size class the buttons would
    // stack and there would be no row to wrap.
    setVornDocSizeClass(&host, VornDocSizeClass::desktop);
    std::vector<VornHeroButton> buttons;
    for (int i = 0; i < 6; ++i) buttons.push_back({QStringLiteral("Button number %1").arg(i), i == 0});
    // The host owns the hero as its Qt parent and deletes it at the end of the test.
    auto* hero = new VornHero({QStringLiteral("Links"), QStringLiteral("Read [the manual](https://vorn.test/manual) first."), std::nullopt,
                               QStringLiteral("center"), std::nullopt, buttons, QString()},
                              &host);
    // Less 16 points of padding on each side, 420 leaves the 388 points the buttons have to share.
    hero->setFixedWidth(420);
    host.show();
    Platform::ViewKit::Testing::settleEvents();
    using Part = VornHero::Part;
    const auto links = hero->items(Part::link);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]->href, "https://vorn.test/manual");
    // With no subtitle rectangle, value(0) yields an empty one that contains nothing, so the check
    // fails instead of reading past the end.
    EXPECT_TRUE(hero->rects(Part::subtitle).value(0).contains(links[0]->rect)) << "the piece lies on its words";
    QTest::mouseClick(hero, Qt::LeftButton, {}, links[0]->rect.center().toPoint());
    EXPECT_EQ(recording->opened, QList<QUrl>{QUrl("https://vorn.test/manual")});
    // Six buttons cannot sit in one row of 388 points: they go on to more rows, each centred, none past the padding.
    const auto placed = hero->items(Part::button);
    ASSERT_EQ(placed.size(), 6);
    // The last button lying lower than the first proves that the row wrapped at least once.
    EXPECT_GT(placed.back()->rect.top(), placed.front()->rect.top());
    for (const auto* item : placed) {
        EXPECT_GE(item->rect.left(), 16);
        EXPECT_LE(item->rect.right(), hero->width() - 16);
    }
}
} // namespace
