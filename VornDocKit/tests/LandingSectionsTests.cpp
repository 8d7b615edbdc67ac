/*
 * Draws Markdown pages of comparison, faq, carousel, before-after and embed sections in a test
 * window, then inspects the block views found under the renderer. One page with all five kinds is
 * checked view by view and grabbed at two widths; its comparison part is also read by md4c, so the
 * grid's cells are held against a second parser. The last page is built in loops, large and full
 * of HTML tags, and puts a bound on the time and resident memory of one draw. drawDocument has to
 * run before a view is looked up.
 */
#include "KitDocumentWindow.h"
#include "ResidentMemory.h"
#include "VornDocKit/Blocks/BeforeAfter/BeforeAfterBlockView.h"
#include "VornDocKit/Blocks/Carousel/CarouselBlockView.h"
#include "VornDocKit/Blocks/Comparison/ComparisonBlockView.h"
#include "VornDocKit/Blocks/Embed/EmbedBlockView.h"
#include "VornDocKit/Blocks/Faq/FaqBlockView.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

#include <iostream>
#include <md4c.h>
#include <string>

namespace OxbaneBench {
// Declared by hand instead of through a header, so the namespace, name and parameter must keep
// matching the definition or the test no longer links. Its result is the Markdown that md4c parses
// below.
std::string parserMarkdownFallback(const std::string& markup);
}

using namespace VornDocKit;

namespace {

// md4c's reading of a Markdown table: the header cells, then the body cells, row by row.
struct Md4cTableCells {
    QStringList header;
    QList<QStringList> body;

    static Md4cTableCells of(const std::string& markdown)
    {
        Md4cTableCells cells;
        // Zeroed because md4c wants abi_version to be 0 and treats a null debug_log as absent.
        MD_PARSER parser{};
        // Tables are an extension in md4c; without this flag the rows would be read as a paragraph
        // and no cell would be collected.
        parser.flags = MD_FLAG_TABLES;
        // The callbacks are plain C function pointers, so the lambdas capture nothing and reach
        // the cells through the user pointer given to md_parse.
        parser.enter_block = [](MD_BLOCKTYPE type, void*, void* self) {
            auto* c = static_cast<Md4cTableCells*>(self);
            // The header's TR arrives before TBODY and adds no row. Each later TR adds an empty
            // list first, so body.last() is valid when its cells arrive.
            if (type == MD_BLOCK_TR && c->inBody) c->body.append(QStringList());
            if (type == MD_BLOCK_TBODY) c->inBody = true;
            if (type == MD_BLOCK_TH || type == MD_BLOCK_TD) {
                c->inCell = true;
                (c->inBody ? c->body.last() : c->header).append(QString());
            }
            return 0;
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
            if (type == MD_BLOCK_TH || type == MD_BLOCK_TD) static_cast<Md4cTableCells*>(self)->inCell = false;
            return 0;
        };
        // Emphasis marks are dropped and just their text is kept, so **16** is collected as 16.
        // md4c calls the span callbacks without a null check, so they must be set even though they
        // do nothing.
        parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.text = [](MD_TEXTTYPE, const MD_CHAR* chars, MD_SIZE size, void* self) {
            auto* c = static_cast<Md4cTableCells*>(self);
            // md4c may deliver one cell's text in several pieces, hence the append. The piece is
            // not null-terminated, so its size is passed along, and text outside a cell is
            // skipped.
            if (c->inCell) (c->inBody ? c->body.last().last() : c->header.last()) += QString::fromUtf8(chars, static_cast<qsizetype>(size));
            return 0;
        };
        md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &cells);
        return cells;
    }

private:
    // Stays set once the body has begun, so the text passed to of() is expected to hold a single
    // table.
    bool inBody = false;
    bool inCell = false;
};

// A page of every landing section, as an author writes one.
const QString landingPage = QStringLiteral(
    "::comparison[highlight=\"Oxbane\"]\n| Feature | Oxbane | A tape deck |\n|---|---|---|\n| Tracks | **16** | 4 |\n| Pedal capture | Yes | No |\n| Undo |\n::\n\n"
    "::faq\n### Does it record offline?\nYes — everything stays on your machine.\n\n### Can I capture my own pedal?\nPlug it in, play the *test tone*, and wait four minutes.\n::\n\n"
    "::carousel[id=\"tour\"]\n:::slide[alt=\"The board\"]\n### Boards\nEvery pedal drawn as a stompbox.\n:::\n:::slide\n### Mixer\nSixteen channels to a click.\n:::\n::\n\n"
    "::before-after[transition=\"after Oxbane\"]\n### Before\n- Four tracks | Bounced to free a **track**.\n### After\n- Sixteen tracks | Nothing bounced.\n::\n\n"
    "::embed[src=\"https://video.example.com/demo\" type=video title=\"Two-minute tour\"]\n::\n");

