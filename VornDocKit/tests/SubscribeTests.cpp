/*
 * Follows a subscribe card from its authored values to what a reader can do with it. The style
 * turns action, placeholder and pitch into a caption and flags, and the later tests look for those
 * same words in the live card, its spoken names and the catalog's states. The card hands the typed
 * address to a callback given by its maker, and the document test submits against a local server
 * to show that a parsed card sends nothing. The tests share no state, but inside a test the steps
 * build on each other, because the field's text decides whether the button works.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackCanary.h"
#include "VornDocKit/Blocks/Subscribe/SubscribeBlockView.h"
#include "VornDocKit/Blocks/Subscribe/VornSubscribeCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(SubscribeStyle, DestinationPlaceholderPitchAndThePlacard)
{
    // Three inputs, then what they should resolve to. The destination is what can be used, while
    // isEmpty looks at what was written: "#" with no content gives no destination but is not
    // empty, whereas three blanks with blank content are. A blank placeholder counts as none, so
    // the default is used.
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
        // The spoken label is built from the caption, so without a destination it reads "Subscribe
        // — no action".
        EXPECT_EQ(style.accessibilityLabel, "Subscribe — " + c.caption);
    }
    // Only trimming and the blank check apply. Text that is no address goes through as typed, so
    // whoever receives it has to judge its form.
    for (const auto& [typed, sent] : {std::pair<QString, std::optional<QString>>{"  a@b.c  ", "a@b.c"}, {" \n\t", std::nullopt},
                                      {"not an address", "not an address"}})
        EXPECT_EQ(VornSubscribeStyle::submission(typed), sent) << typed.toStdString();
}

// The card's button as a screen reader meets it.
QAccessibleInterface* subscribeButton(VornSubscribe& card)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&card);
    // Looks for the role and not a position, so the order of the children can change without
    // breaking the callers. The result is null when the card has no interface or no such child,
    // which is why the test asserts it before reading its state.
    for (int i = 0; reader && i < reader->childCount(); ++i)
        if (reader->child(i)->role() == QAccessible::Button) return reader->child(i);
    return nullptr;
}

TEST(Subscribe, ReturnAndTheButtonHandTheTrimmedAddressAndKeepTheText)
{
    kitTestApp();
    QStringList handed;
    // The callback appends to the list, so the list's length counts submissions and its entries
    // show what was handed over. It is captured by reference and therefore has to be declared
    // before the card.
    VornSubscribe card({Catalog::subscribeAction(), std::nullopt, Catalog::subscribePitch(), [&](const QString& a) { handed << a; }});
    // The height is the one the card asks for at 440, which the padding checks further down depend
    // on.
    card.resize(440, card.heightForWidth(440));
    card.show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(card.field(), nullptr);
    EXPECT_EQ(card.field()->placeholderText(), VornSubscribeStyle::defaultPlaceholder);
    // Read in order: the pitch, the field as itself, the button; the caption is drawn only.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&card);
    EXPECT_EQ(reader->role(), QAccessible::Grouping);
    EXPECT_EQ(reader->text(QAccessible::Name), "Subscribe");
    ASSERT_EQ(reader->childCount(), 3);
    EXPECT_EQ(reader->child(0)->role(), QAccessible::Client);
    EXPECT_EQ(reader->child(0)->text(QAccessible::Name), Catalog::subscribePitch());
    EXPECT_EQ(reader->child(1)->object(), card.field());
    // With no authored placeholder the default serves twice, as the hint in the field and as the
    // name a reader hears for it.
    EXPECT_EQ(reader->child(1)->text(QAccessible::Name), VornSubscribeStyle::defaultPlaceholder);
    EXPECT_EQ(reader->child(2)->role(), QAccessible::Button);
    EXPECT_FALSE(card.buttonEnabled());
    // The same 0.45 is used for the colour blend at the end of this test and printed by the
    // catalog as disabledAlpha, so the three have to change together.
    EXPECT_EQ(card.buttonOpacity(), 0.45);
    ASSERT_NE(subscribeButton(card), nullptr);
    EXPECT_TRUE(subscribeButton(card)->state().disabled);
    QTest::keyClicks(card.field(), "   ");
    EXPECT_FALSE(card.buttonEnabled()) << "blanks cannot submit";
    // Return and the mouse are separate ways to submit, so both are tried while the field holds
    // only blanks.
    QTest::keyClick(card.field(), Qt::Key_Return);
    QTest::mouseClick(&card, Qt::LeftButton, {}, card.buttonRect().center());
    EXPECT_TRUE(handed.isEmpty());
    // Without this the three blanks would stay in front, and the later check for exactly two
    // blanks on either side of the address would fail.
    card.field()->clear();
    QTest::keyClicks(card.field(), "  a@b.c  ");
    EXPECT_TRUE(card.buttonEnabled());
    EXPECT_EQ(card.buttonOpacity(), 1.0);
    EXPECT_FALSE(subscribeButton(card)->state().disabled);
    QTest::keyClick(card.field(), Qt::Key_Return);
    EXPECT_EQ(handed, QStringList{"a@b.c"});
    QTest::mouseClick(&card, Qt::LeftButton, {}, card.buttonRect().center());
    EXPECT_EQ(handed, (QStringList{"a@b.c", "a@b.c"})) << "each submit hands it once";
    subscribeButton(card)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(handed.size(), 3) << "a reader's press submits too";
    // Trimming touches only the copy that is handed over. The field keeps its blanks even after
    // three submissions.
    EXPECT_EQ(card.field()->text(), "  a@b.c  ") << "the card keeps what was typed";
    EXPECT_EQ(subscribeButton(card)->text(QAccessible::Name), "Subscribe");
    EXPECT_EQ(subscribeButton(card)->text(QAccessible::Description), "Subscribe — " + Catalog::subscribeAction());
    // The field sits beside the button, both inside the padding, the caption under them.
    const QRect field = card.field()->geometry(), button = card.buttonRect();
    // QRect edges are inclusive, so the gap is one less than the difference. A field ending at 99
    // beside a button starting at 108 leaves 8. In the card 440 wide, the button's last column is
    // 423, which leaves columns 424 to 439 as the padding of 16.
    EXPECT_EQ(button.left() - field.right() - 1, 8);
    EXPECT_EQ(button.right(), card.width() - 16 - 1);
    EXPECT_EQ(field.center().y(), button.center().y());
    // The taller of the field and the button sets the bottom of the row, and the caption's gap of
    // 10 is counted from there.
    EXPECT_EQ(card.captionRect().top() - std::max(field.bottom(), button.bottom()) - 1, 10);
    EXPECT_EQ(card.height() - card.captionRect().bottom() - 1, 16);
    // A long destination stays on one line, cut in the middle.
    const QString longAction = "https://newsletters.vorn.example/lists/" + QString(40, 'x') + "/join";
    VornSubscribe narrow({longAction, std::nullopt, {}, {}});
    narrow.resize(220, narrow.heightForWidth(220));
    const QString shown = narrow.captionText();
    EXPECT_TRUE(shown.startsWith("https://") && shown.endsWith("/join") && shown.contains(QChar(0x2026))) << shown.toStdString();
    // The width is measured in the monospaced meta font, so this check holds only while the
    // caption is drawn in that font too.
    EXPECT_LE(QFontMetricsF(VornDocTypography::monospaced(VornDocTypography::meta())).horizontalAdvance(shown), narrow.captionRect().width());
    // A disabled button shows the accent at 0.45 over the card.
    card.field()->clear();
    Platform::ViewKit::Testing::settleEvents();
    const QImage image = card.grab().toImage();
    // The blend below is true only where plain fill is drawn, so the sample sits 4 in from the
    // left edge at half height, away from the corners.
    const QPoint inside(button.left() + 4, button.center().y());
    // The picture is in device pixels and the point in logical ones. At a ratio of 2 the point
    // (300, 90) is read at (600, 180).
    const QColor seen = image.pixelColor(inside * image.devicePixelRatio());
    const QColor accent = VornDocEnvironment::of(&card).vornTheme.accent, ground = vornSecondaryBackground.resolve(&card);
    // Expected channel for the accent at 0.45 over the ground: 200 over 100 gives 90 + 55 = 145.
    // The checks allow 3 either way for rounding while painting.
    const auto blend = [](double a, double b) { return int(std::lround(a * 0.45 + b * 0.55)); };
    EXPECT_NEAR(seen.red(), blend(accent.red(), ground.red()), 3);
    EXPECT_NEAR(seen.green(), blend(accent.green(), ground.green()), 3);
    EXPECT_NEAR(seen.blue(), blend(accent.blue(), ground.blue()), 3);
}

// Tab goes from the pitch's link to the field, then to the button while it can submit, then on out of the
// card; Backtab comes back the same way.
TEST(Subscribe, TabWalksThePitchLinksTheFieldAndTheButton)
{
    kitTestApp();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    before->setObjectName("before");
    auto* card = new VornSubscribe({Catalog::subscribeAction(), std::nullopt, "Read [the terms](https://vorn.example/terms) first.", {}});
    auto* after = new QLineEdit;
    after->setObjectName("after");
    column->addWidget(before);
    column->addWidget(card);
    column->addWidget(after);
    window.resize(440, 320);
    window.show();
    // Focus moves only in an active window. Without this wait focusWidget() could be null, and the
    // keys would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The link and the button are painted items, so while either has focus Qt reports the card
    // itself and focusedItem() tells which part it is. The field is a widget of its own and is
    // known by its object name.
    const auto where = [&]() -> std::string {
        QWidget* focus = QApplication::focusWidget();
        if (focus == card && card->focusedItem() >= 0)
            return "card:" + std::to_string(card->laidOut().items[size_t(card->focusedItem())].part);
        return focus ? focus->objectName().toStdString() : "none";
    };
    const std::string link = "card:" + std::to_string(int(VornSubscribe::Part::link));
    const std::string button = "card:" + std::to_string(int(VornSubscribe::Part::button));
    // Sends each key to whatever holds focus at that moment, as a user's keyboard would, and notes
    // where focus went after every step.
    const auto walk = [&](Qt::Key key, int steps) {
        std::vector<std::string> seen;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            seen.push_back(where());
        }
        return seen;
    };
    // The four walks below are chained: each starts where the last one ended, first at "before",
    // then at "after". Changing a step count shifts every walk that follows.
    before->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(walk(Qt::Key_Tab, 3), (std::vector<std::string>{link, "subscribe.field", "after"})) << "a blank field: no button stop";
    EXPECT_EQ(walk(Qt::Key_Backtab, 3), (std::vector<std::string>{"subscribe.field", link, "before"}));
    // Setting the text in code is enough to enable the button, so it becomes a stop and both walks
    // need four steps instead of three.
    card->field()->setText("a@b.c");
    EXPECT_EQ(walk(Qt::Key_Tab, 4), (std::vector<std::string>{link, "subscribe.field", button, "after"}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 4), (std::vector<std::string>{button, "subscribe.field", link, "before"}));
}

class SubscribeDocument : public KitDocumentWindow {
protected:
    SubscribeDocument() : KitDocumentWindow(480, 900) {}
};

TEST_F(SubscribeDocument, ADocumentsCardPostsNothingAndKeepsItsTextAcrossAReparse)
{
    // The action points at a server that really answers, so a stray request would arrive and be
    // counted instead of failing unnoticed.
    LoopbackImageServer server;
    server.script = [](const QByteArray&) { return LoopbackAnswer{200, "text/plain", "ok"}; };
    const QString action = server.url(QStringLiteral("/subscribe")).toString();
    // Three cards: one with everything, one whose action is a script and which has no pitch, and
    // one with nothing authored.
    const QString markup = QStringLiteral("::subscribe[action=\"%1\" placeholder=\"you@there\"]\nGet **notified**.\n::\n\n"
                                          "::subscribe[action=\"javascript:alert(1)\"]\n::\n\n::subscribe\n::\n")
                               .arg(action);
    drawDocument(markup);
    QList<SubscribeBlockView*> cards = renderer->findChildren<SubscribeBlockView*>();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->pitchText(), "Get notified.");
    EXPECT_EQ(cards[0]->captionText(), action);
    EXPECT_EQ(cards[1]->captionText(), "no action") << "a refused script reads no action";
    // A refused action still counts as something written, so this card keeps its field. Only the
    // third, with neither action nor pitch, shows the placard.
    ASSERT_NE(cards[1]->field(), nullptr);
    ASSERT_NE(cards[2]->placard(), nullptr);
    EXPECT_EQ(cards[2]->placard()->detail(), "no action, no pitch");
    QTest::keyClicks(cards[0]->field(), "a@b.c");
    QTest::keyClick(cards[0]->field(), Qt::Key_Return);
    QTest::mouseClick(cards[0], Qt::LeftButton, {}, cards[0]->buttonRect().center());
    // Only the pitch changes, again on a copy. The cards are then looked up afresh, so what is
    // checked is that the address survives, not that the widget is the same one.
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
    // The knobs at their defaults must print the entry's own usage line. With no knob values at
    // all, all three arguments drop out and the bare call is left.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::subscribeKnobCode(knobs({})), HOST_CODE(VornSubscribe()));
    const QString sample = Catalog::subscribeAction(), placeholder = Catalog::subscribePlaceholder(), pitch = Catalog::subscribePitch();
    const QString fallback = VornSubscribeStyle::defaultPlaceholder;
    // Values follow the order of the names in the first list, and a dash stands for a value that
    // is absent. The "#" state has no destination but is not empty, because it has a pitch.
    expectStateTable(entry, {"action", "caption", "placeholder", "usesDefaultPlaceholder", "pitch", "isEmpty"},
                     {{"a destination, a placeholder and a pitch", {sample, sample, placeholder, "false", pitch, "false"}},
                      {"a blank placeholder reads " + fallback, {sample, sample, fallback, "true", pitch, "false"}},
                      {"no action — the caption says so", {"—", "no action", fallback, "true", pitch, "false"}},
                      {"a # action is the parser's refusal — no destination", {"—", "no action", fallback, "true", pitch, "false"}},
                      {"an action and no pitch", {sample, sample, fallback, "true", "—", "false"}},
                      {"nothing authored — the placard arm", {"—", "no action", fallback, "true", "—", "true"}}});
    // Reads the metric by its place, so one added after it would have to be expected here instead.
    EXPECT_EQ(metricWords(entry).last(), "disabledAlpha=0.45 alpha");
    grabGalleryPictures(entry, Catalog::subscribeExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
