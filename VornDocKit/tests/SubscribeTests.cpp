#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackCanary.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Subscribe/SubscribeBlockView.h"
#include "VornDocKit/Blocks/Subscribe/VornSubscribeCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(SubscribeStyle, DestinationPlaceholderPitchAndThePlacard)
{
    const struct {
        std::optional<QString> action, placeholder;
        QString content;
        std::optional<QString> destination;
        QString caption;
        bool usesDefault, empty;
    } cases[] = {
        {"  https://vorn.example/n \n", "me@x.y", "Hi", "https://vorn.example/n", "https://vorn.example/n", false, false},
        {"#", std::nullopt, "", std::nullopt, "no action", true, false},
        {"   ", std::nullopt, "\n ", std::nullopt, "no action", true, true},
        {std::nullopt, "  ", "Pitch", std::nullopt, "no action", true, false},
        {std::nullopt, std::nullopt, "", std::nullopt, "no action", true, true},
    };
    for (const auto& c : cases) {
        const VornSubscribeStyle style = VornSubscribeStyle::resolve(c.action, c.placeholder, c.content);
        EXPECT_EQ(style.action, c.destination) << c.action.value_or("(none)").toStdString();
        EXPECT_EQ(style.actionCaption, c.caption);
        EXPECT_EQ(style.usesDefaultPlaceholder, c.usesDefault);
        EXPECT_EQ(style.isEmpty, c.empty) << c.action.value_or("(none)").toStdString();
        EXPECT_EQ(style.accessibilityLabel, "Subscribe — " + c.caption);
    }
    for (const auto& [typed, sent] : {std::pair<QString, std::optional<QString>>{"  a@b.c  ", "a@b.c"}, {" \n\t", std::nullopt},
                                      {"not an address", "not an address"}})
        EXPECT_EQ(VornSubscribeStyle::submission(typed), sent) << typed.toStdString();
}

TEST(Subscribe, ReturnAndTheButtonHandTheTrimmedAddressAndKeepTheText)
{
    kitTestApp();
    QStringList handed;
    VornSubscribe card({Catalog::subscribeAction(), std::nullopt, Catalog::subscribePitch(), [&](const QString& a) { handed << a; }});
    card.resize(440, card.heightForWidth(440));
    card.show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(card.field(), nullptr);
    EXPECT_EQ(card.field()->placeholderText(), VornSubscribeStyle::defaultPlaceholder);
    EXPECT_FALSE(card.button()->isEnabled());
    EXPECT_EQ(card.button()->drawnOpacity(), 0.45);
    QTest::keyClicks(card.field(), "   ");
    EXPECT_FALSE(card.button()->isEnabled()) << "blanks cannot submit";
    QTest::keyClick(card.field(), Qt::Key_Return);
    EXPECT_TRUE(handed.isEmpty());
    card.field()->clear();
    QTest::keyClicks(card.field(), "  a@b.c  ");
    EXPECT_TRUE(card.button()->isEnabled());
    EXPECT_EQ(card.button()->drawnOpacity(), 1.0);
    QTest::keyClick(card.field(), Qt::Key_Return);
    EXPECT_EQ(handed, QStringList{"a@b.c"});
    QTest::mouseClick(card.button(), Qt::LeftButton);
    EXPECT_EQ(handed, (QStringList{"a@b.c", "a@b.c"})) << "each submit hands it once";
    EXPECT_EQ(card.field()->text(), "  a@b.c  ") << "the card keeps what was typed";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card.button())->text(QAccessible::Description),
              "Subscribe — " + Catalog::subscribeAction());
    // A disabled button shows the accent at 0.45 over the card.
    card.field()->clear();
    Platform::ViewKit::Testing::settleEvents();
    const QImage image = card.grab().toImage();
    const QPoint inside = card.button()->mapTo(&card, QPoint(4, card.button()->height() / 2));
    const QColor seen = image.pixelColor(inside * image.devicePixelRatio());
    const QColor accent = VornDocEnvironment::of(&card).vornTheme.accent, ground = card.fillColor();
    const auto blend = [](double a, double b) { return int(std::lround(a * 0.45 + b * 0.55)); };
    EXPECT_NEAR(seen.red(), blend(accent.red(), ground.red()), 3);
    EXPECT_NEAR(seen.green(), blend(accent.green(), ground.green()), 3);
    EXPECT_NEAR(seen.blue(), blend(accent.blue(), ground.blue()), 3);
}

