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
    for (const char* raw : {"Left", " left", "centre", ""}) EXPECT_EQ(VornHeroAligns::fromRaw(QString::fromLatin1(raw)), std::nullopt) << raw;
    EXPECT_EQ(VornHeroAligns::horizontal(Align::left), Qt::AlignLeading);
    EXPECT_EQ(VornHeroAligns::horizontal(Align::center), Qt::AlignHCenter);
    EXPECT_EQ(VornHeroAligns::horizontal(Align::right), Qt::AlignTrailing);
}

TEST(HeroStyle, ResolvingCarriesTheCallersDecisionsAndNeverCapsTheButtons)
{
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
    for (const auto& [text, expected] : present) EXPECT_EQ(VornHero::present(text), expected);
    const std::pair<QString, bool> bodies[] = {{QString(), false}, {" \n\t\r\n", false}, {"\n a \n", true}};
    for (const auto& [text, expected] : bodies) EXPECT_EQ(VornHero::hasBody(text), expected) << text.toStdString();
    // A secondary outline is the theme's border, never thinner than a point and a half.
    VornTheme thin = VornTheme::vornSimple();
    thin.borderW = 1;
    EXPECT_EQ(VornHeroButtonView::outlineWidth(thin), 1.5);
    VornTheme thick = thin;
    thick.borderW = 3;
    EXPECT_EQ(VornHeroButtonView::outlineWidth(thick), 3);
}

class HeroDocument : public KitDocumentWindow {
protected:
    HeroDocument() : KitDocumentWindow(700, 900) {}
    void setSizeClass(VornDocSizeClass sizeClass)
    {
        setVornDocSizeClass(window.get(), sizeClass);
        Platform::ViewKit::Testing::settleEvents();
    }
};

TEST_F(HeroDocument, ButtonsStackOnAPhoneSitInARowWiderAndPressThroughTheLinkRule)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::hero[align=left badge=New]\n# Build faster\nLess code, more songs.\n"
                                "[Start](/start){.primary}\n[Docs](https://vorn.test/docs)\n[Start](#)\n"
                                "[Run](javascript:alert(1))\n[Files](file:///etc/passwd)\n::\n\n::hero\n::\n"));
    const auto views = renderer->findChildren<HeroBlockView*>();
    ASSERT_EQ(views.size(), 2);
    VornHero* hero = views[0];
    EXPECT_EQ(hero->style().align, VornHeroStyle::Align::left);
    EXPECT_TRUE(hero->findChild<QWidget*>("vorndoc.hero.badge"));
    EXPECT_EQ(views[1]->height(), 48) << "nothing authored: an empty tinted card, its padding alone";
    EXPECT_FALSE(views[1]->findChild<QWidget*>("vorndoc.hero.actions.stacked"));

    // No size class set is a phone: the buttons stack, each as wide as the group.
    QWidget* group = hero->findChild<QWidget*>("vorndoc.hero.actions.stacked");
    ASSERT_TRUE(group);
    const auto buttons = group->findChildren<QWidget*>("vorndoc.hero.button");
    ASSERT_EQ(buttons.size(), 5) << "two buttons of one label both show";
    for (QWidget* button : buttons) EXPECT_EQ(button->width(), group->width());
    EXPECT_EQ(group->width(), hero->width() - 32);
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(buttons[0]);
    EXPECT_EQ(first->role(), QAccessible::Button);
    EXPECT_EQ(first->text(QAccessible::Name), "Start");
    grabOnSchemeGround(*window, "vorndockit-hero", "document-mobile");

    for (QWidget* button : buttons) QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8));
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1) << "only the route navigates";
    EXPECT_EQ(navigations[0][0].toString(), "/start");
    ASSERT_EQ(recording->opened.size(), 1) << "only the web address opens; \"#\", javascript: and file: stay inert";
    EXPECT_EQ(recording->opened[0], QUrl("https://vorn.test/docs"));

    // Wider pages put the buttons in a row, each as wide as its words.
    for (const VornDocSizeClass wider : {VornDocSizeClass::tablet, VornDocSizeClass::desktop}) {
        setSizeClass(wider);
        QWidget* row = hero->findChild<QWidget*>("vorndoc.hero.actions.row");
        ASSERT_TRUE(row);
        EXPECT_FALSE(hero->findChild<QWidget*>("vorndoc.hero.actions.stacked"));
        const auto inRow = row->findChildren<QWidget*>("vorndoc.hero.button");
        ASSERT_EQ(inRow.size(), 5);
        EXPECT_EQ(inRow[0]->y(), inRow[1]->y());
        EXPECT_LT(inRow[0]->width(), row->width() / 2);
        EXPECT_EQ(row->x(), 16) << "on the hero's leading edge, as it is aligned";
    }
    grabOnSchemeGround(*window, "vorndockit-hero", "document-desktop");
}

} // namespace