class LandingSections : public KitDocumentWindow {
protected:
    LandingSections() : KitDocumentWindow(800, 1600) {}
};

TEST_F(LandingSections, EveryKindIsDrawnByItsOwnAdapter)
{
    drawDocument(landingPage);
    // These counts are asserted, not merely expected, because the findChild results below are
    // dereferenced without a null check.
    ASSERT_EQ(renderer->findChildren<ComparisonBlockView*>().size(), 1);
    ASSERT_EQ(renderer->findChildren<FaqBlockView*>().size(), 1);
    ASSERT_EQ(renderer->findChildren<CarouselBlockView*>().size(), 1);
    ASSERT_EQ(renderer->findChildren<BeforeAfterBlockView*>().size(), 1);
    ASSERT_EQ(renderer->findChildren<EmbedBlockView*>().size(), 1);
    auto* comparison = renderer->findChild<ComparisonBlockView*>();
    EXPECT_EQ(comparison->props().headers, (QStringList{"Feature", "Oxbane", "A tape deck"}));
    EXPECT_EQ(comparison->props().rows.size(), 3);
    EXPECT_EQ(comparison->props().rows[2], QStringList{"Undo"}) << "the short row reaches the view as authored";
    EXPECT_EQ(renderer->findChild<FaqBlockView*>()->list()->rowCount(), 2);
    auto* carousel = renderer->findChild<CarouselBlockView*>();
    ASSERT_EQ(carousel->cards().size(), 2);
    // The markup gives the carousel no label; the expected one is the two slide headings joined
    // with a comma.
    EXPECT_EQ(carousel->style().accessibilityLabel, "Boards, Mixer");
    EXPECT_EQ(carousel->cards()[0]->imageFrame(), nullptr) << "an alt without a picture draws no frame";
    auto* pair = renderer->findChild<BeforeAfterBlockView*>();
    // Each side has one bullet, and the bar inside it does not split it into two items.
    EXPECT_EQ(pair->props().before.size(), 1);
    EXPECT_EQ(pair->props().after.size(), 1);
    EXPECT_EQ(pair->props().transition, "after Oxbane");
    ASSERT_NE(pair->caption(), nullptr);
    EXPECT_EQ(pair->caption()->text(), "after Oxbane");
    EXPECT_EQ(renderer->findChild<EmbedBlockView*>()->style().kind, VornEmbedKind::video);
    grabOnSchemeGround(*window, "vorndockit-landing", "corpus-800");
    // The renderer is resized along with its window, and pending events are run before the grab so
    // that the picture shows the 400-wide layout.
    window->resize(400, 1600);
    renderer->resize(400, 1600);
    Platform::ViewKit::Testing::settleEvents();
    grabOnSchemeGround(*window, "vorndockit-landing", "corpus-400");
}

TEST_F(LandingSections, Md4cReadsTheComparisonCellsTheGridDraws)
{
    // Keeps everything ahead of the faq, which is just the comparison, so the comparison has to
    // stay the first section of landingPage.
    const QString comparison = landingPage.left(landingPage.indexOf(QStringLiteral("::faq")));
    const Md4cTableCells peer = Md4cTableCells::of(OxbaneBench::parserMarkdownFallback(comparison.toStdString()));
    drawDocument(comparison);
    auto* grid = renderer->findChild<ComparisonBlockView*>();
    ASSERT_NE(grid, nullptr);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    const VornComparison::Props& drawn = grid->props();
    EXPECT_EQ(peer.header, drawn.headers);
    ASSERT_EQ(peer.body.size(), drawn.rows.size());
    // Accessible children are numbered with the headers first and then the body cells row by row.
    // With 3 headers, the last cell of the second body row is child 3 + 3 + 2 = 8.
    int index = static_cast<int>(drawn.headers.size());
    for (qsizetype r = 0; r < drawn.rows.size(); ++r) {
        // The grid pads a short row; md4c pads it with empty cells too.
        const QStringList padded = VornComparisonStyle::paddedRow(drawn.rows[r], drawn.headers.size());
        QStringList plain;
        // md4c hands back text without marks, so the authored cell is stripped the same way before
        // the two are compared.
        for (const QString& cell : padded) plain << VornComparison::attributed(cell).text;
        EXPECT_EQ(peer.body[r], plain) << r;
        for (qsizetype c = 0; c < padded.size(); ++c, ++index)
            EXPECT_TRUE(table->child(index)->text(QAccessible::Name).endsWith(padded[c])) << r << "," << c;
    }
}

