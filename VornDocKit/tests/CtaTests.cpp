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
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::cta[label=\"Get started\" href=\" /pricing \" primary=true]\n::\n\n"
                                "::cta[label=\"Read more\" href=https://vorn.test/docs]\n::\n\n"
                                "::cta[label=\"Call\" href=\"javascript:alert(1)\"]\n::\n\n::cta[label=\"\" href=\"\"]\n::\n\n"
                                "::cta[label=\"Still have a question? Call us about the rig\" href=/call]\n::\n"));
    const QList<CtaBlockView*> shown = renderer->findChildren<CtaBlockView*>();
    ASSERT_EQ(shown.size(), 5);
    const QStringList hints{"Navigates to /pricing", "Opens https://vorn.test/docs", QString(), QString(), "Navigates to /call"};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QAccessibleInterface* pill = QAccessible::queryAccessibleInterface(shown[i]->pill());
        EXPECT_EQ(pill->role(), QAccessible::Button);
        EXPECT_EQ(pill->text(QAccessible::Description), hints[i]) << i;
        EXPECT_EQ(shown[i]->props().icon, "arrow.up.right");
        // Centred in its row, 8 pt above and below.
        EXPECT_NEAR(shown[i]->pill()->x() + shown[i]->pill()->width() / 2.0, shown[i]->width() / 2.0, 1) << i;
        EXPECT_EQ(shown[i]->pill()->y(), 8);
        EXPECT_EQ(shown[i]->height(), shown[i]->pill()->height() + 16);
        EXPECT_GE(shown[i]->pill()->width(), 160);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown[0]->pill())->text(QAccessible::Name), "Get started");
    EXPECT_EQ(shown[3]->pill()->width(), 160) << "an empty label still draws the least pill, holding the mark";
    EXPECT_GT(shown[4]->pill()->width(), 160) << "a long label widens the pill";
    EXPECT_EQ(shown[0]->style().fill, Fill::accent);
    EXPECT_EQ(shown[1]->style().strokeWidth, 1.5);

    for (CtaBlockView* cta : shown) QTest::mouseClick(cta->pill(), Qt::LeftButton, {}, QPoint(10, 10));
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 2);
    EXPECT_EQ(navigations[0][0].toString(), "/pricing");
    EXPECT_EQ(navigations[1][0].toString(), "/call");
    ASSERT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(recording->opened[0], QUrl("https://vorn.test/docs"));

    // An inert href keeps the hand: the adapter always gives the pill its press.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(shown[2]->pill(), &enter);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QCoreApplication::sendEvent(shown[2]->pill(), &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    grabOnSchemeGround(*window, "vorndockit-cta", "document");
}

TEST(CtaView, WithoutAnActionThePillWearsNoHandAndAMissingMarkDrawsNone)
{
    kitTestApp();
    QWidget host;
    auto* bare = new VornCta({QStringLiteral("Book a Fitting"), false, std::nullopt, QString(), nullptr}, &host);
    EXPECT_FALSE(bare->style().showsIcon);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(bare->pill(), &enter);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    auto* phone = new VornCta({QStringLiteral("Call"), true, QStringLiteral("phone"), QString(), [] {}}, &host);
    EXPECT_TRUE(phone->style().showsIcon);
    QCoreApplication::sendEvent(phone->pill(), &enter);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(phone->pill(), &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A heavy border thickens the secondary outline; the primary has none.
    VornTheme heavy = VornTheme::vornSimple();
    heavy.borderW = 3;
    setVornTheme(&host, heavy);
    EXPECT_EQ(bare->style().strokeWidth, 3);
    EXPECT_EQ(phone->style().strokeWidth, 0);
}

} // namespace
