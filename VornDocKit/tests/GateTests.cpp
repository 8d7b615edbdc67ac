/*
 * Checks the gate card at three levels: the style resolved from optional texts, the widget built
 * from props, and a gate parsed from VornDoc markup and drawn through a block registry. The widget
 * tests get a themed, settled card from shown() and find its parts by object name. Throughout, the
 * submit button is expected to stay disabled, and its spoken name says so.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Gate/GateBlockView.h"
#include "VornDocKit/Blocks/Gate/VornGate.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Primitives/VornDocSubmitFace.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
using Platform::ViewKit::Shape;
namespace Grab = Platform::ViewKit::Testing;

namespace {

using GateText = std::optional<QString>;

TEST(GateStyle, Resolve)
{
    // The three flags in an expected style tell whether title, subtitle and error are drawn, in
    // that order; field label, button text and the button's spoken name follow. Labels are trimmed
    // and fall back to a default when nothing is left: "  PIN  " gives "PIN", " " gives "Unlock".
    // The spoken name is built from the resolved button text.
    const struct {
        GateText title, subtitle, fieldLabel, submitLabel, error;
        VornGateStyle style;
    } cases[] = {
        {{}, {}, {}, {}, {}, {false, false, false, "Access code", "Unlock", "Unlock — preview, disabled"}},
        {"Private preview", "Enter the code from your invite email.", "Access code", "Enter", {},
         {true, true, false, "Access code", "Enter", "Enter — preview, disabled"}},
        {{}, {}, "  ", " ", {}, {false, false, false, "Access code", "Unlock", "Unlock — preview, disabled"}},
        {{}, {}, "  PIN  ", "\tGo", {}, {false, false, false, "PIN", "Go", "Go — preview, disabled"}},
        {{}, {}, {}, {}, "That code was not recognized.", {false, false, true, "Access code", "Unlock", "Unlock — preview, disabled"}},
        {{}, {}, {}, {}, "   ", {false, false, false, "Access code", "Unlock", "Unlock — preview, disabled"}},
        // Line breaks are not trimmed; other horizontal spaces are.
        {"\n", "\u2003\u00A0", {}, "\nGo", {}, {true, false, false, "Access code", "\nGo", "\nGo — preview, disabled"}},
    };
    for (const auto& c : cases) {
        const VornGateStyle style = VornGateStyle::resolve(c.title, c.subtitle, c.fieldLabel, c.submitLabel, c.error);
        // The spoken name is printed on failure as a hint to which row broke.
        EXPECT_EQ(style, c.style) << style.submitAccessibilityLabel.toStdString();
        // Holds for each row, so no combination of authored texts may enable the button.
        EXPECT_FALSE(style.isSubmitEnabled());
    }
}

class GateCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ColorScheme::shared().force(Scheme::light);
    }
    void TearDown() override { ColorScheme::shared().force(std::nullopt); }

    // The theme is set before the size hint is read, so the height is that of the themed card at
    // its preferred size, and both are in place before the first show.
    static std::unique_ptr<VornGate> shown(VornGate::Props props, const VornTheme& theme = VornTheme::vornSimple())
    {
        auto gate = std::make_unique<VornGate>(std::move(props));
        setVornTheme(gate.get(), theme);
        gate->resize(420, gate->sizeHint().height());
        gate->show();
        Grab::settleEvents();
        return gate;
    }
    // Yields null for an unknown name, and callers dereference it directly: the optional labels
    // must exist even when they are hidden.
    static QLabel* label(const VornGate& gate, const char* name) { return gate.findChild<QLabel*>(QString::fromLatin1(name)); }
};

// Changes two radii and keeps the rest of the simple theme, so a difference in a test comes from
// the chip radius or the button radius.
VornTheme withRadii(double chip, double button)
{
    VornTheme theme = VornTheme::vornSimple();
    theme.radiusChip = chip;
    theme.radiusBtn = button;
    return theme;
}

TEST_F(GateCard, OnlyAnActionDrawsTheWholeCardWithItsDefaults)
{
    // The props are positional: title, subtitle, action, field label, submit label, error. The
    // action is a plain string; the other five are optional.
    auto gate = shown({std::nullopt, std::nullopt, QString(), std::nullopt, std::nullopt, std::nullopt});
    EXPECT_FALSE(label(*gate, "gate.title")->isVisible());
    EXPECT_FALSE(label(*gate, "gate.subtitle")->isVisible());
    EXPECT_FALSE(label(*gate, "gate.error")->isVisible());
    EXPECT_EQ(label(*gate, "gate.fieldLabel")->text(), QStringLiteral("Access code"));
    auto* button = qobject_cast<QAbstractButton*>(gate->submitButton());
    EXPECT_EQ(button->text(), QStringLiteral("Unlock"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Unlock — preview, disabled"));
    QWidget* field = gate->findChild<QWidget*>(QStringLiteral("gate.field"));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Access code"));
    // The field is a single item to assistive technology: it carries the label as its name and
    // exposes no children that would be announced separately.
    EXPECT_EQ(spoken->childCount(), 0);
}

TEST_F(GateCard, AuthoredTextsAreDrawnAsWritten)
{
    // For title and subtitle, trimming decides whether the text is drawn, not what is drawn: the
    // padded title keeps its spaces, while the blank subtitle stays hidden.
    auto gate = shown({QStringLiteral("  Members only  "), QStringLiteral("   "), QStringLiteral("/verify"), QStringLiteral("Access code"),
                       QStringLiteral("Enter"), QStringLiteral("That code was not recognized.")});
    EXPECT_TRUE(label(*gate, "gate.title")->isVisible());
    EXPECT_EQ(label(*gate, "gate.title")->text(), QStringLiteral("  Members only  "));
    EXPECT_FALSE(label(*gate, "gate.subtitle")->isVisible());
    EXPECT_TRUE(label(*gate, "gate.error")->isVisible());
    // The error sits under the field.
    EXPECT_GT(label(*gate, "gate.error")->y(), gate->findChild<QWidget*>(QStringLiteral("gate.field"))->geometry().bottom());
    EXPECT_EQ(gate->submitButton()->accessibleName(), QStringLiteral("Enter — preview, disabled"));
}

TEST_F(GateCard, LockCornersFollowTheChipRadiusButNotThePillSentinel)
{
    // Exactly 999 is the pill value and falls back to the button radius, 8. It is not a threshold:
    // 998 is used as it stands.
    EXPECT_EQ(VornGate::lockCornerRadius(withRadii(999, 8)), 8);
    EXPECT_EQ(VornGate::lockCornerRadius(withRadii(12, 8)), 12);
    EXPECT_EQ(VornGate::lockCornerRadius(withRadii(998, 8)), 998);
    // Two points in from the corner lies inside an 8-point corner and outside a 12-point one.
    const auto tintedNearCorner = [this](double chip) {
        auto gate = shown({QStringLiteral("Members only"), std::nullopt, QStringLiteral("/verify"), std::nullopt, std::nullopt,
                           std::nullopt},
                          withRadii(chip, 8));
        QWidget* lock = gate->findChild<QWidget*>(QStringLiteral("gate.lock"));
        const QImage image = gate->grab().toImage();
        // At one pixel per point, the centre of pixel (2, 2) lies 5.5·√2, about 7.8, from the
        // centre of an 8-point corner and so inside it. For a 12-point corner it is 9.5·√2, about
        // 13.4, and so outside.
        const QPoint corner = lock->mapTo(gate.get(), QPoint(2, 2));
        // Four points left of the lock, on the bare card, which gives the color to compare with.
        const QPoint card = lock->mapTo(gate.get(), QPoint(-4, 18));
        return image.pixel(corner) != image.pixel(card);
    };
    EXPECT_TRUE(tintedNearCorner(999));
    EXPECT_FALSE(tintedNearCorner(12));
}

TEST_F(GateCard, CapsuleButtonFromRadiusOneHundred)
{
    auto capsule = shown({}, withRadii(8, 100));
    // The cast is unchecked and relies on the submit button being a VornDocSubmitFace. A button
    // radius of 100 becomes a capsule; 99 is still a rounded shape with that radius.
    EXPECT_EQ(static_cast<VornDocSubmitFace*>(capsule->submitButton())->shape().kind, Shape::Kind::capsule);
    auto rounded = shown({}, withRadii(8, 99));
    const Shape shape = static_cast<VornDocSubmitFace*>(rounded->submitButton())->shape();
    EXPECT_EQ(shape.kind, Shape::Kind::rounded);
    EXPECT_EQ(shape.radius, 99);
}

TEST_F(GateCard, ClicksChangeNothing)
{
    auto gate = shown({QStringLiteral("Members only"), std::nullopt, QStringLiteral("/verify"), std::nullopt, std::nullopt,
                       std::nullopt});
    // Taken before any input, so the later comparison of whole images also catches a focus ring, a
    // pressed look or typed characters.
    const QImage before = gate->grab().toImage();
    for (const char* part : {"gate.lock", "gate.field", "gate.submit"}) {
        QWidget* widget = gate->findChild<QWidget*>(QString::fromLatin1(part));
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::keyClicks(widget, QStringLiteral("1234"));
    }
    Grab::settleEvents();
    EXPECT_EQ(gate->grab().toImage(), before);
    EXPECT_FALSE(gate->submitButton()->isEnabled());
}

TEST_F(GateCard, ADocumentsGateThroughTheDispatcher)
{
    // The kit's views are registered in a registry of this test's own, built over the shared one.
    // It is declared before the renderer that uses it, so it is destroyed after it.
    BlockRegistry registry(&BlockRegistry::shared());
    registerKitBlockViews(registry);
    VornDocInlineRenderer renderer(nullptr, {}, registry);
    renderer.resize(420, 400);
    renderer.show(DefaultVornDocParser().parseVornDoc(QStringLiteral(
        "::gate[title=\"Private preview\" action=\"/verify\" field=\"Access code\" submit=\"Enter\"]\n"
        "Enter the code from your invite email.\n::\n")));
    // Qualified because the renderer's own show() takes parsed blocks; this call makes the widget
    // visible.
    renderer.QWidget::show();
    Grab::settleEvents();
    auto* view = renderer.findChild<GateBlockView*>(QStringLiteral("vorndoc.gate"));
    ASSERT_NE(view, nullptr);
    // The block's attributes become title, action, field label and submit label, its body text
    // becomes the subtitle, and the error stays unset.
    EXPECT_EQ(view->gate()->props(),
              (VornGate::Props{QStringLiteral("Private preview"), QStringLiteral("Enter the code from your invite email."),
                               QStringLiteral("/verify"), QStringLiteral("Access code"), QStringLiteral("Enter"), std::nullopt}));
    EXPECT_EQ(view->gate()->submitButton()->accessibleName(), QStringLiteral("Enter — preview, disabled"));
}

} // namespace