class SubscribeDocument : public KitDocumentWindow {
protected:
    SubscribeDocument() : KitDocumentWindow(480, 900) {}
};

TEST_F(SubscribeDocument, ADocumentsCardPostsNothingAndKeepsItsTextAcrossAReparse)
{
    LoopbackImageServer server;
    server.script = [](const QByteArray&) { return LoopbackAnswer{200, "text/plain", "ok"}; };
    const QString action = server.url(QStringLiteral("/subscribe")).toString();
    const QString markup = QStringLiteral("::subscribe[action=\"%1\" placeholder=\"you@there\"]\nGet **notified**.\n::\n\n"
                                          "::subscribe[action=\"javascript:alert(1)\"]\n::\n\n::subscribe\n::\n")
                               .arg(action);
    drawDocument(markup);
    QList<SubscribeBlockView*> cards = renderer->findChildren<SubscribeBlockView*>();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->pitch()->plainText(), "Get notified.");
    EXPECT_EQ(static_cast<VornDocLineLimitedText*>(cards[0]->caption())->text(), action);
    EXPECT_EQ(static_cast<VornDocLineLimitedText*>(cards[1]->caption())->text(), "no action") << "a refused script reads no action";
    ASSERT_NE(cards[1]->field(), nullptr);
    ASSERT_NE(cards[2]->placard(), nullptr);
    EXPECT_EQ(cards[2]->placard()->detail(), "no action, no pitch");
    QTest::keyClicks(cards[0]->field(), "a@b.c");
    QTest::keyClick(cards[0]->field(), Qt::Key_Return);
    QTest::mouseClick(cards[0]->button(), Qt::LeftButton);
    drawDocument(QString(markup).replace("notified", "told"));
    cards = renderer->findChildren<SubscribeBlockView*>();
    EXPECT_EQ(cards[0]->email(), "a@b.c") << "a re-parse keeps the typed address";
    EXPECT_TRUE(requestsBeforeCanary(server).isEmpty()) << "nothing reaches the action address";
    grabOnSchemeGround(*window, "vorndockit-subscribe", "document");
}

TEST(SubscribeCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::subscribe();
    EXPECT_EQ(entry.block, "subscribe");
    EXPECT_EQ(entry.glyph, "mail");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSubscribe({.action = VornBlockCatalog::subscribeAction(),
                                                        .placeholder = VornBlockCatalog::subscribePlaceholder(),
                                                        .content = VornBlockCatalog::subscribePitch()})));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::subscribeKnobCode(knobs({})), HOST_CODE(VornSubscribe()));
    const QString sample = Catalog::subscribeAction(), placeholder = Catalog::subscribePlaceholder(), pitch = Catalog::subscribePitch();
    const QString fallback = VornSubscribeStyle::defaultPlaceholder;
    expectStateTable(entry, {"action", "caption", "placeholder", "usesDefaultPlaceholder", "pitch", "isEmpty"},
                     {{"a destination, a placeholder and a pitch", {sample, sample, placeholder, "false", pitch, "false"}},
                      {"a blank placeholder reads " + fallback, {sample, sample, fallback, "true", pitch, "false"}},
                      {"no action — the caption says so", {"—", "no action", fallback, "true", pitch, "false"}},
                      {"a # action is the parser's refusal — no destination", {"—", "no action", fallback, "true", pitch, "false"}},
                      {"an action and no pitch", {sample, sample, fallback, "true", "—", "false"}},
                      {"nothing authored — the placard arm", {"—", "no action", fallback, "true", "—", "true"}}});
    EXPECT_EQ(metricWords(entry).last(), "disabledAlpha=0.45 alpha");
    grabGalleryPictures(entry, Catalog::subscribeExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
