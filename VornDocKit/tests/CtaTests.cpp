/*
 * Checks the call to action from its style rule up to presses in a drawn document. The style picks
 * fill, tint and outline from the primary flag and the theme's border width; the block adapter
 * adds the hint and the press. A relative address goes to the document navigator and a web address
 * to the link service, so the document test listens at both ends. The hand is an application-wide
 * override cursor, so the tests send the pointer away again before they finish.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Cta/CtaBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using namespace VornDocKit;
using Fill = VornCtaStyle::Fill;
using Tint = VornCtaStyle::Tint;

namespace {

// A primary pill is filled and has no outline, whatever the border. Otherwise the outline is the
// theme's border but at least 1.5, so 1 gives 1.5 and 3 stays 3. The NaN row must give 1.5 as
// well: every ordering comparison with NaN is false, and the result has to be the lower limit
// rather than NaN.
TEST(CtaStyle, FilledOrOutlinedWithTheThinnestOutlineAPointAndAHalf)
{
    struct Case {
        bool primary, icon;
        qreal border;
        VornCtaStyle style;
    };
    const Case cases[] = {
        {true, true, 3, {Fill::accent, Tint::onAccent, false, 0, true}},
        {true, false, 1, {Fill::accent, Tint::onAccent, false, 0, false}},
        {false, true, 1, {Fill::clear, Tint::accent, true, 1.5, true}},
        {false, true, 3, {Fill::clear, Tint::accent, true, 3, true}},
        {false, false, std::numeric_limits<qreal>::quiet_NaN(), {Fill::clear, Tint::accent, true, 1.5, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(VornCtaStyle::resolve(c.primary, c.icon, c.border), c.style) << c.border;
    // Each value must survive the trip to its raw name and back. The names are matched by exact
    // case, as the two refusals below show.
    for (const Fill fill : {Fill::accent, Fill::clear}) EXPECT_EQ(ctaFillFromRaw(rawValue(fill)), fill);
    for (const Tint tint : {Tint::onAccent, Tint::accent}) EXPECT_EQ(ctaTintFromRaw(rawValue(tint)), tint);
    EXPECT_EQ(ctaFillFromRaw(u"Accent"), std::nullopt);
    EXPECT_EQ(ctaTintFromRaw(u"onaccent"), std::nullopt);
}

class CtaDocument : public KitDocumentWindow {
protected:
    CtaDocument() : KitDocumentWindow(520, 900) {}
};

TEST_F(CtaDocument, ThePillItsHintAndItsPress)
{
    // Keeps the addresses it is asked to open in a list, which the test reads after the presses.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // A spy records only from its creation, so it has to stand before the presses.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // Five cases: a path with spaces around it, a web address, a script address, nothing at all
    // and a long label.
    drawDocument(QStringLiteral("::cta[label=\"Get started\" href=\" /pricing \" primary=true]\n::\n\n"
                                "::cta[label=\"Read more\" href=https://vorn.test/docs]\n::\n\n"
                                "::cta[label=\"Call\" href=\"javascript:alert(1)\"]\n::\n\n::cta[label=\"\" href=\"\"]\n::\n\n"
                                "::cta[label=\"Still have a question? Call us about the rig\" href=/call]\n::\n"));
    const QList<CtaBlockView*> shown = renderer->findChildren<CtaBlockView*>();
    ASSERT_EQ(shown.size(), 5);
    // In document order. The spaces around the first address are trimmed, and the script address
    // and the empty one get no hint because pressing them leads nowhere.
    const QStringList hints{"Navigates to /pricing", "Opens https://vorn.test/docs", QString(), QString(), "Navigates to /call"};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(shown[i]);
        ASSERT_EQ(view->childCount(), 1) << i;
        QAccessibleInterface* pill = view->child(0);
        EXPECT_EQ(pill->role(), QAccessible::Button);
        EXPECT_EQ(pill->text(QAccessible::Description), hints[i]) << i;
        EXPECT_EQ(shown[i]->props().icon, "arrow.up.right");
        // Centred in its row, 8 pt above and below.
        const QRectF box = shown[i]->pillRect();
        EXPECT_NEAR(box.center().x(), shown[i]->width() / 2.0, 1) << i;
        EXPECT_EQ(box.top(), 8);
        // The height is the pill plus 8 above and 8 below.
        EXPECT_EQ(shown[i]->height(), box.height() + 16);
        EXPECT_GE(box.width(), 160);
        EXPECT_GE(shown[i]->minimumSizeHint().width(), 160) << "a call to action is at least 160 pt wide";
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown[0])->child(0)->text(QAccessible::Name), "Get started");
    EXPECT_EQ(shown[3]->pillRect().width(), 160) << "an empty label still draws the least pill, holding the mark";
    EXPECT_GT(shown[4]->pillRect().width(), 160) << "a long label widens the pill";
    EXPECT_EQ(shown[0]->style().fill, Fill::accent);
    EXPECT_EQ(shown[1]->style().strokeWidth, 1.5);

    // Presses all five just inside the pill's corner. Two paths reach the navigator, one web
    // address reaches the link service, and the script and empty addresses reach neither.
    for (CtaBlockView* cta : shown) QTest::mouseClick(cta, Qt::LeftButton, {}, (cta->pillRect().topLeft() + QPointF(10, 10)).toPoint());
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 2);
    EXPECT_EQ(navigations[0][0].toString(), "/pricing");
    EXPECT_EQ(navigations[1][0].toString(), "/call");
    ASSERT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(recording->opened[0], QUrl("https://vorn.test/docs"));

    // An inert href keeps the hand: the adapter always gives the pill its press. The pointer starts off
    // the pill, wherever an earlier test left it.
    QTest::mouseMove(shown[2], QPoint(1, 1));
    EXPECT_FALSE(shown[2]->handShown());
    QTest::mouseMove(shown[2], shown[2]->pillRect().center().toPoint());
    EXPECT_TRUE(shown[2]->handShown());
    // Without an override cursor Qt returns null, so this must hold before the shape is read.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // Sent by hand to take the hand away. The override cursor belongs to the application and would
    // otherwise last into later tests.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(shown[2], &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    grabOnSchemeGround(*window, "vorndockit-cta", "document");
}

TEST(CtaView, WithoutAnActionThePillWearsNoHandAndAMissingMarkDrawsNone)
{
    kitTestApp();
    QWidget host;
    // No action is given, and the outlined pill names no mark. Both pills are children of the
    // host, which deletes them when it goes out of scope.
    auto* bare = new VornCta({QStringLiteral("Book a Fitting"), false, std::nullopt, QString(), nullptr}, &host);
    auto* phone = new VornCta({QStringLiteral("Call"), true, QStringLiteral("phone"), QString(), [] {}}, &host);
    host.resize(400, 200);
    // Each view spans all 400 points while its pill is narrower, which leaves room to rest the
    // pointer off the pill.
    bare->setGeometry(0, 0, 400, bare->sizeHint().height());
    phone->setGeometry(0, 100, 400, phone->sizeHint().height());
    host.show();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_FALSE(bare->style().showsIcon);
    // Each pointer starts off its pill, wherever an earlier test left it.
    QTest::mouseMove(bare, QPoint(1, 1));
    QTest::mouseMove(bare, bare->pillRect().center().toPoint());
    EXPECT_FALSE(bare->handShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The result -1 means nothing can be pressed at that point, even though it is the middle of
    // the pill.
    EXPECT_EQ(bare->pressableAt(bare->pillRect().center()), -1) << "no action: nothing to press";
    EXPECT_TRUE(phone->style().showsIcon);
    QTest::mouseMove(phone, QPoint(1, 1));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseMove(phone, phone->pillRect().center().toPoint());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(phone, &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A heavy border thickens the secondary outline; the primary has none.
    VornTheme heavy = VornTheme::vornSimple();
    heavy.borderW = 3;
    // Set on the host after both pills are shown, and each must then report the new outline
    // without being rebuilt: 3 is above the 1.5 limit and is used as it is, while the filled pill
    // stays at 0.
    setVornTheme(&host, heavy);
    EXPECT_EQ(bare->style().strokeWidth, 3);
    EXPECT_EQ(phone->style().strokeWidth, 0);
}

} // namespace
