/*
 * Checks two kinds of document card, the alternatives table and the info card, from plain values
 * up to drawn widgets. The style tests call the resolving functions without a window, the catalog
 * tests compare the gallery's code and state values with expected text, and the CardsAndTables
 * tests draw markup or build a widget and read back colours, geometry, accessible names and loaded
 * images. Where a test draws a second document it looks its widgets up again, since pointers into
 * the first no longer apply. The pulse test replaces the shared animation clock and takes its own
 * out at the end.
 */
#include "ResidentMemory.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Blocks/Alternatives/AlternativesBlockView.h"
#include "VornDocKit/Blocks/Alternatives/VornAlternativesCatalog.h"
#include "VornDocKit/Blocks/InfoCard/InfoCardBlockView.h"
#include "VornDocKit/Blocks/InfoCard/VornInfoCardCatalog.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"

#include <QAccessible>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using AltVerdict = VornAlternativesStyle::VerdictKind;
using CardState = VornInfoCardState;
using Platform::ViewKit::Scheme;

namespace {

TEST(AlternativesStyle, VerdictsColumnsAndLabel)
{
    const struct {
        const char* cell;
        AltVerdict kind;
    } words[] = {{"Accepted", AltVerdict::selected}, {"Chosen", AltVerdict::selected}, {"**Selected**", AltVerdict::selected},
                 {"selected, then rejected", AltVerdict::selected}, {"Declined", AltVerdict::rejected}, {"REJECT", AltVerdict::rejected},
                 {"Deferred to v2", AltVerdict::considered}, {"Under consideration", AltVerdict::considered},
                 {"Open question", AltVerdict::open}, {"", AltVerdict::open}};
    // The match ignores case and bold marks and works on part of a cell: "Deferred to v2" is
    // considered. Where a cell names two verdicts, "selected, then rejected" comes out as
    // selected.
    for (const auto& w : words) EXPECT_EQ(VornAlternativesStyle::verdictKind(QString::fromUtf8(w.cell)), w.kind) << w.cell;
    EXPECT_EQ(VornAlternativesStyle::verdictColumnOf({"Option", " VERDICT ", "Notes"}), 1);
    EXPECT_EQ(VornAlternativesStyle::verdictColumnOf({"Option", "**Verdict**"}), 1);
    // With no header called verdict the last column is taken, index 2 of three. With no headers at
    // all there is none, so callers must handle nullopt.
    EXPECT_EQ(VornAlternativesStyle::verdictColumnOf({"A", "B", "C"}), 2);
    EXPECT_EQ(VornAlternativesStyle::verdictColumnOf({}), std::nullopt);
    EXPECT_EQ(VornAlternativesStyle::displayText(QStringLiteral(" **Sel**ected\n")), QStringLiteral("Selected"));
    // Padding is a separate step that the caller asks for; resolve() itself leaves short rows
    // short, as the Odin row below shows.
    EXPECT_EQ(VornAlternativesStyle::padded({"a"}, 3), (QStringList{"a", "", ""}));

    const VornAlternativesStyle kinds = VornAlternativesStyle::resolve(Catalog::alternativesKindHeaders(), Catalog::alternativesKindRows());
    EXPECT_EQ(kinds.columnCount, 3);
    EXPECT_EQ(kinds.rows[3], (QStringList{"Odin", "Open question"}));  // kept as authored, not padded
    // One verdict per row, the short row included, so an index into rows is valid for verdicts
    // too.
    EXPECT_EQ(kinds.verdicts, (QList<std::optional<AltVerdict>>{AltVerdict::selected, AltVerdict::rejected, AltVerdict::considered, AltVerdict::open}));
    EXPECT_EQ(kinds.accessibilityLabel, QStringLiteral("Alternatives — 4 options, selected: Rust"));
    EXPECT_EQ(VornAlternativesStyle::resolve({}, {{"Only"}}).accessibilityLabel, QStringLiteral("Alternatives — 1 option"));
    // More than one row may be chosen; the label then joins their first cells with commas. When
    // nothing is chosen, as in the case above, the label ends after the count.
    EXPECT_EQ(VornAlternativesStyle::resolve({"A", "V"}, {{"x", "chosen"}, {"y", "select"}}).accessibilityLabel,
              QStringLiteral("Alternatives — 2 options, selected: x, y"));
    // A row longer than the headers widens the table; the verdict column stays the authored headers' choice.
    const VornAlternativesStyle wide = VornAlternativesStyle::resolve({"A", "Verdict"}, {{"x", "Chosen", "extra", "more"}});
    // columnCount is the larger of the header count and the longest row, here 4 against 2 headers.
    // Code that loops to columnCount must therefore check the size of headers before it indexes
    // them.
    EXPECT_EQ(wide.columnCount, 4);
    EXPECT_EQ(wide.verdictColumn, 1);
    EXPECT_EQ(wide.headers.size(), 2);
}

TEST(AlternativesCatalog, StatesAndCode)
{
    const VornBlockEntry& entry = Catalog::alternatives();
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornAlternatives({.headers = VornBlockCatalog::alternativesHeaders(), .rows = VornBlockCatalog::alternativesRows()})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornAlternatives()));
    // The last three rows tell missing from empty. Without headers the verdict column is a dash
    // and so is the verdict of both options; headers with no options still give isEmpty=false; the
    // lack of both gives isEmpty=true.
    const QStringList expected[] = {
        {"columns=4", "options=2", "verdictColumn=3", "verdicts=selected, rejected", "isEmpty=false"},
        {"columns=2", "options=2", "verdictColumn=1", "verdicts=selected, considered", "isEmpty=false"},
        {"columns=3", "options=4", "verdictColumn=2", "verdicts=selected, rejected, considered, open", "isEmpty=false"},
        {"columns=4", "options=2", "verdictColumn=—", "verdicts=—, —", "isEmpty=false"},
        {"columns=4", "options=0", "verdictColumn=3", "verdicts=—", "isEmpty=false"},
        {"columns=0", "options=0", "verdictColumn=—", "verdicts=—", "isEmpty=true"},
    };
    ASSERT_EQ(entry.states.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(galleryValueLines(entry.states[i].values), expected[i]) << i;
    EXPECT_EQ(Catalog::alternativesKnobCode({}), HOST_CODE(VornAlternatives()));
    EXPECT_EQ(Catalog::alternativesKnobCode({{{"rows", true}}, {}}), HOST_CODE(VornAlternatives({.rows = VornBlockCatalog::alternativesRows()})));
}

