/*
 * Paints a themed card on a white stage, grabs the stage as an image and compares single pixels
 * with the colours that border, shadow and fill should leave there. Stage sets the theme on itself
 * and the card inside picks it up from there, so a test changes the look by setting another theme
 * on the stage. The colour scheme is shared by the whole process: CardGround forces it to light
 * before a test and lifts that afterwards. After a change of theme, scheme or size, events must be
 * settled before the next grab.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// A white stage with one card of 120 × 80 at (40, 30).
class Stage : public QWidget {
public:
    // QRect's right() and bottom() name the last pixel inside: 40 + 120 - 1 = 159 and 30 + 80 - 1
    // = 109. So right() + 1 is the first pixel outside the card, which the offsets in the tests
    // count on.
    static constexpr QRect cardFrame{40, 30, 120, 80};
    explicit Stage(const VornTheme& theme)
    {
        setFixedSize(220, 150);
        setVornTheme(this, theme);
        card = new QWidget(this);
        card->setGeometry(cardFrame);
        vornCard(card, QColor(200, 220, 255));
        show();
        Grab::settleEvents();
    }
    QWidget* card;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

VornTheme themeWith(qreal borderW, std::optional<VornTheme::ShadowSpec> shadow)
{
    VornTheme theme = VornTheme::vornSimple();
    theme.borderW = borderW;
    theme.cardShadow = shadow;
    return theme;
}

class CardGround : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ColorScheme::shared().force(Scheme::light);
    }
    // An empty optional lifts the forced scheme, so the dark one that some tests switch to does
    // not leak into the next test.
    void TearDown() override { ColorScheme::shared().force(std::nullopt); }
};

const QRgb fill = qRgb(200, 220, 255);

// Within 2 on every channel: the effect composes its offscreen picture with rounding.
::testing::AssertionResult near(QRgb seen, QRgb expected)
{
    // Alpha is left out of the comparison. Against 200, a seen 198 passes and 197 fails.
    const bool close = std::abs(qRed(seen) - qRed(expected)) <= 2 && std::abs(qGreen(seen) - qGreen(expected)) <= 2 &&
                       std::abs(qBlue(seen) - qBlue(expected)) <= 2;
    if (close) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor(seen).name().toStdString() << " is not "
                                         << QColor(expected).name().toStdString();
}

TEST_F(CardGround, NoBorderAtOnePointAndATwoPointBorderInsideTheEdgeAtTwo)
{
    const int midY = Stage::cardFrame.center().y();
    const int left = Stage::cardFrame.left();
    {
        // At width 1 the fill starts in the card's first column, x = 40, so no line is drawn at
        // all.
        Stage stage(themeWith(1, std::nullopt));
        const QImage image = stage.grab().toImage();
        EXPECT_EQ(image.pixel(left - 1, midY), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(left, midY), fill);
        EXPECT_EQ(image.pixel(left + 1, midY), fill);
        Grab::grabBothAppearances(stage, "vorndockit-card", "border-1");
    }
    Stage stage(themeWith(2, std::nullopt));
    const QImage image = stage.grab().toImage();
    // The primary ink (black in the light scheme) at 0.85 over the fill.
    const QRgb ink = qRgb(30, 33, 38);
    EXPECT_EQ(image.pixel(left - 1, midY), qRgb(255, 255, 255));
    // Columns 40 and 41 carry the ink while 39 stays white, so the border grows inward and takes
    // nothing outside the card's frame.
    for (const int x : {left, left + 1}) {
        const QRgb seen = image.pixel(x, midY);
        EXPECT_NEAR(qRed(seen), qRed(ink), 2) << x;
        EXPECT_NEAR(qBlue(seen), qBlue(ink), 2) << x;
    }
    EXPECT_EQ(image.pixel(left + 2, midY), fill);
    EXPECT_EQ(image.pixel(Stage::cardFrame.right() - 2, midY), fill);
    EXPECT_NE(image.pixel(Stage::cardFrame.right(), midY), fill);
    Grab::grabBothAppearances(stage, "vorndockit-card", "border-2");

    // The ink follows the scheme in force when it is drawn.
    ColorScheme::shared().force(Scheme::dark);
    Grab::settleEvents();
    const QImage dark = stage.grab().toImage();
    EXPECT_GT(qRed(dark.pixel(left, midY)), qRed(image.pixel(left, midY)) + 100);
}

TEST_F(CardGround, TheShadowLiesAtItsOffsetInPixels)
{
    const VornTheme::ShadowSpec shadow{6, 8, 0, QColor(255, 0, 0)};
    Stage stage(themeWith(1, shadow));
    const QImage image = stage.grab().toImage();
    const QRect f = Stage::cardFrame;
    const QPoint mid = f.center();
    // The shadow is the card's frame moved by (6, 8), so its right edge is at 159 + 6 = 165 and
    // its bottom at 109 + 8 = 117. Column 166 and row 118 are white again, which also shows that
    // the edge is not blurred.
    EXPECT_TRUE(near(image.pixel(f.right() + 3, mid.y()), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(f.right() + 6, mid.y()), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(f.right() + 7, mid.y()), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(image.pixel(mid.x(), f.bottom() + 8), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(mid.x(), f.bottom() + 9), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(image.pixel(f.left() - 1, mid.y()), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(image.pixel(mid.x(), f.top() - 1), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(image.pixel(mid), fill));
    Grab::grabBothAppearances(stage, "vorndockit-card", "shadow-6-8");

    // A new theme in the environment moves the shadow without a new card.
    setVornTheme(&stage, themeWith(1, VornTheme::ShadowSpec{0, 3, 0, QColor(0, 0, 255)}));
    Grab::settleEvents();
    const QImage moved = stage.grab().toImage();
    // With no sideways offset column 162, red before, is white, while row 109 + 3 = 112 turns
    // blue.
    EXPECT_TRUE(near(moved.pixel(f.right() + 3, mid.y()), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(moved.pixel(mid.x(), f.bottom() + 3), qRgb(0, 0, 255)));
    setVornTheme(&stage, themeWith(1, std::nullopt));
    Grab::settleEvents();
    // Without a shadow the effect itself is gone from the card, not just drawn empty.
    EXPECT_EQ(stage.card->graphicsEffect(), nullptr);
}

// The ground and its shadow are drawn from a picture kept for cards of one size and look: a card that
// grows, or one beside it with another fill or border ink, never shows another card's picture.
TEST_F(CardGround, EveryCardDrawsTheGroundAndShadowOfItsOwnSizeAndLook)
{
    const VornTheme::ShadowSpec shadow{4, 0, 0, QColor(255, 0, 0)};
    Stage stage(themeWith(2, shadow));
    stage.setFixedSize(220, 240);
    auto* other = new QWidget(&stage);
    other->setGeometry(Stage::cardFrame.translated(0, 100));
    vornCard(other, QColor(20, 160, 60));
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    other->show();
    Grab::settleEvents();
    const QRect f = Stage::cardFrame;
    QImage image = stage.grab().toImage();
    EXPECT_TRUE(near(image.pixel(f.center()), fill));
    EXPECT_TRUE(near(image.pixel(other->geometry().center()), qRgb(20, 160, 60)));
    EXPECT_TRUE(near(image.pixel(f.right() + 3, f.center().y()), qRgb(255, 0, 0)));

    stage.card->resize(f.width() + 30, f.height());
    Grab::settleEvents();
    image = stage.grab().toImage();
    // The wider card ends at 159 + 30 = 189 and its shadow at 193: 179 is fill, 192 red and 194
    // white. A picture kept from the old size would end at 159.
    EXPECT_TRUE(near(image.pixel(f.right() + 20, f.center().y()), fill));
    EXPECT_TRUE(near(image.pixel(f.right() + 33, f.center().y()), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image.pixel(f.right() + 35, f.center().y()), qRgb(255, 255, 255)));

    // The two-point border takes the ink of the scheme in force.
    const int edge = image.pixel(f.left(), f.center().y());
    ColorScheme::shared().force(Scheme::dark);
    Grab::settleEvents();
    EXPECT_GT(qRed(stage.grab().toImage().pixel(f.left(), f.center().y())), qRed(edge) + 100);
}

} // namespace
