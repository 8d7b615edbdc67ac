/*
 * Holds the catalogue entries of five conversation blocks to fixed expectations, one test per
 * block. A test fetches its entry, compares the identity words and the code and markup samples,
 * and then reads the state table row by row. After that it works the knob panel, where one set of
 * knob values feeds both the generated code text and a live view, so the two can be compared.
 * Default knob values must give back the entry's own code sample, and changed values are made on
 * copies so that the defaults stay usable. Views are built against a local page widget, and each
 * test ends by taking the gallery pictures.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "VornDocKit/Blocks/ChatThread/VornChatThreadCatalog.h"
#include "VornDocKit/Blocks/ChipInput/VornChipInputCatalog.h"
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPickerCatalog.h"
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInputCatalog.h"
#include "VornDocKit/Blocks/Turn/VornTurnCatalog.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// Builds a view and hands its ownership to the caller. The cast is unchecked, so View has to be
// the type the builder really creates. Callers declare the page before the views: locals are
// destroyed in reverse order, and a QWidget that dies before its parent takes itself off the
// parent's child list. With the order turned round, a page that is the view's parent would delete
// the view first and the unique_ptr would delete it again.
template <typename View>
std::unique_ptr<View> built(const VornBlockViewBuilder& build, QWidget* page)
{
    return std::unique_ptr<View>(static_cast<View*>(build(page)));
}

// Same ownership and cast rules as built, but the view comes from the entry's knob panel and the
// given values. The entry must have a panel, since knobs is dereferenced without a check.
template <typename View>
std::unique_ptr<View> knobView(const VornBlockEntry& entry, const VornBlockKnobValues& values, QWidget* page)
{
    return std::unique_ptr<View>(static_cast<View*>(entry.knobs->view(values, page)));
}

// Compares the six identity words as one list, so two swapped words fail just as a wrong one does.
// The order is block, component, adapter, style, folder, glyph. The kind is fixed here and only
// the tier varies by caller: turn is content, while the other four are chrome.
void expectConversationEntry(const VornBlockEntry& entry, const QStringList& words, VornBlockTier tier)
{
    EXPECT_EQ((QStringList{entry.block, entry.component, entry.adapter, entry.style, entry.folder, entry.glyph}), words);
    EXPECT_EQ(entry.tier, tier);
    EXPECT_EQ(entry.kind, VornComponentKind::block);
}

TEST(ConversationCatalog, ChatThreadSamplesStatesAndKnobs)
{
    // Comes before anything else because Qt needs an application object before a widget can be
    // built.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::chatThread();
    expectConversationEntry(entry, {"chat-thread", "VornChatThread", "ChatThreadBlockView", "VornChatThreadStyle", "Blocks/ChatThread", "messages"},
                VornBlockTier::chrome);
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornChatThread({.source = "dyra.conversation", .onAction = "run_action"})));
    // Only the opening attributes are pinned here. The messages that follow them are read back
    // through the parser in EveryUsageSampleParsesToItsOwnKind.
    EXPECT_TRUE(entry.vornUsage.startsWith(QStringLiteral("::chat-thread[source=dyra.conversation on-action=run_action")));
    // ASSERT rather than EXPECT: it leaves the test at once, so the indexed reads below cannot run
    // past a shorter list.
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornChatThread({.messages = VornBlockCatalog::chatThreadIncoming()})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornChatThread({.source = "chat.thread", .onAction = "run_action", .onReact = "mutate:messages.react:emoji",
                                        .onDocOpen = "open:/docs/{id}", .messages = VornBlockCatalog::chatThreadConversation()})));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 420);
    const QList<VornChatMessage>& conversation = Catalog::chatThreadConversation();
    ASSERT_EQ(conversation.size(), 2);
    // The two reactions carry the counts 2 and 4. The conversation row in the table below expects
    // 2 under reactions, not the sum 6, and true under hasMine.
    EXPECT_EQ(conversation[0].reactions, (QList<VornChatReaction>{{"Love", 2, true}, {"+1", 4, false}}));

    // The dash stands in a state table for a value that is absent; flags and counts are written
    // out as false or 0 instead.
    const QString d = QStringLiteral("—");
    // Cells line up with the headings, and rows with the entry's states in order. The placard
    // depends on the messages and not on the binding: a bound thread with 0 messages is a placard,
    // while an unbound one with 1 message is not.
    expectStateTable(entry, {"isPlacard", "isBound", "detail", "actions", "messages", "own", "reactions", "hasMine"},
                     {{"placard, bound", {"true", "true", "source: dyra.conversation", "action", "0", "0", "0", "false"}},
                      {"placard, unbound", {"true", "false", d, d, "0", "0", "0", "false"}},
                      {"one incoming message", {"false", "false", d, d, "1", "0", "0", "false"}},
                      {"a conversation with reactions, one mine",
                       {"false", "true", "source: chat.thread", "action · react · doc-open", "2", "1", "2", "true"}},
                      {"own side only", {"false", "false", d, d, "2", "2", "0", "false"}}});
    ASSERT_EQ(entry.props.size(), 5);
    const QStringList metrics = metricWords(entry);
    ASSERT_EQ(metrics.size(), 14);
    // The metric is read by position, so adding or moving one ahead of index 9 breaks this line
    // even when the value is unchanged.
    EXPECT_EQ(metrics[9], QStringLiteral("reactionMineFillOpacity=0.18 alpha"));
    EXPECT_EQ(metrics.last(), QStringLiteral("placardCornerRadius=10 pt"));

    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // Reactions together with messages bring in the two-message conversation. Messages alone bring
    // in the incoming sample, as the chatThreadKnobProps check near the end of this test shows.
    EXPECT_EQ(panel.code(knobs({{"source", true}, {"messages", true}, {"reactions", true}})),
              HOST_CODE(VornChatThread({.source = "dyra.conversation", .onAction = "run_action", .onReact = "mutate:messages.react:emoji",
                                        .messages = VornBlockCatalog::chatThreadConversation()})));
    // Reactions without messages: the code carries onReact, the live view is still the placard.
    const VornBlockKnobValues reactOnly = knobs({{"reactions", true}});
    EXPECT_EQ(panel.code(reactOnly), HOST_CODE(VornChatThread({.onAction = "run_action", .onReact = "mutate:messages.react:emoji"})));
    QWidget page;
    EXPECT_TRUE(knobView<VornChatThread>(entry, reactOnly, &page)->style().isPlacard);
    // With no knobs set the code still carries the run_action action, but the view has no detail
    // line, so an action alone does not produce one.
    const auto bare = knobView<VornChatThread>(entry, {}, &page);
    EXPECT_TRUE(bare->style().isPlacard);
    EXPECT_EQ(bare->style().detail, std::nullopt);
    EXPECT_EQ(panel.code({}), HOST_CODE(VornChatThread({.onAction = "run_action"})));
    EXPECT_EQ(Catalog::chatThreadKnobProps(knobs({{"messages", true}})).messages, Catalog::chatThreadIncoming());
    // 420 is the same width that the examples were checked for above.
    grabGalleryPictures(entry, 420, false);
}

TEST(ConversationCatalog, RoutedChatInputStatesAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::routedChatInput();
    expectConversationEntry(entry,
                {"chat-input", "VornRoutedChatInput", "RoutedChatInputBlockView", "VornRoutedChatInputStyle", "Blocks/RoutedChatInput",
                 "message-square"},
                VornBlockTier::chrome);
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornRoutedChatInput({.action = "/api/chat", .placeholder = "Ask Vorny",
                                                              .modes = VornBlockCatalog::routedChatInputModes()})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::chat-input[action=/api/chat placeholder=\"Ask Vorny\"]\nmodes: ask | build | plan\n::"));
    ASSERT_EQ(entry.examples.size(), 4);
    // Differs from the code sample only by the onSend handler. The bound knob has to produce
    // exactly this text further down.
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornRoutedChatInput({.action = "/api/chat", .placeholder = "Ask Vorny",
                                                                     .modes = VornBlockCatalog::routedChatInputModes(),
                                                                     .onSend = [](const auto&) {}})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornRoutedChatInput({.placeholder = "Ask Vorny", .modes = VornBlockCatalog::routedChatInputModes()})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornRoutedChatInput()));

    const QString d = QStringLiteral("—");
    const QString posts = QStringLiteral("posts to /api/chat");
    const QString three = QStringLiteral("ask | build | plan");
    // The selected column shows the order of choice: a picked mode wins while it is still on
    // offer, otherwise the first mode is taken, and with no modes there is a dash. Losing the
    // action changes hasAction and the state row but not the modes. canSend is true only in the
    // last row, the one with a draft.
    expectStateTable(
        entry, {"placeholder", "usesFallbackPlaceholder", "modes", "selected", "hasAction", "state row", "canSend"},
        {{"three modes — the first is selected", {"Ask Vorny", "false", three, "ask", "true", posts, "false"}},
         {"a chip picked — build", {"Ask Vorny", "false", three, "build", "true", posts, "false"}},
         {"a stale selection falls back to the first chip", {"Ask Vorny", "false", three, "ask", "true", posts, "false"}},
         {"modes trimmed, blanks dropped, duplicates kept", {"Type a message…", "true", "ask | ask | plan", "ask", "true", posts, "false"}},
         {"no modes — no chip row", {"Ask Vorny", "false", d, d, "true", posts, "false"}},
         {"an external target dropped — the state row says so",
          {"Ask Vorny", "false", three, "ask", "false", "no action — the parser dropped an external target", "false"}},
         {"no placeholder — Type a message…", {"Type a message…", "true", three, "ask", "true", posts, "false"}},
         {"a draft — send is live", {"Ask Vorny", "false", three, "ask", "true", posts, "true"}}});
    QWidget page;
    // The numbers are zero-based positions in the state table: 4 is the row without modes and 3
    // the row with trimmed modes. A row inserted before them shifts both.
    EXPECT_TRUE(built<VornRoutedChatInput>(entry.states[4].view, &page)->chips().isEmpty());
    // The duplicate is kept as a chip of its own, so ask, ask and plan give 3 chips and not 2. The
    // temporary view lives until the end of the full expression, long enough for its chips to be
    // counted.
    EXPECT_EQ(built<VornRoutedChatInput>(entry.states[3].view, &page)->chips().size(), 3);
    ASSERT_EQ(entry.props.size(), 4);
    const QStringList metrics = metricWords(entry);
    ASSERT_EQ(metrics.size(), 10);
    EXPECT_EQ(metrics[5], QStringLiteral("chipTintAlpha=0.14 alpha"));

    const VornBlockKnobs& panel = *entry.knobs;
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(panel.knobs);
    EXPECT_EQ(panel.code(defaults), entry.codeUsage);
    // A copy, so the toggle does not leak back into the defaults. Turning on bound adds the
    // handler to the sample and nothing else.
    VornBlockKnobValues bound = defaults;
    bound.toggles[QStringLiteral("bound")] = true;
    EXPECT_EQ(panel.code(bound), entry.examples[1].code);
    const auto live = knobView<VornRoutedChatInput>(entry, bound, &page);
    live->show();
    // Types into the live field and presses Return. The outcome is read from the field, which must
    // be empty once the message has been sent.
    QTest::keyClicks(live->field(), QStringLiteral("Ship it"));
    QTest::keyClick(live->field(), Qt::Key_Return);
    EXPECT_TRUE(live->field()->text().isEmpty());
    // Empty knob values give the bare constructor here, unlike the chat thread, whose code keeps
    // its action with every knob off.
    EXPECT_EQ(panel.code({}), HOST_CODE(VornRoutedChatInput()));
    const auto off = knobView<VornRoutedChatInput>(entry, {}, &page);
    EXPECT_TRUE(off->chips().isEmpty());
    EXPECT_EQ(off->field()->placeholderText(), QStringLiteral("Type a message…"));
    // The style words a missing action in one way only: an input that was given no action at all
    // shows the same sentence as the state whose external target was dropped.
    EXPECT_EQ(off->style().actionSentence, QStringLiteral("no action — the parser dropped an external target"));
    EXPECT_EQ(Catalog::routedChatInputKnobProps({}), (Catalog::RoutedChatInputKnobProps{false, std::nullopt, false, false}));
    grabGalleryPictures(entry, 440, false);
}

TEST(ConversationCatalog, TurnStatesAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::turn();
    expectConversationEntry(entry, {"turn", "VornTurn", "TurnBlockView", "VornTurnStyle", "Blocks/Turn", "message-circle"}, VornBlockTier::content);
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornTurn({.participant = "vexil", .time = "2026-02-10T04:01Z", .role = "ai", .model = "opus",
                                                   .content = VornBlockCatalog::turnAnswer()})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::turn[participant=vexil time=2026-02-10T04:01Z role=ai model=opus]\nYes — file before launch.\n::"));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornTurn({.participant = "tamsel", .time = "2026-02-10T04:00Z", .role = "human",
                                                          .content = VornBlockCatalog::turnQuestion()})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornTurn({.participant = "system", .role = "system", .content = VornBlockCatalog::turnSystemNote()})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornTurn()));

    const QString d = QStringLiteral("—");
    // The initial is the participant's first letter in upper case, so vexil gives V. A blank
    // participant is shown as Participant, but its avatar is ? and not P, so the initial is not
    // taken from the fallback name. The role falls back to human for an unknown or missing word. A
    // blank participant with a body is still not empty; isEmpty becomes true only in the row where
    // nothing was authored.
    expectStateTable(entry, {"participant", "initial", "role", "time", "model", "hasBody", "isEmpty"},
                     {{"ai — time and model", {"vexil", "V", "ai", "2026-02-10T04:01Z", "opus", "true", "false"}},
                      {"human — no model chip", {"tamsel", "T", "human", "2026-02-10T04:00Z", d, "true", "false"}},
                      {"system — muted", {"system", "S", "system", d, d, "true", "false"}},
                      {"an unknown role reads as human", {"reviewer", "R", "human", d, d, "true", "false"}},
                      {"a blank time and model are absent", {"vexil", "V", "ai", d, d, "true", "false"}},
                      {"a blank participant — the ? avatar", {"Participant", "?", "human", d, d, "true", "false"}},
                      {"nothing authored — the placard arm", {"Participant", "?", "human", d, d, "false", "true"}}});
    ASSERT_EQ(entry.props.size(), 5);
    EXPECT_EQ(metricWords(entry).size(), 10);

    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // The first list holds toggles and the second holds picks. With no toggle on, the time and
    // model drop out of both the code and the live style, while the participant and content stay
    // because no knob removes them here.
    const VornBlockKnobValues systemBare = knobs({}, {{"role", "system"}});
    EXPECT_EQ(panel.code(systemBare),
              HOST_CODE(VornTurn({.participant = "vexil", .role = "system", .content = VornBlockCatalog::turnAnswer()})));
    QWidget page;
    const auto live = knobView<VornTurn>(entry, systemBare, &page);
    EXPECT_EQ(live->style().role, VornTurnStyle::Role::system);
    EXPECT_EQ(live->style().time, std::nullopt);
    EXPECT_EQ(live->style().model, std::nullopt);
    // Without a pick the role stays an empty string at this level. The fallback to human belongs
    // to the style, as the state table shows.
    EXPECT_EQ(Catalog::turnKnobProps({}), (Catalog::TurnKnobProps{QString(), false, false}));
    grabGalleryPictures(entry, 440, false);
}

TEST(ConversationCatalog, ChipInputStatesAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::chipInput();
    expectConversationEntry(entry, {"chip-input", "VornChipInput", "ChipInputBlockView", "VornChipInputStyle", "Blocks/ChipInput", "tag"},
                VornBlockTier::chrome);
    const QStringList& people = Catalog::chipInputChips();
    // The size is settled first because both names are indexed below, also when the expected
    // markup is put together.
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(people[0].split(u' ').size(), 2);
    EXPECT_EQ(people[1].split(u' ').size(), 1);
    // The draft name must not be one of the committed names. A duplicate draft adds nothing, so
    // the Return check at the end of this test would find two chips instead of three.
    EXPECT_FALSE(people.contains(Catalog::chipInputDraftName()));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornChipInput({.label = "To:", .placeholder = "Type a name…", .chips = VornBlockCatalog::chipInputChips()})));
    // The chip lines are built from the sample names, so renaming a sample contact does not break
    // this check. The markup also carries a source and an on-change action that the code sample
    // lacks.
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::chip-input[label=\"To:\" placeholder=\"Type a name…\" source=contacts "
                                              "on-change=\"invoke:messages.compose\"]\n- ") +
                                   people[0] + QStringLiteral("\n- ") + people[1] + QStringLiteral("\n::"));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornChipInput({.placeholder = "Type a name…", .chips = VornBlockCatalog::chipInputChips(),
                                                               .initialDraft = "Ansel"})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornChipInput({.label = "To:", .source = "contacts",
                                                               .onChangeAction = "invoke:messages.compose",
                                                               .onChange = [](const auto&) {}})));

    const QString d = QStringLiteral("—");
    // The three leading cells shared by most rows. Each row that starts with them adds seven more
    // to fill the ten columns.
    const QStringList to{"To:", "Type a name…", "false"};
    // sourceDetail and showsSource are separate: with a source set, the detail stays the same, but
    // the footnote shows at 0 chips and goes away at 2. The pending column holds a draft only when
    // it can be committed, so a blank or duplicate draft gives a dash there and false under
    // canCommit.
    expectStateTable(entry,
                     {"label", "placeholder", "usesFallbackPlaceholder", "chips", "sourceDetail", "showsSource", "canCommit", "pending",
                      "on-change", "isWired"},
                     {{"empty", to + QStringList{"0", d, "false", "false", d, d, "false"}},
                      {"two chips committed", to + QStringList{"2", d, "false", "false", d, d, "false"}},
                      {"source, empty — the footnote shows", to + QStringList{"0", "source: contacts", "true", "false", d, d, "false"}},
                      {"source, with chips — the footnote is gone",
                       to + QStringList{"2", "source: contacts", "false", "false", d, d, "false"}},
                      {"no label, no placeholder — the fallback prompt", {d, "Add…", "true", "2", d, "false", "false", d, d, "false"}},
                      {"a blank draft — the add control is off", to + QStringList{"0", d, "false", "false", d, d, "false"}},
                      {"a draft that commits", to + QStringList{"2", d, "false", "true", "Ansel", d, "false"}},
                      {"a duplicate draft — nothing to add", to + QStringList{"2", d, "false", "false", d, d, "false"}},
                      {"on-change recorded, a host wired",
                       {"To:", "Add…", "true", "0", "source: contacts", "true", "false", d, "invoke:messages.compose", "true"}}});
    ASSERT_EQ(entry.props.size(), 7);
    EXPECT_EQ(metricWords(entry).size(), 10);

    const VornBlockKnobs& panel = *entry.knobs;
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(panel.knobs);
    EXPECT_EQ(panel.code(defaults), entry.codeUsage);
    // The placeholder remains even with every knob off, so this panel never generates the bare
    // constructor that the fourth routed input example shows.
    EXPECT_EQ(panel.code({}), HOST_CODE(VornChipInput({.placeholder = "Type a name…"})));
    QWidget page;
    const auto bare = knobView<VornChipInput>(entry, {}, &page);
    EXPECT_TRUE(bare->committed().isEmpty());
    // isHidden reports whether the widget itself was hidden. isVisible would be false for any
    // child here, because the page is never shown.
    EXPECT_TRUE(bare->labelRow()->isHidden());
    const auto sourced = knobView<VornChipInput>(entry, knobs({{"source", true}}), &page);
    EXPECT_FALSE(sourced->footnote()->isHidden());
    EXPECT_EQ(sourced->footnote()->text(), QStringLiteral("source: contacts"));
    EXPECT_TRUE(knobView<VornChipInput>(entry, knobs({{"source", true}, {"chips", true}}), &page)->footnote()->isHidden());

    // The draft knob types a name; Return commits it as a third pill and the knob values stay as they were.
    VornBlockKnobValues drafted = defaults;
    drafted.toggles[QStringLiteral("draft")] = true;
    // A snapshot to compare with after typing. The live view has to work on its own state and must
    // not write back into the knob values.
    const VornBlockKnobValues before = drafted;
    const auto live = knobView<VornChipInput>(entry, drafted, &page);
    live->show();
    EXPECT_EQ(live->draft(), QStringLiteral("Ansel"));
    EXPECT_TRUE(live->addButton()->isEnabled());
    QTest::keyClick(live->field(), Qt::Key_Return);
    // The committed name goes to the end, after the two sample names. The draft is cleared in the
    // same step, which leaves the field ready for the next name.
    EXPECT_EQ(live->committed(), people + QStringList{"Ansel"});
    EXPECT_EQ(live->chipPills().size(), 3);
    EXPECT_TRUE(live->draft().isEmpty());
    EXPECT_EQ(drafted, before);
    // The code is generated from the knob values and not from the live view, so it still lists the
    // two sample chips and the draft although the view now holds three.
    EXPECT_EQ(panel.code(drafted), HOST_CODE(VornChipInput({.label = "To:", .placeholder = "Type a name…",
                                                            .chips = VornBlockCatalog::chipInputChips(), .initialDraft = "Ansel"})));
    grabGalleryPictures(entry, 420, false);
}

TEST(ConversationCatalog, RecipientPickerStatesAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::recipientPicker();
    expectConversationEntry(entry,
                {"recipient-picker", "VornRecipientPicker", "RecipientPickerBlockView", "VornRecipientPickerStyle", "Blocks/RecipientPicker",
                 "users"},
                VornBlockTier::chrome);
    // The code sample leaves the mode at its default, which the defaults check below shows to be
    // single, while the markup sample asks for multi. The two samples therefore describe different
    // pickers.
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornRecipientPicker({.source = "contacts"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::recipient-picker[source=contacts mode=multi on-submit=/messages/new]\n::"));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornRecipientPicker({.source = "contacts", .mode = VornRecipientMode::multi})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornRecipientPicker({.source = "contacts", .mode = VornRecipientMode::multi,
                                                                     .onSubmitAction = "/messages/new", .onSubmit = [] {}})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornRecipientPicker()));
    EXPECT_EQ(Catalog::recipientPickerModes(), (QStringList{"single", "multi"}));

    const QString d = QStringLiteral("—");
    // The single row is complete with ten cells. The multi list stops after showsSource, at seven,
    // and its rows add on-submit, isWired and canSubmit.
    const QStringList single{"single", "false", "Recipient", "Choose someone…", "Done", "contacts", "true", d, "false", "false"};
    const QStringList multi{"multi", "true", "Recipients", "Add people…", "Add", "contacts", "true"};
    // Recording an on-submit action does not make the control live: canSubmit turns true only in
    // the row where a host is wired as well. The last row is written out in full because its
    // source cells differ from the shared multi cells.
    expectStateTable(entry,
                     {"mode", "isMulti", "heading", "placeholder", "submitLabel", "source", "showsSource", "on-submit", "isWired",
                      "canSubmit"},
                     {{"single", single},
                      {"multi", multi + QStringList{d, "false", "false"}},
                      {"on-submit recorded, no host — the control is off", multi + QStringList{"/messages/new", "false", "false"}},
                      {"a host wired — the control is live", multi + QStringList{"/messages/new", "true", "true"}},
                      {"an unknown mode reads as single", single},
                      {"no source — the parser's rejected registry lands here",
                       {"multi", "true", "Recipients", "Add people…", "Add", d, "false", d, "false", "false"}}});
    QWidget page;
    const auto sourceless = built<VornRecipientPicker>(entry.states[5].view, &page);
    // A missing source is a dash in the table, but the accessible name has to say it in words
    // after the heading.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sourceless->head())->text(QAccessible::Name), QStringLiteral("Recipients. no source"));
    ASSERT_EQ(entry.props.size(), 4);
    const QStringList metrics = metricWords(entry);
    ASSERT_EQ(metrics.size(), 17);
    // The trailing space is part of the expected text. A metric reads as name=value, a space and
    // then the unit, and this fraction has no unit.
    EXPECT_EQ(metrics[12], QStringLiteral("rowWidthFraction=0.5 "));
    EXPECT_EQ(metrics.last(), QStringLiteral("placeholderRows=3 rows"));

    const VornBlockKnobs& panel = *entry.knobs;
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(panel.knobs);
    EXPECT_EQ(panel.code(defaults), entry.codeUsage);
    const auto plain = knobView<VornRecipientPicker>(entry, defaults, &page);
    EXPECT_FALSE(plain->submitButton()->isEnabled());
    EXPECT_EQ(plain->style().heading, QStringLiteral("Recipient"));
    // The knobs are turned on in two steps, each on a copy of the last. With on-submit alone the
    // action appears in the code but the button stays off; with wired added it comes on. Picking
    // multi makes the code equal to the third example.
    VornBlockKnobValues recorded = defaults;
    recorded.toggles[QStringLiteral("on-submit")] = true;
    EXPECT_EQ(panel.code(recorded), HOST_CODE(VornRecipientPicker({.source = "contacts", .onSubmitAction = "/messages/new"})));
    EXPECT_FALSE(knobView<VornRecipientPicker>(entry, recorded, &page)->submitButton()->isEnabled());
    VornBlockKnobValues wired = recorded;
    wired.toggles[QStringLiteral("wired")] = true;
    wired.picks[QStringLiteral("mode")] = QStringLiteral("multi");
    EXPECT_EQ(panel.code(wired), entry.examples[2].code);
    EXPECT_TRUE(knobView<VornRecipientPicker>(entry, wired, &page)->submitButton()->isEnabled());
    // Single is the default mode and is not written out, so picking it with the source off leaves
    // the bare constructor.
    EXPECT_EQ(panel.code(knobs({}, {{"mode", "single"}})), HOST_CODE(VornRecipientPicker()));
    // No toggles means no source, and without a pick the heading takes its singular form, so the
    // name differs from the sourceless state above by one letter.
    const auto sourceOff = knobView<VornRecipientPicker>(entry, knobs({}), &page);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sourceOff->head())->text(QAccessible::Name), QStringLiteral("Recipient. no source"));
    grabGalleryPictures(entry, 420, false);
}

} // namespace