class CardsAndTables : public KitDocumentWindow {
protected:
    CardsAndTables() : KitDocumentWindow(520, 900) {}
};

TEST_F(CardsAndTables, AlternativesFromMarkupTintsAndLabel)
{
    drawDocument(QStringLiteral("::alternatives\n| Option | Pros | Cons | Verdict |\n|---|---|---|---|\n| GTK4 | 5MB | Linux-first | **Selected** |\n"
                                "| Electron | Cross-platform | 150MB | Rejected |\n::\n"));
    auto* view = window->findChild<AlternativesBlockView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.alternatives"));
    VornAlternatives* table = view->table();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Alternatives — 2 options, selected: GTK4"));
    VornAlternativesGrid* grid = table->grid();
    EXPECT_EQ(grid->resolved().rows[0][3], QStringLiteral("Selected"));
    EXPECT_EQ(grid->cellColor(0, 3), VornTheme::vornSimple().accent);
    EXPECT_EQ(grid->cellColor(1, 3), inkColor(Ink::secondary, VornDocEnvironment::of(grid)));
    EXPECT_EQ(grid->cellColor(0, 0), inkColor(Ink::primary, VornDocEnvironment::of(grid)));
    // The table fills its place, scrolling sideways when its cells need more; the header row sits above the
    // first rule.
    EXPECT_GE(grid->width(), table->strip()->viewport()->width());
    // Row 0 is the first row of options. It starts below one header row and the one-point rule: a
    // row height of 30 would put it at 31.
    EXPECT_EQ(grid->cellRect(0, 0).top(), grid->rowHeight() + 1);

    drawDocument(QStringLiteral("::alternatives\n::\n"));
    ASSERT_NE(window->findChild<AlternativesBlockView*>()->table()->placard(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->findChild<AlternativesBlockView*>()->table())->role(), QAccessible::Table);
    EXPECT_EQ(window->findChild<AlternativesBlockView*>()->table()->placard()->detail(), QStringLiteral("no options"));
}

