#include "VornDocKit/Blocks/Hero/VornHeroStyle.h"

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

} // namespace