TEST_F(LandingSections, HostileInputDrawsLiterallyInBoundedTimeAndMemory)
{
    QString matrix = QStringLiteral("::comparison[highlight=\"C7\"]\n|");
    for (int c = 0; c < 200; ++c) matrix += QStringLiteral(" C%1 |").arg(c);
    matrix += QStringLiteral("\n|");
    for (int c = 0; c < 200; ++c) matrix += QStringLiteral("---|");
    matrix += u'\n';
    for (int r = 0; r < 2000; ++r) {
        matrix += u'|';
        // Column 3 of every row carries a script tag with the row number, which is why rows[5][3]
        // is later expected to read alert(5).
        for (int c = 0; c < 200; ++c) matrix += c == 3 ? QStringLiteral(" <script>alert(%1)</script> |").arg(r) : QStringLiteral(" r%1c%2 |").arg(r).arg(c);
        matrix += u'\n';
    }
    matrix += QStringLiteral("::\n\n");
    QString faq = QStringLiteral("::faq\n");
    // Questions repeat every 100 entries, so a row cannot be told by its text. Entry 4999 gets
    // 4999 % 100 = 99 and so holds Answer 99.
    for (int i = 0; i < 5000; ++i) faq += QStringLiteral("### Question %1 <b>?</b>\nAnswer **%1**.\n\n").arg(i % 100);
    faq += QStringLiteral("::\n\n");
    QString slides = QStringLiteral("::carousel\n");
    for (int i = 0; i < 1000; ++i) slides += QStringLiteral(":::slide\n### Slide %1\nBody <i>%1</i>.\n:::\n").arg(i);
    slides += QStringLiteral("::\n");
    // Read after the three strings are built, so the growth covers joining and drawing them but
    // not making them.
    const qint64 before = residentBytes();
    QElapsedTimer timer;
    timer.start();
    drawDocument(matrix + faq + slides);
    const qint64 elapsed = timer.elapsed();
    const qint64 grown = residentBytes() - before;
    std::cout << "hostile landing sections: " << elapsed << " ms, " << grown / (1 << 20) << " MiB more resident\n";
    auto* comparison = renderer->findChild<ComparisonBlockView*>();
    ASSERT_NE(comparison, nullptr);
    // Headers count from C0, so the highlight C7 is column index 7.
    EXPECT_EQ(comparison->style(), (VornComparisonStyle{false, 200, 2000, 7}));
    EXPECT_EQ(comparison->props().rows[5][3], "<script>alert(5)</script>") << "tags are words";
    EXPECT_NE(comparison->scrollArea(), nullptr) << "200 columns never fit";
    auto* faqView = renderer->findChild<FaqBlockView*>();
    ASSERT_NE(faqView, nullptr);
    EXPECT_EQ(faqView->list()->rowCount(), 5000);
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(faqView->list());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), "Question 0 <b>?</b>") << "tags are words";
    faqView->toggle(faqView->rowKey(4999));
    ASSERT_TRUE(faqView->answer(4999).has_value());
    EXPECT_EQ(faqView->answer(4999)->text, "Answer 99.");
    EXPECT_FALSE(faqView->list()->answerRect(4999).isEmpty()) << "the open answer is laid out";
    auto* carousel = renderer->findChild<CarouselBlockView*>();
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->cards().size(), 1000);
    EXPECT_LT(elapsed, 120'000);
    // The limit is 2 GiB. The cast comes before the shift because 2 << 30 is one more than a
    // 32-bit int can hold.
    EXPECT_LT(grown, qint64(2) << 30);
}

} // namespace