// A screen reader meets one table whose children are its cells, header cells first and then each row's
// authored cells, read as drawn; new contents give new cells.
TEST_F(CardsAndTables, AlternativesCellsAreTheTablesAccessibleChildren)
{
    drawDocument(QStringLiteral("::alternatives\n| Option | Verdict |\n|---|---|\n| GTK4 | **Selected** |\n| Electron |\n::\n"));
    VornAlternatives* table = window->findChild<AlternativesBlockView*>()->table();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Table);
    // The parser gives the short row its second, empty cell.
    ASSERT_EQ(read->childCount(), 6);
    // Row -1 stands for the header row in cellRect(). Two headers and two rows of two cells make
    // the six children.
    const struct {
        QAccessible::Role role;
        const char* text;
        int row;
        int column;
    } cells[] = {{QAccessible::ColumnHeader, "Option", -1, 0}, {QAccessible::ColumnHeader, "Verdict", -1, 1},
                 {QAccessible::Cell, "GTK4", 0, 0},           {QAccessible::Cell, "Selected", 0, 1},
                 {QAccessible::Cell, "Electron", 1, 0},      {QAccessible::Cell, "", 1, 1}};
    VornAlternativesGrid* grid = table->grid();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* cell = read->child(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), cells[i].role);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(cells[i].text));
        EXPECT_EQ(cell->parent(), read);
        EXPECT_EQ(read->indexOfChild(cell), i);
        // Asking again must give the same interface object, since a reader may hold on to it and
        // compare pointers.
        EXPECT_EQ(read->child(i), cell);
        // cellRect() is in fractional grid coordinates; toAlignedRect() rounds outward to whole
        // pixels, and mapToGlobal() then gives the screen coordinates that accessible rects use.
        const QRect box = grid->cellRect(cells[i].row, cells[i].column).toAlignedRect();
        EXPECT_EQ(cell->rect(), QRect(grid->mapToGlobal(box.topLeft()), box.size()));
        EXPECT_EQ(read->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    EXPECT_EQ(read->child(6), nullptr);

    drawDocument(QStringLiteral("::alternatives\n| Choice |\n|---|\n| Qt |\n::\n"));
    table = window->findChild<AlternativesBlockView*>()->table();
    // The earlier interface belonged to the former document's table, so it is asked for anew. One
    // header and one option make two children, and child 1 is the first option.
    read = QAccessible::queryAccessibleInterface(table);
    ASSERT_EQ(read->childCount(), 2);
    EXPECT_EQ(read->child(1)->text(QAccessible::Name), QStringLiteral("Qt"));
}

