/*
 * Takes the markup samples of nine catalogue entries through the real parser and the document
 * window. A shared table pairs each entry with the block case it must parse to and the name of the
 * view it must draw. The first test parses the samples one at a time and compares the parsed
 * fields with the catalogue's values. The second joins them into one document, looks up each view
 * by name, and compares the styles of some views with those built by the host-code samples.
 */
#include "KitDocumentWindow.h"
#include "UsageSamples.h"
#include "VornDocKit/Blocks/Board/BoardBlockView.h"
#include "VornDocKit/Blocks/Board/VornBoardCatalog.h"
#include "VornDocKit/Blocks/ChatInput/ChatInputSimpleBlockView.h"
#include "VornDocKit/Blocks/ChatInput/VornChatInputCatalog.h"
#include "VornDocKit/Blocks/ChatThread/ChatThreadBlockView.h"
#include "VornDocKit/Blocks/ChatThread/VornChatThreadCatalog.h"
#include "VornDocKit/Blocks/ChipInput/ChipInputBlockView.h"
#include "VornDocKit/Blocks/ChipInput/VornChipInputCatalog.h"
#include "VornDocKit/Blocks/Qr/QrBlockView.h"
#include "VornDocKit/Blocks/Qr/VornQrCatalog.h"
#include "VornDocKit/Blocks/RecipientPicker/RecipientPickerBlockView.h"
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPickerCatalog.h"
#include "VornDocKit/Blocks/RoutedChatInput/RoutedChatInputBlockView.h"
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInputCatalog.h"
#include "VornDocKit/Blocks/SuggestionChips/SuggestionChipsBlockView.h"
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChipsCatalog.h"
#include "VornDocKit/Blocks/Turn/TurnBlockView.h"
#include "VornDocKit/Blocks/Turn/VornTurnCatalog.h"

#include "VorndocRender/Operations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

class ConversationCorpus : public KitDocumentWindow {
protected:
    // The base class supplies the window and drawDocument that the tests use. The constructor is
    // protected, so the fixture is created only through the test classes derived from it.
    ConversationCorpus() : KitDocumentWindow(600, 2400) {}
};

// The entry is held by reference and not copied, so it has to outlive the table, which lasts until
// the program ends. The cell is the last part of the view's object name: qr is looked up as
// vorndoc.qr.
struct ConversationUsageCase {
    const VornBlockEntry& entry;
    NativeBlock::Case kind;
    const char* cell;
};

// Built on first use, never while the program starts: the entries read words the catalogue keeps at file
// scope, which may not be there yet then.
const std::vector<ConversationUsageCase>& conversationKinds()
{
    // The names cross over for the two inputs: the chatInput entry parses to chatInputSimple,
    // while the routedChatInput entry parses to chatInput. Matching them by name alone would swap
    // the two.
    static const std::vector<ConversationUsageCase> kinds{
    {Catalog::chatInput(), NativeBlock::Case::chatInputSimple, "chatInputSimple"},
    {Catalog::board(), NativeBlock::Case::board, "board"},
    {Catalog::chatThread(), NativeBlock::Case::chatThread, "chatThread"},
    {Catalog::routedChatInput(), NativeBlock::Case::chatInput, "chatInput"},
    {Catalog::turn(), NativeBlock::Case::turn, "turn"},
    {Catalog::chipInput(), NativeBlock::Case::chipInput, "chipInput"},
    {Catalog::recipientPicker(), NativeBlock::Case::recipientPicker, "recipientPicker"},
    {Catalog::suggestionChips(), NativeBlock::Case::suggestionChips, "suggestionChips"},
    {Catalog::qr(), NativeBlock::Case::qr, "qr"},
    };
    return kinds;
}

NativeBlock parsedSample(const VornBlockEntry& entry) { return DefaultVornDocParser().parseVornDoc(entry.vornUsage).at(0); }

