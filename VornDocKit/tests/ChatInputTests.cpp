/*
 * Checks a chat composer at three levels: the value-only style resolver, the widget drawn from
 * document markup, and the catalogue entry that describes it. The resolver tests pass plain values
 * in and compare rows, prompts and send rules, so they need no window. The document tests draw
 * markup, fetch the widget by object name, and change host values between draws to bind, disarm or
 * restyle the same composer. Steps inside them depend on their order, because drafts and received
 * texts carry over. The catalogue test compares printed code, state rows and knob results with
 * fixed text, then drives widgets built from them.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/ChatInput/ChatInputSimpleBlockView.h"
#include "VornDocKit/Blocks/ChatInput/VornChatInputCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

#ifndef HOST_CODE
// The expression sits inside sizeof, so it has to compile but is not evaluated and builds no
// widget; the comma then yields its source text as a QString. The variadic parameter lets commas
// inside braces through the macro. Stringizing turns each run of whitespace between tokens into
// one space, so a call broken over two lines still equals one-line text.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

// A lower-case verb directly followed by a colon and a target is split off; any other non-blank
// text becomes an invoke row over the whole trimmed text. So "Mutate:x" and "mutate :x" stay
// whole, and "open:" has no target and is read as a name to invoke.
TEST(ChatInputStyle, TheActionGrammarReadsAVerbAndATarget)
{
    // Holds the authored text, the row it must show, and the payload that must be parsed from it.
    struct Case {
        std::optional<QString> text;
        QString row;
        std::optional<QString> payload;
    };
    // A second colon matters to mutate alone here: "mutate:messages.send:text" gives the payload
    // "text", while "open:a:b" keeps "a:b" as its target. An empty payload does not count, so
    // "mutate:a:" keeps the trailing colon in the target.
    const Case cases[] = {
        {"send", "invoke · send", std::nullopt},
        {"invoke:dyra.send", "invoke · dyra.send", std::nullopt},
        {"open:settings", "open · settings", std::nullopt},
        {"mutate:messages.send:text", "mutate · messages.send", "text"},
        {"mutate:messages.send", "mutate · messages.send", std::nullopt},
        {"mutate:a:", "mutate · a:", std::nullopt},
        {"open:", "invoke · open:", std::nullopt},
        {"Mutate:x", "invoke · Mutate:x", std::nullopt},
        {"mutate :x", "invoke · mutate :x", std::nullopt},
        {"  open:a:b  ", "open · a:b", std::nullopt},
        {"   ", "—", std::nullopt},
        {std::nullopt, "—", std::nullopt},
    };
    for (const Case& c : cases) {
        const VornChatInputStyle style = VornChatInputStyle::resolve(std::nullopt, c.text, {}, VornChatInputArm::standard, true, false);
        EXPECT_EQ(style.actionRow, c.row) << c.text.value_or("(none)").toStdString();
        const auto parsed = VornChatInputStyle::action(c.text);
        // The row leaves the payload out, so it is read from the parsed action instead. Text that
        // gives no action counts as having no payload, which lets the blank cases share this line.
        EXPECT_EQ(parsed ? parsed->payload : std::nullopt, c.payload);
        // The dash row stands for no action, so a verb must be there exactly when the row is
        // something else.
        EXPECT_EQ(style.actionVerb.has_value(), c.row != u"—");
    }
}

TEST(ChatInputStyle, PromptSendingAndArms)
{
    using Arm = VornChatInputArm;
    // The arguments run placeholder, action, draft, arm, enabled, bound. With everything optional
    // left out, the prompt falls back and is flagged as a fallback.
    const VornChatInputStyle bare = VornChatInputStyle::resolve(std::nullopt, std::nullopt, {}, Arm::standard, true, false);
    EXPECT_EQ(bare.placeholder, QStringLiteral("Message…"));
    EXPECT_TRUE(bare.usesFallbackPlaceholder);
    // The standard arm sets no text size of its own; the catalogue's state rows print this as
    // "platform". The Mac arm below gives 13.5.
    EXPECT_EQ(bare.fieldTextSize, std::nullopt);
    // A placeholder of spaces is treated like a missing one, while a padded one is trimmed and
    // kept.
    EXPECT_EQ(VornChatInputStyle::resolve("   ", std::nullopt, {}, Arm::standard, true, false).placeholder, QStringLiteral("Message…"));
    EXPECT_EQ(VornChatInputStyle::resolve("  Ask…  ", std::nullopt, {}, Arm::standard, true, false).placeholder, QStringLiteral("Ask…"));

    struct Case {
        QString draft;
        bool enabled;
        bool bound;
        bool canSend;
    };
    // Sending needs an enabled composer and a draft that is not blank once trimmed. Binding plays
    // no part in it: the last row is unbound and can still send. What binding decides is whether
    // Return submits.
    const Case sends[] = {{"   ", true, true, false}, {"Ship it", false, true, false}, {"  Ship it  ", true, true, true}, {"Ship it", true, false, true}};
    for (const Case& c : sends) {
        const VornChatInputStyle style = VornChatInputStyle::resolve("Ask", "send", c.draft, Arm::macComposer, c.enabled, c.bound);
        EXPECT_EQ(style.canSend, c.canSend) << c.draft.toStdString();
        EXPECT_EQ(style.submitsOnReturn, c.bound);
        EXPECT_EQ(style.fieldTextSize, 13.5);
    }

    QStringList received;
    const auto host = [&](const QString& text) { received << text; };
    // The return value is the text that was delivered. Of these three calls the first alone
    // reaches the host: the second has a blank draft and the third an empty callback, and both
    // give back nothing.
    EXPECT_EQ(VornChatInputStyle::submit(" \n Ship it \t", host), QStringLiteral("Ship it"));
    EXPECT_EQ(VornChatInputStyle::submit("   ", host), std::nullopt);
    EXPECT_EQ(VornChatInputStyle::submit("Ship it", {}), std::nullopt);
    EXPECT_EQ(received, QStringList{"Ship it"});

    // Authored words are read leniently: case, outer spaces and the hyphen make no difference, and
    // "mac" and "composer" are accepted as short forms. Unknown, null and absent words fall back
    // to the standard arm instead of failing, so "macos" is standard.
    const std::pair<std::optional<QString>, Arm> words[] = {{"Mac-Composer", Arm::macComposer}, {" mac ", Arm::macComposer},
                                                            {"composer", Arm::macComposer},     {"maccomposer", Arm::macComposer},
                                                            {"macos", Arm::standard},           {QString(), Arm::standard},
                                                            {std::nullopt, Arm::standard}};
    for (const auto& [word, arm] : words) EXPECT_EQ(VornChatInputArms::from(word), arm) << word.value_or("(none)").toStdString();
    // The raw reader wants the exact spelling and knows no short forms, so "mac", accepted by the
    // lenient reader above, gives nothing here.
    EXPECT_EQ(VornChatInputArms::fromRaw(u"macComposer"), Arm::macComposer);
    EXPECT_EQ(VornChatInputArms::fromRaw(u"mac"), std::nullopt);
}

// Draws a document with one composer and returns its widget, so that tests can redraw and compare
// pointers to see whether it was kept.
class ChatInputDocument : public KitDocumentWindow {
protected:
    ChatInputDocument() : KitDocumentWindow(420, 200) {}
    // The view is searched for by object name below the renderer. A document without the block
    // gives null, so a test has to check the first result before using it.
    VornChatInput* draw(const QString& markup = QStringLiteral("::chat-input-simple[placeholder=\"  Ask…  \" action=send]\n::\n"))
    {
        drawDocument(markup);
        auto* view = renderer->findChild<ChatInputSimpleBlockView*>(QStringLiteral("vorndoc.chatInputSimple"));
        return view ? view->input() : nullptr;
    }
    // Clears whatever the last step left, so the draft is exactly the given text. Key clicks send
    // the edit through the field's own key handling, as a reader's typing would.
    static void type(VornChatInput* input, const QString& text)
    {
        input->field()->setFocus();
        input->field()->clear();
        QTest::keyClicks(input->field(), text);
    }
};

// Takes one widget through three host states in a row: unbound, bound, then disarmed. Each phase
// starts from the field as the previous one left it.
TEST_F(ChatInputDocument, ABoundComposerSendsTheTrimmedDraftOnceAndEmptiesItself)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    // Stays in scope for the whole test, so the check that nothing was opened covers the unbound
    // press as well as the bound sends.
    Platform::ViewKit::ScopedLinkService scoped(recording);
    VornChatInput* input = draw();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->props().action, QStringLiteral("send"));
    EXPECT_EQ(input->field()->placeholderText(), QStringLiteral("Ask…"));
    EXPECT_EQ(input->accessibleName(), QStringLiteral("Message input"));
    EXPECT_EQ(input->sendButton()->accessibleName(), QStringLiteral("Send"));
    EXPECT_EQ(input->sendButton()->accessibleDescription(), QStringLiteral("Sends the message"));

    // Unbound: Return keeps the draft, the button empties it and nothing goes anywhere.
    type(input, QStringLiteral("  Ship it  "));
    QTest::keyClick(input->field(), Qt::Key_Return);
    EXPECT_EQ(input->draft(), QStringLiteral("  Ship it  "));
    // The button is live although no host listens, because being able to send depends on the draft
    // and the enabled flag and not on the binding.
    EXPECT_TRUE(input->sendButton()->isEnabled());
    // Taken while the draft is still in the field; the click on the next line empties it.
    grabOnSchemeGround(*window, "vorndockit-chat-input", "document-unbound");
    QTest::mouseClick(input->sendButton(), Qt::LeftButton);
    EXPECT_TRUE(input->draft().isEmpty());

    // Bound by the host: the same widget, Return delivers once.
    QStringList sent;
    // The stored function writes to the list by reference, so the list has to stay alive for as
    // long as the composer may call it.
    setHost([&](VornDocHostValues& host) { host.chatSubmit = std::function<void(const QString&)>([&](const QString& text) { sent << text; }); });
    // The same markup is drawn again to hand the new host values to the widget. The equal pointer
    // shows that it was updated in place, and the steps below go on using it.
    EXPECT_EQ(draw(), input);
    type(input, QStringLiteral("  Ship it  "));
    QTest::keyClick(input->field(), Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"Ship it"});
    EXPECT_TRUE(input->draft().isEmpty());
    type(input, QStringLiteral("   "));
    EXPECT_FALSE(input->sendButton()->isEnabled());
    // Return on three spaces delivers nothing, so the count stays at 1, yet it still empties the
    // field. A blank draft is therefore not kept the way an unbound one is.
    QTest::keyClick(input->field(), Qt::Key_Return);
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(input->draft().isEmpty());
    type(input, QStringLiteral("again"));
    QTest::mouseClick(input->sendButton(), Qt::LeftButton);
    // The extra parentheses keep the comma in the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(sent, (QStringList{"Ship it", "again"}));
    EXPECT_TRUE(recording->opened.isEmpty());

    // Disarmed by the host: field and button off, the draft kept.
    type(input, QStringLiteral("kept"));
    // The draft is typed before the host disarms the composer, since the field takes no typing
    // once it is disabled.
    setHost([](VornDocHostValues& host) { host.chatInputEnabled = false; });
    EXPECT_EQ(draw(), input);
    EXPECT_FALSE(input->field()->isEnabled());
    EXPECT_FALSE(input->sendButton()->isEnabled());
    EXPECT_EQ(input->draft(), QStringLiteral("kept"));
}

TEST_F(ChatInputDocument, TheMacComposerArmAndTheThemedWell)
{
    // The arm comes from the host here; the markup names none.
    setHost([](VornDocHostValues& host) { host.macComposer = true; });
    VornChatInput* input = draw(QStringLiteral("::chat-input-simple\n::\n"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->style().arm, VornChatInputArm::macComposer);
    EXPECT_EQ(input->field()->placeholderText(), QStringLiteral("Message…"));
    EXPECT_EQ(input->sendButton()->size(), QSize(36, 36));
    EXPECT_EQ(input->well()->geometry().left(), 10);
    // QRect::right() is the last pixel inside, so one more is taken off to get the true gap. A
    // well from 10 to 109 with its button at 118 leaves 118 - 109 - 1 = 8.
    EXPECT_EQ(input->sendButton()->geometry().left() - input->well()->geometry().right() - 1, 8);
    EXPECT_EQ(input->field()->geometry().left(), 14);
    // The capsule's outline takes the focus colour while the field has focus.
    const QPoint edge(input->well()->width() / 2, 0);
    // The sample point is the middle of the well's top row, on the outline and away from the
    // rounded corners. It is read before and after focus, so the test needs no fixed focus colour.
    const QColor resting = input->well()->grab().toImage().pixelColor(edge);
    input->field()->setFocus();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_NE(input->well()->grab().toImage().pixelColor(edge), resting);
    grabOnSchemeGround(*window, "vorndockit-chat-input", "document-mac-composer");

    setHost([](VornDocHostValues& host) { host.macComposer = false; });
    input = draw(QStringLiteral("::chat-input-simple\n::\n"));
    // Going back to the standard arm must also remove the composer's padding: the well returns to
    // 0 and the field to 12 by 8, the plain field paddings in the catalogue's metrics.
    EXPECT_EQ(input->well()->geometry().left(), 0);
    EXPECT_EQ(input->field()->geometry().topLeft(), QPoint(12, 8));
    // A button radius of 100 or more is a capsule: the well's corner stays clear.
    const QColor well = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(input);
    // At radius 100 the pixel one step in from the corner falls outside the rounded shape and must
    // not show the card colour; at radius 0 the well fills its corner and must show it.
    for (const auto& [radius, cornerFilled] : {std::pair{100.0, false}, std::pair{0.0, true}}) {
        // Each pass edits a copy of the theme in force and sets it back, so the radius is all that
        // differs and the card colour resolved above stays valid.
        VornTheme theme = VornDocEnvironment::of(window.get()).vornTheme;
        theme.radiusBtn = radius;
        setVornTheme(window.get(), theme);
        Platform::ViewKit::Testing::settleEvents();
        EXPECT_EQ(input->well()->grab().toImage().pixelColor(1, 1).rgba() == well.rgba(), cornerFilled) << radius;
    }
}

TEST(ChatInputCatalog, EntryStatesAndKnobs)
{
    // A plain TEST has no fixture to prepare the application, and the widgets built further down
    // need one first.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::chatInput();
    EXPECT_EQ(entry.block, QStringLiteral("chat-input-simple"));
    EXPECT_EQ(entry.component, QStringLiteral("VornChatInput"));
    EXPECT_EQ(entry.adapter, QStringLiteral("ChatInputSimpleBlockView"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/ChatInput"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.glyph, QStringLiteral("send"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::chat-input-simple[placeholder=\"Ask…\" action=send]\n::"));
    // Ties the printed sample to a call that compiles, so renaming a property stops the build here
    // instead of leaving an outdated sample.
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornChatInput({.placeholder = "Ask…", .action = "send"})));
    // The lines below index up to 3, so a shorter list must end the test here.
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[0].code, entry.codeUsage);
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornChatInput({.placeholder = "Message Dyra…", .action = "invoke:dyra.send",
                                                               .arm = VornChatInputArm::macComposer, .onSubmit = [](const auto&) {}})));
    EXPECT_EQ(entry.examples[3].code, QStringLiteral("VornChatInput()"));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 420);

    // The names and each state's values are matched by position, nine of each. A new property
    // needs its place in both lists.
    const QStringList names{"placeholder", "usesFallbackPlaceholder", "arm", "isEnabled", "isBound", "canSend", "submitsOnReturn", "action",
                            "fieldTextSize"};
    // The last row shows that two flags part ways: disarming turns canSend off, while
    // submitsOnReturn stays true because it follows the binding alone.
    const QList<QPair<QString, QStringList>> states{
        {"unbound — the standard arm", {"Ask…", "false", "standard", "true", "false", "false", "false", "invoke · send", "platform"}},
        {"bound — return submits", {"Message Dyra…", "false", "standard", "true", "true", "true", "true", "invoke · dyra.send", "platform"}},
        {"blank draft — send is dead", {"Message Dyra…", "false", "standard", "true", "true", "false", "true", "invoke · dyra.send", "platform"}},
        {"mac composer", {"Message Dyra…", "false", "macComposer", "true", "true", "true", "true", "mutate · messages.send", "13.5"}},
        {"mac composer, disarmed (no recipient yet)",
         {"Message Dyra…", "false", "macComposer", "false", "true", "false", "true", "mutate · messages.send", "13.5"}},
    };
    expectStateTable(entry, names, states);
    // These are the numbers the document tests measure on screen: 10, 8, 36 and 14 for the Mac
    // arm, 12 and 8 for the standard one. A changed metric has to be changed there too.
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=8 pt", "fieldPaddingHorizontal=12 pt", "fieldPaddingVertical=8 pt", "sendGlyphSize=22 pt",
                                               "composerGap=8 pt", "composerPadding=10 pt", "composerFieldPaddingVertical=9 pt",
                                               "composerFieldPaddingHorizontal=14 pt", "composerFieldTextSize=13.5 pt",
                                               "composerFieldBorderWidth=1 pt", "composerSendSize=36 pt", "composerSendGlyphSize=15 pt"}));
    ASSERT_EQ(entry.props.size(), 5);

    const VornBlockKnobs& knobs = *entry.knobs;
    // The default knob values must print the entry's own usage line, so the gallery opens on the
    // same code it advertises.
    EXPECT_EQ(knobs.code(VornBlockKnobValues::defaults(knobs.knobs)), entry.codeUsage);
    // Links a set of knob values with the properties they turn into and the code they print.
    struct Knob {
        VornBlockKnobValues values;
        Catalog::ChatInputKnobProps props;
        QString code;
    };
    // The printed code leaves out what matches a plain composer: the standard arm, an enabled
    // field and a missing callback. The last case has no values at all, which is not the same as
    // the defaults: missing switches read as off and a missing arm as standard, so it equals the
    // first case.
    const Knob cases[] = {
        {{{{"placeholder", false}, {"bound", false}, {"enabled", false}}, {{"arm", "standard"}}},
         {std::nullopt, "send", VornChatInputArm::standard, false, false},
         HOST_CODE(VornChatInput({.action = "send", .isEnabled = false}))},
        {{{{"placeholder", true}, {"bound", true}, {"enabled", true}}, {{"arm", "macComposer"}}},
         {"Ask…", "send", VornChatInputArm::macComposer, true, true},
         HOST_CODE(VornChatInput({.placeholder = "Ask…", .action = "send", .arm = VornChatInputArm::macComposer, .onSubmit = [](const auto&) {}}))},
        {{}, {std::nullopt, "send", VornChatInputArm::standard, false, false}, HOST_CODE(VornChatInput({.action = "send", .isEnabled = false}))},
    };
    for (const Knob& c : cases) {
        EXPECT_EQ(Catalog::chatInputKnobProps(c.values), c.props);
        EXPECT_EQ(knobs.code(c.values), c.code);
    }

    // The bound Mac knob view sends and empties its field; the bound example does too.
    QWidget page;
    for (QWidget* built : {knobs.view(cases[1].values, &page), entry.examples[1].view(&page)}) {
        // The cast is unchecked and relies on both builders returning the composer itself; a
        // wrapper widget around it would make the use below undefined.
        auto* live = static_cast<VornChatInput*>(built);
        live->field()->setText(QStringLiteral("Ship it"));
        QTest::keyClick(live->field(), Qt::Key_Return);
        // Return keeps the draft of an unbound composer, so an empty draft also proves that a
        // callback was attached.
        EXPECT_TRUE(live->draft().isEmpty());
    }
    // Built from the case with its switches off, so the fallback prompt must show and both
    // controls must be dead.
    auto* disabled = static_cast<VornChatInput*>(knobs.view(cases[0].values, &page));
    EXPECT_FALSE(disabled->field()->isEnabled());
    EXPECT_FALSE(disabled->sendButton()->isEnabled());
    EXPECT_EQ(disabled->field()->placeholderText(), QStringLiteral("Message…"));
    grabGalleryEntry(entry, 420, "vorndockit-chat-input");
}

} // namespace