TEST_F(CardsAndTables, AOneMegabyteRaggedTableDrawsInLinearTimeAndMemory)
{
    // One row of 100,000 cells beside 100,000 one-cell rows: about 1 MB of cells. Padded to a rectangle it
    // would be 10^10 cells; kept as authored it is 200,000.
    constexpr int wide = 100'000;
    QList<QStringList> rows;
    rows.reserve(wide + 1);
    QStringList first;
    first.reserve(wide);
    // i % 1000 keeps the texts between c0 and c999, so the row is wide in cells but small in
    // bytes.
    for (int i = 0; i < wide; ++i) first << QStringLiteral("c%1").arg(i % 1000);
    rows << first;
    for (int i = 0; i < wide; ++i) rows << QStringList{QStringLiteral("row %1").arg(i)};
    const qint64 before = residentBytes();
    QElapsedTimer clock;
    clock.start();
    const VornAlternativesStyle style = VornAlternativesStyle::resolve({QStringLiteral("Option")}, rows);
    qint64 cells = 0;
    for (const QStringList& row : style.rows) cells += row.size();
    EXPECT_EQ(cells, 2 * wide);
    EXPECT_EQ(style.columnCount, wide);

    // As a document shows it: in a page that scrolls, 480 by 400 points of it on screen.
    QScrollArea page;
    // With a resizable widget the scroll area stretches the table to the viewport but not below
    // its minimum size, so a large table still scrolls.
    page.setWidgetResizable(true);
    auto* table = new VornAlternatives({{QStringLiteral("Option")}, rows});
    // The scroll area takes ownership of the table, so it is deleted with the page.
    page.setWidget(table);
    page.resize(480, 400);
    page.show();
    Platform::ViewKit::Testing::settleEvents();
    QImage picture(480, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    page.render(&painter);
    painter.end();
    const qint64 elapsedMs = clock.elapsed();
    const qint64 grown = residentBytes() - before;
    std::cout << "[ alternatives ] 1 MB ragged table: resolved and drawn in " << elapsedMs << " ms, resident set grew "
              << grown / (1024 * 1024) << " MB\n";
    // Stated bounds, loose for a loaded machine (measured: under a second and some 50 MB): ten seconds and
    // 200 MB. Padded to a rectangle the same table asks for 10^10 cells, some 160 GB, and the process dies.
    EXPECT_LT(elapsedMs, 10'000);
    EXPECT_LT(grown, 200LL * 1024 * 1024);
    // The grid keeps its full extent although only a 480 by 400 piece is drawn: it is wider than
    // the page and more than one point tall per row.
    EXPECT_GT(table->grid()->width(), 480);
    EXPECT_GT(table->grid()->height(), wide);
}

TEST(InfoCardStyle, WordsAndFlags)
{
    // Spaces and tabs around a word are trimmed and case is ignored, but a line break is kept:
    // "loading\n" falls back to standard, as do an unknown word such as "done" and a missing one.
    const struct {
        std::optional<QString> word;
        CardState state;
    } states[] = {{QStringLiteral("loading"), CardState::loading}, {QStringLiteral(" LOADING\t"), CardState::loading},
                  {QStringLiteral("Empty"), CardState::empty},      {QStringLiteral("standard"), CardState::standard},
                  {QStringLiteral("default"), CardState::standard}, {QStringLiteral("done"), CardState::standard},
                  {QString(), CardState::standard},                 {std::nullopt, CardState::standard},
                  {QStringLiteral("loading\n"), CardState::standard}};
    for (const auto& s : states) EXPECT_EQ(VornInfoCardStyle::stateFromToken(s.word), s.state) << s.word.value_or("nil").toStdString();
    // vornInfoCardState() itself does not fold case, so authored text has to go through
    // stateFromToken().
    EXPECT_EQ(vornInfoCardState(QStringLiteral("Loading")), std::nullopt);

    const VornDocEnvironment environment;
    // A magenta accent stands out from the word colours, so the info case can only pass by handing
    // back the accent it was given.
    const QColor accent = QColor(Qt::magenta);
    const auto scheme = environment.scheme();
    EXPECT_EQ(VornInfoCardStyle::tint(QStringLiteral("Warn"), accent, environment), VornDocColorWords::color(VornDocColorWord::orange, scheme));
    EXPECT_EQ(VornInfoCardStyle::tint(QStringLiteral("ERROR"), accent, environment), VornDocColorWords::color(VornDocColorWord::red, scheme));
    EXPECT_EQ(VornInfoCardStyle::tint(QStringLiteral("critical"), accent, environment), VornDocColorWords::color(VornDocColorWord::red, scheme));
    EXPECT_EQ(VornInfoCardStyle::tint(QStringLiteral(" success "), accent, environment), VornDocColorWords::color(VornDocColorWord::green, scheme));
    EXPECT_EQ(VornInfoCardStyle::tint(QStringLiteral("info"), accent, environment), accent);
    EXPECT_EQ(VornInfoCardStyle::tint(QStringLiteral("note"), accent, environment), inkColor(Ink::secondary, environment));

    const VornInfoCardStyle both = VornInfoCardStyle::resolve(QStringLiteral("  "), QStringLiteral(" \n"), QStringLiteral("x"),
                                                              QStringLiteral("   "), Catalog::corpusInfoCardFacts(), {QString()}, CardState::empty);
    // The expected value is filled in by position, so reordering the style's bool members would
    // shift these flags without a type error. Text of nothing but spaces or line breaks counts as
    // missing, and 0.55 is the opacity of the empty state.
    EXPECT_EQ(both, (VornInfoCardStyle{CardState::empty, false, false, true, false, true, false, 0.55, false}));
    EXPECT_EQ(vornInfoCardPulse(0), 1.0);
    // One pulse lasts 3 seconds, falling from 1 to 0.45 at 1.5 and rising again. A quarter of the
    // way in it is halfway down: (1 + 0.45) / 2 = 0.725.
    EXPECT_NEAR(vornInfoCardPulse(0.75), 0.725, 1e-9);
    EXPECT_NEAR(vornInfoCardPulse(1.5), 0.45, 1e-9);
    EXPECT_NEAR(vornInfoCardPulse(3.0), 1.0, 1e-9);
}

TEST(InfoCardCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::infoCard();
    EXPECT_EQ(entry.block, QStringLiteral("infocard"));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornInfoCard({.intent = "success", .title = "Halvory onboarding", .subtitle = "New customer setup", .summary = "Walk through the first-run checklist to get the workspace ready.", .steps = VornBlockCatalog::corpusInfoCardSteps()})));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornInfoCard({.intent = "info", .title = "Release 2.5", .subtitle = "Landing", .summary = "The notes are on their way.", .facts = VornBlockCatalog::corpusInfoCardFacts(), .state = VornInfoCardState::loading})));
    // In the loading state the opacity is still 1: the style holds the resting value, and the
    // widget applies the pulse as time passes. Steps and facts do not appear together in these
    // five states.
    const QStringList expected[] = {
        {"state=standard", "showsSteps=true", "showsFacts=false", "showsBadge=true", "isRedacted=false", "opacity=1"},
        {"state=standard", "showsSteps=false", "showsFacts=true", "showsBadge=true", "isRedacted=false", "opacity=1"},
        {"state=loading", "showsSteps=false", "showsFacts=true", "showsBadge=true", "isRedacted=true", "opacity=1"},
        {"state=empty", "showsSteps=false", "showsFacts=false", "showsBadge=true", "isRedacted=false", "opacity=0.55"},
        {"state=standard", "showsSteps=true", "showsFacts=false", "showsBadge=false", "isRedacted=false", "opacity=1"},
    };
    ASSERT_EQ(entry.states.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(galleryValueLines(entry.states[i].values), expected[i]) << i;
    EXPECT_EQ(Catalog::infoCardKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)),
              HOST_CODE(VornInfoCard({.intent = "info", .title = "Release 2.4", .subtitle = "Shipped this week", .summary = "Highlights from the latest release.", .facts = VornBlockCatalog::corpusInfoCardFacts()})));
    // The knob values hold switches first and choices second. An intent of "none" leaves the
    // argument out of the code, and choosing steps as the body replaces the facts.
    const VornBlockKnobValues steps{{{"image", true}}, {{"intent", "none"}, {"body", "steps"}, {"state", "empty"}}};
    EXPECT_EQ(Catalog::infoCardKnobCode(steps),
              HOST_CODE(VornInfoCard({.title = "Release 2.4", .subtitle = "Shipped this week", .summary = "Highlights from the latest release.", .image = "/img/release.png", .steps = VornBlockCatalog::corpusInfoCardSteps(), .state = VornInfoCardState::empty})));
    EXPECT_EQ(Catalog::infoCardKnobProps({}).state, CardState::standard);
    EXPECT_EQ(Catalog::infoCardKnobProps({}).intent, QString());
}