// Each sample read by the real parser across its C boundary: one block of the kind's own case, nothing
// said about the block (a bare sample has no front matter, which only the document-level checks note),
// carrying the sample's values.
TEST_F(ConversationCorpus, EveryUsageSampleParsesToItsOwnKind)
{
    for (const auto& c : conversationKinds()) expectUsageParsesToItsKind(c.entry, c.kind);
    // The parsed block is kept in a local because get_if gives a pointer that is used on later
    // lines, and the block has to stay alive for as long as that pointer is read.
    const NativeBlock boardBlock = parsedSample(Catalog::board());
    const auto* board = boardBlock.get_if<block::Board>();
    // Stops the test when the block is of another kind, before the null pointer would be
    // dereferenced.
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->source, Catalog::boardSource());
    EXPECT_EQ(QStringList(board->columns.begin(), board->columns.end()), Catalog::boardUsageColumns());
    EXPECT_EQ(board->cardTemplate, Catalog::boardCardTemplate());
    EXPECT_TRUE(board->preload);
    const NativeBlock threadBlock = parsedSample(Catalog::chatThread());
    const auto* thread = threadBlock.get_if<block::ChatThread>();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->source, "dyra.conversation");
    ASSERT_EQ(thread->messages.size(), 2u);
    EXPECT_EQ(thread->messages[0].sender, "Pellor");
    EXPECT_EQ(thread->messages[0].reactions.size(), 2u);
    EXPECT_EQ(thread->messages[1].text, QStringLiteral("On it — the ledger is green."));
    const NativeBlock routedBlock = parsedSample(Catalog::routedChatInput());
    const auto* routed = routedBlock.get_if<block::ChatInput>();
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(QStringList(routed->modes.begin(), routed->modes.end()), Catalog::routedChatInputModes());
    const NativeBlock turnBlock = parsedSample(Catalog::turn());
    const auto* turn = turnBlock.get_if<block::Turn>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->model, "opus");
    EXPECT_EQ(turn->role, QStringLiteral("ai"));
    const NativeBlock chipsBlock = parsedSample(Catalog::chipInput());
    const auto* chips = chipsBlock.get_if<block::ChipInput>();
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(QStringList(chips->chips.begin(), chips->chips.end()), Catalog::chipInputChips());
    // The action may be absent, so its presence is asserted before raw is read.
    ASSERT_TRUE(chips->onChange);
    EXPECT_EQ(chips->onChange->raw, QStringLiteral("invoke:messages.compose"));
    const NativeBlock pickerBlock = parsedSample(Catalog::recipientPicker());
    const auto* picker = pickerBlock.get_if<block::RecipientPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->source, QStringLiteral("contacts"));
    // The mode arrives from the parser as text. Turning an unknown word into single is left to the
    // picker's style, as the catalogue's state table shows.
    EXPECT_EQ(picker->mode, QStringLiteral("multi"));
    ASSERT_TRUE(picker->onSubmit);
    EXPECT_EQ(picker->onSubmit->raw, QStringLiteral("/messages/new"));
}

// One document with all nine kinds, drawn through the dispatcher: each its own view, none a placeholder;
// where the host-code sample declares the markup sample's values, both resolve one style.
TEST_F(ConversationCorpus, EveryKindDrawsItsOwnView)
{
    QStringList markup;
    for (const auto& c : conversationKinds()) markup << c.entry.vornUsage;
    // The blank line between samples keeps one block's end apart from the next block's start.
    drawDocument(markup.join(QStringLiteral("\n\n")));
    for (const auto& c : conversationKinds()) {
        // A missing view ends the test, since the next line would use a null pointer; a hidden one
        // is only recorded, so the remaining kinds are still checked.
        QWidget* cell = window->findChild<QWidget*>(QStringLiteral("vorndoc.") + QString::fromLatin1(c.cell));
        ASSERT_NE(cell, nullptr) << c.cell;
        EXPECT_FALSE(cell->isHidden()) << c.cell;
    }
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());

    // Finds the example whose code text equals the entry's code sample and builds its view without
    // a parent, which leaves the unique_ptr as the sole owner. If none matches, ADD_FAILURE
    // records it and the lambda returns null; FAIL could not be used here because it returns
    // without a value.
    const auto usageView = [](const VornBlockEntry& entry) -> std::unique_ptr<QWidget> {
        for (const VornBlockExample& example : entry.examples)
            if (example.code == entry.codeUsage) return std::unique_ptr<QWidget>(example.view(nullptr));
        ADD_FAILURE() << entry.block.toStdString() << ": no example builds the code sample";
        return nullptr;
    };
    {
        const auto code = usageView(Catalog::chatInput());
        EXPECT_EQ(window->findChild<ChatInputSimpleBlockView*>()->input()->style(), static_cast<VornChatInput*>(code.get())->style());
    }
    {
        const auto code = usageView(Catalog::board());
        // The board sample's VornBoard sits inside another widget, so it is searched for instead
        // of cast like the others.
        EXPECT_EQ(window->findChild<BoardBlockView*>()->board()->style(), code->findChild<VornBoard*>()->style());
    }
    {
        // Only entries whose two samples declare the same values can be compared this way. The
        // chat thread is left out because its code sample has no messages while its markup has
        // two, and the recipient picker because only its markup asks for multi.
        const auto code = usageView(Catalog::routedChatInput());
        EXPECT_EQ(window->findChild<RoutedChatInputBlockView*>()->input()->style(), static_cast<VornRoutedChatInput*>(code.get())->style());
    }
    {
        const auto code = usageView(Catalog::turn());
        EXPECT_EQ(window->findChild<TurnBlockView*>()->turn()->style(), static_cast<VornTurn*>(code.get())->style());
    }
    {
        const auto code = usageView(Catalog::suggestionChips());
        EXPECT_EQ(window->findChild<SuggestionChipsBlockView*>()->chips()->style(), static_cast<VornSuggestionChips*>(code.get())->style());
    }
    grabOnSchemeGround(*window, "vorndockit-conversation", "every-kind");
}

} // namespace