TEST_F(CardsAndTables, InfoCardPulsesOnTheInjectedClockAndStopsWhenLoaded)
{
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    // Starting at 100 shows that the pulse counts from its own start: 100 is 33 periods of 3
    // seconds plus 1, so a phase read straight from the clock would not give 1.0 in the first
    // reading below.
    clock->set(100);
    Platform::ViewKit::AnimationClock::install(clock);
    VornInfoCard card({QStringLiteral("info"), QStringLiteral("Release 2.5"), QStringLiteral("Landing"), QStringLiteral("Notes."),
                       std::nullopt, Catalog::corpusInfoCardFacts(), {}, CardState::loading});
    card.resize(480, 300);
    EXPECT_FALSE(card.isPulsing());
    card.show();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(card.isPulsing());
    EXPECT_DOUBLE_EQ(card.currentOpacity(), 1.0);
    clock->advance(0.75);
    EXPECT_NEAR(card.currentOpacity(), 0.725, 1e-9);
    clock->advance(0.75);
    EXPECT_NEAR(card.currentOpacity(), 0.45, 1e-9);
    clock->advance(1.5);
    EXPECT_NEAR(card.currentOpacity(), 1.0, 1e-9);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Loading Release 2.5"));
    // A widget that lacks the property returns an invalid QVariant, which reads as false, so only
    // marked parts are counted.
    const auto redactedParts = [&card] {
        int count = 0;
        for (QWidget* part : card.findChildren<QWidget*>())
            if (part->property("vornRedacted").toBool()) ++count;
        return count;
    };
    EXPECT_EQ(redactedParts(), 9);  // title, subtitle, summary and three facts' labels and values

    // The copy changes nothing on the card until setProps() hands it back.
    VornInfoCard::Props loaded = card.props();
    loaded.state = CardState::standard;
    card.setProps(loaded);
    EXPECT_FALSE(card.isPulsing());
    clock->advance(0.75);
    EXPECT_DOUBLE_EQ(card.currentOpacity(), 1.0);
    // The interface asked for earlier stays in use, since the card is still the same widget, and
    // its name follows the new state.
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Release 2.5"));
    EXPECT_EQ(redactedParts(), 0);
    loaded.state = CardState::empty;
    card.setProps(loaded);
    EXPECT_DOUBLE_EQ(card.currentOpacity(), 0.55);
    loaded.state = CardState::loading;
    card.setProps(loaded);
    EXPECT_TRUE(card.isPulsing());
    // The clock is shared by the whole process, so the manual one must not stay behind for later
    // tests.
    Platform::ViewKit::AnimationClock::install(nullptr);
}

TEST_F(CardsAndTables, InfoCardStepsDiscsBadgeAndThumbnailFrame)
{
    VornInfoCard card({QStringLiteral("success"), QStringLiteral("Halvory onboarding"), QStringLiteral("New customer setup"),
                       QStringLiteral("Walk through."), QStringLiteral("img/x.png"), {}, Catalog::corpusInfoCardSteps(), CardState::standard});
    // The fixed width gives the badge check a known right edge, 480 - 16 = 464; adjustSize() then
    // settles the height.
    card.setFixedWidth(480);
    card.adjustSize();
    card.show();
    Platform::ViewKit::Testing::settleEvents();
    const QList<QWidget*> discs = card.stepDiscs();
    ASSERT_EQ(discs.size(), 3);
    for (QWidget* disc : discs) EXPECT_EQ(disc->size(), QSize(22, 22));
    ASSERT_NE(card.badge(), nullptr);
    EXPECT_EQ(card.badge()->text(), QStringLiteral("SUCCESS"));
    QColor green = VornDocColorWords::color(VornDocColorWord::green, Scheme::light);
    EXPECT_EQ(card.badge()->inkColor(), green);
    // The fill is the ink at 15 percent of its own alpha: an opaque ink of alpha 1 gives 0.15.
    green.setAlphaF(green.alphaF() * 0.15f);
    EXPECT_EQ(card.badge()->fillColor(), green);
    // The badge stands at the trailing edge inside the padding.
    EXPECT_EQ(card.badge()->mapTo(&card, QPoint(card.badge()->width(), 0)).x(), 480 - 16);
    QWidget* frame = card.findChild<QWidget*>(QStringLiteral("infoCard.thumbnail"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(52, 52));
    // Twice the frame's side: 2 × 52 = 104.
    EXPECT_EQ(card.thumbnail()->pointSize(), 104);
}

// A small PNG, as a server would send it.
QByteArray pngBytes()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(20, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(CardsAndTables, InfoCardImagesLoadOverHttpAndNeverFromFilesOrFtp)
{
    LoopbackImageServer server;
    const QByteArray png = pngBytes();
    // Whatever path is asked for gets the same picture, so a missing image cannot be put down to
    // the path.
    server.script = [&](const QByteArray&) { return LoopbackAnswer{200, "image/png", png}; };
    const auto card = [](const QString& image) {
        auto view = std::make_unique<VornInfoCard>(VornInfoCard::Props{QStringLiteral("info"), QStringLiteral("Pictured"), QString(),
                                                                        QStringLiteral("x"), image, {}, {}, CardState::standard});
        view->resize(480, 200);
        view->show();
        return view;
    };
    auto http = card(server.url(QStringLiteral("/release.png")).toString());
    auto file = card(QStringLiteral("file:///etc/hostname"));
    auto ftp = card(QStringLiteral("ftp://127.0.0.1/release.png"));
    // qWaitFor() runs the event loop while it waits, which network replies need, and gives up
    // after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http->thumbnail()->image().has_value(); }, 20'000));
    EXPECT_EQ(server.requests.size(), 1);
    // The other two cards must first have finished loading; without this wait, a missing image
    // could just mean that it has not arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file->thumbnail()->loading() && !ftp->thumbnail()->loading(); }, 20'000));
    EXPECT_FALSE(file->thumbnail()->image().has_value());
    EXPECT_FALSE(ftp->thumbnail()->image().has_value());
    // Counted again after the wait, because a late request would have slipped past the first
    // count.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(CardsAndTables, InfoCardFromMarkup)
{
    // The heading becomes the card's title and the numbered lines become its steps, while the
    // loading state comes in through the attributes.
    drawDocument(QStringLiteral("::infocard[intent=success state=loading]\n# Halvory onboarding\nNew customer setup\n\nWalk through.\n\n"
                                "1. Create a workspace\n2. Invite your teammates\n::\n"));
    auto* view = window->findChild<InfoCardBlockView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("vorndoc.infoCard"));
    EXPECT_EQ(view->card()->props().title, QStringLiteral("Halvory onboarding"));
    EXPECT_EQ(view->card()->props().steps.size(), 2);
    EXPECT_EQ(view->card()->style().state, CardState::loading);
}

TEST_F(CardsAndTables, GalleryStatePictures)
{
    // The test sets no expectation of its own; what it yields is pictures of the gallery's states,
    // drawn at the width the catalog names for its examples.
    grabGalleryStates(Catalog::alternatives(), Catalog::alternativesExampleWidth, false);
    grabGalleryStates(Catalog::infoCard(), Catalog::infoCardExampleWidth, false);
}

} // namespace
