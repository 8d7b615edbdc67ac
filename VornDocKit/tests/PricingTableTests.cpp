#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/PricingTable/PricingTableBlockView.h"
#include "VornDocKit/Blocks/PricingTable/VornPricingTableCatalog.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(PricingTableStyle, BoldNamesAndMatches)
{
    // A name is bold when, blanks trimmed, it opens and closes with its own pair of asterisks.
    // "***" is too short for two pairs and stays as written, "****" is two pairs around nothing
    // and yields an empty bold name, and "**Pro** plan" ends outside the stars. A no-break space
    // is trimmed like a tab.
    const struct {
        QString text;
        bool bold;
        QString name;
    } names[] = {
        {"**Pro**", true, "Pro"}, {" ** Pro ** ", true, "Pro"}, {"***", false, "***"},  {"**Pro", false, "**Pro"},
        {"**Pro** plan", false, "**Pro** plan"}, {"****", true, ""}, {"*Pro*", false, "*Pro*"}, {"\u00a0Team\t", false, "Team"},
    };
    for (const auto& c : names) {
        EXPECT_EQ(VornPricingTableStyle::isBold(c.text), c.bold) << c.text.toStdString();
        EXPECT_EQ(VornPricingTableStyle::tierName(c.text), c.name) << c.text.toStdString();
    }
    // Both sides lose blanks, asterisks and case before they are compared, so "**PRO**" meets
    // "pro". A wanted name that is absent or blank matches nothing, and a real name doesn't match
    // an empty cell.
    const struct {
        std::optional<QString> wanted;
        QString cell;
        bool matches;
    } matches[] = {
        {"pro", "Pro", true},       {"  Pro ", "**Pro**", true}, {"**PRO**", "pro", true}, {"   ", "Pro", false},
        {std::nullopt, "Pro", false}, {"Enterprise", "Pro", false}, {"Pro", "", false},
    };
    for (const auto& c : matches) EXPECT_EQ(VornPricingTableStyle::matches(c.wanted, c.cell), c.matches) << c.cell.toStdString();

    // The third row has no cells at all and the fourth only a name, so resolving must cope with
    // rows shorter than the two headers. Row 1 qualifies twice, by its asterisks and by the
    // highlight, yet its index appears once.
    const VornPricingRows rows{{"Pro", "$12"}, {"**Pro**", "$12"}, {}, {"Team"}};
    const auto style = VornPricingTableStyle::resolve(2, rows, "pro", "PRO");
    EXPECT_EQ(style.featuredRows, (QList<int>{0, 1})) << "every matching row, the bold one once";
    EXPECT_EQ(style.currentRows, (QList<int>{0, 1}));
    EXPECT_EQ(style.rowCount, 4);
    EXPECT_FALSE(VornPricingTableStyle::resolve(0, {}, "Pro", {}).showsTable);
    EXPECT_TRUE(VornPricingTableStyle::resolve(2, {}, {}, {}).showsHeader);
    EXPECT_TRUE(VornPricingTableStyle::resolve(0, rows, {}, {}).showsTable);
}

class PricingDocument : public KitDocumentWindow {
protected:
    PricingDocument() : KitDocumentWindow(520, 1200) {}
};

TEST_F(PricingDocument, WashMarkDividersAndUnevenRows)
{
    // The rows are uneven: three headers, then rows of three, two and four cells. Pro is featured
    // both by its asterisks and by the highlight, Free is the current plan, and the second block
    // has neither header nor rows.
    drawDocument(QStringLiteral(
        "::pricing-table[highlight=\"pro\" current=\"Free\"]\n| Plan | Price | Seats |\n|---|---|---|\n| Free | $0 | 1 |\n"
        "| **Pro** | **$12/mo** |\n| Team | $29/mo | 10 | extra |\n::\n\n::pricing-table\n::\n"));
    const QList<PricingTableBlockView*> tables = renderer->findChildren<PricingTableBlockView*>();
    ASSERT_EQ(tables.size(), 2);
    PricingTableBlockView* table = tables[0];
    ASSERT_EQ(table->lineCount(), 4) << "the header, then three rows";
    EXPECT_TRUE(table->look(0).header);
    EXPECT_EQ(table->shownTexts(2), (QStringList{"Pro", "$12/mo"})) << "the name plain, the price read as bold";
    EXPECT_EQ(table->shownTexts(3).size(), 4) << "rows keep their own cells";
    EXPECT_TRUE(table->look(2).featured);
    EXPECT_FALSE(table->look(1).featured);
    EXPECT_FALSE(table->markRect(1).isEmpty());
    EXPECT_EQ(table->markText(), "Current");
    EXPECT_TRUE(table->markRect(2).isEmpty());
    EXPECT_TRUE(table->markRect(0).isEmpty());
    // Every row reads as its texts, the mark after its row as the viewer's own plan.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(table);
    // Five children for four lines: the mark is a child of its own, placed right after the row it
    // belongs to, and its spoken name is longer than the drawn word.
    ASSERT_EQ(reader->childCount(), 5);
    const struct {
        QAccessible::Role role;
        QString name;
    } read[] = {{QAccessible::Row, "Plan, Price, Seats"}, {QAccessible::Row, "Free, $0, 1"}, {QAccessible::StaticText, "Your current plan"},
                {QAccessible::Row, "Pro, $12/mo"}, {QAccessible::Row, "Team, $29/mo, 10, extra"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reader->child(i)->role(), read[i].role) << i;
        EXPECT_EQ(reader->child(i)->text(QAccessible::Name), read[i].name) << i;
    }
    EXPECT_TRUE(table->lineRect(1).contains(table->markRect(1))) << "the mark sits in its row";
    EXPECT_GT(table->markRect(1).left(), table->cellRect(1, 0).left() + 12) << "after the name";
    EXPECT_LT(table->markRect(1).right(), table->cellRect(1, 1).left());
    // One full line under the header, half ones between body rows, none after the last.
    const auto dividers = table->dividers();
    // Each pair holds a y position and a strength. Four lines leave three gaps, so the last
    // divider lies on the top edge of the last line and not at the table's foot.
    ASSERT_EQ(dividers.size(), 3);
    EXPECT_EQ(dividers[0].second, 1.0);
    EXPECT_EQ(dividers[1].second, 0.5);
    EXPECT_EQ(dividers[2].first, table->lineRect(3).top());
    EXPECT_EQ(table->lineRect(3).bottom(), table->height()) << "rows fill the table";
    EXPECT_EQ(tables[1]->heightForWidth(520), 0);
    EXPECT_FALSE(tables[1]->isVisible()) << "nothing authored draws nothing";

    // The featured wash is the accent at 0.08 over the table's ground; the mark's capsule the accent at 0.16.
    const QImage image = table->grab().toImage();
    // The grab is in device pixels while the rectangles are in widget points, so a point is
    // multiplied by this ratio before its pixel is read; at a ratio of 2, (10, 5) becomes (20,
    // 10).
    const qreal ratio = image.devicePixelRatio();
    const QColor accent = VornDocEnvironment::of(table).vornTheme.accent;
    const QColor ground = image.pixelColor(QPoint(table->width() / 2, int(table->lineRect(1).top()) + 3) * ratio);
    // Mixes each channel as accent times alpha plus ground times the rest: an accent of 0 over a
    // ground of 255 at 0.08 gives 234.6, rounded to 235. Three steps of slack absorb rounding in
    // the painting.
    const auto expectBlend = [&](QPoint at, double alpha) {
        const QColor seen = image.pixelColor(at * ratio);
        EXPECT_NEAR(seen.red(), std::lround(accent.red() * alpha + ground.red() * (1 - alpha)), 3);
        EXPECT_NEAR(seen.green(), std::lround(accent.green() * alpha + ground.green() * (1 - alpha)), 3);
        EXPECT_NEAR(seen.blue(), std::lround(accent.blue() * alpha + ground.blue() * (1 - alpha)), 3);
    };
    expectBlend(QPoint(table->width() - 4, int(table->lineRect(2).top()) + 3), 0.08);
    const QRectF mark = table->markRect(1);
    expectBlend(QPoint(int(mark.center().x()), int(mark.top()) + 1), 0.16);
    grabOnSchemeGround(*window, "vorndockit-pricing-table", "document");
}

TEST_F(PricingDocument, HeaderAloneAndRowsAloneDrawTheirLinesAndKeepTheCorners)
{
    drawDocument(QStringLiteral("::pricing-table\n| Plan | Price |\n|---|---|\n::\n"));
    const QList<PricingTableBlockView*> tables = renderer->findChildren<PricingTableBlockView*>();
    ASSERT_EQ(tables.size(), 1);
    const auto header = tables[0]->dividers();
    ASSERT_EQ(header.size(), 1) << "a header without rows keeps its line";
    EXPECT_EQ(header[0], (QPair<int, double>{tables[0]->height(), 1.0}));

    // Rows without a header: no line before the first row, one between the two.
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto* lines = new QVBoxLayout(&host);
    lines->setContentsMargins(20, 20, 20, 20);
    auto* table = new VornPricingTable({.headers = {}, .rows = {{"Free", "$0"}, {"Pro", "$12/mo"}}, .highlight = "Free"});
    lines->addWidget(table);
    host.resize(360, 200);
    host.show();
    const auto rows = table->dividers();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].second, 0.5);
    EXPECT_EQ(rows[0].first, table->lineRect(1).top());
    // A featured first row's wash stays inside the rounded ground: the very corner shows what lies under the table.
    ASSERT_TRUE(table->look(0).featured);
    const QImage page = host.grab().toImage();
    const qreal ratio = page.devicePixelRatio();
    const QPoint corner = table->mapTo(&host, QPoint(0, 0));
    const QColor outside = page.pixelColor((corner - QPoint(5, 5)) * ratio);
    // One point in from the corner is still outside the curve, so a wash painted as a plain
    // rectangle would show up here.
    const QColor seen = page.pixelColor((corner + QPoint(1, 1)) * ratio);
    EXPECT_NEAR(seen.red(), outside.red(), 2);
    EXPECT_NEAR(seen.green(), outside.green(), 2);
    EXPECT_NEAR(seen.blue(), outside.blue(), 2);
    const QColor inside = page.pixelColor((corner + QPoint(table->width() / 2, 3)) * ratio);
    EXPECT_NE(inside, outside) << "the wash and the ground lie inside";
}

TEST_F(PricingDocument, AThousandRowsOfFiftyCellsInBoundedTime)
{
    QString markup = QStringLiteral("::pricing-table[highlight=\"Tier 7\"]\n|");
    for (int c = 0; c < 50; ++c) markup += QStringLiteral(" H%1 |").arg(c);
    markup += QStringLiteral("\n|");
    for (int c = 0; c < 50; ++c) markup += QStringLiteral("---|");
    markup += u'\n';
    for (int r = 0; r < 1000; ++r) {
        markup += QStringLiteral("| Tier %1 |").arg(r);
        for (int c = 1; c < 50; ++c) markup += QStringLiteral(" <b>%1</b> |").arg(c);
        markup += u'\n';
    }
    markup += QStringLiteral("::\n");
    QElapsedTimer clock;
    clock.start();
    drawDocument(markup);
    const auto tables = renderer->findChildren<PricingTableBlockView*>();
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0]->lineCount(), 1001);
    // Names are compared whole: "Tier 70" and "Tier 700" only begin with the wanted text, so row 7
    // is the single match.
    EXPECT_EQ(tables[0]->style().featuredRows, QList<int>{7});
    EXPECT_EQ(tables[0]->shownTexts(1).value(1), "<b>1</b>") << "tags are words";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tables[0])->childCount(), 1001) << "each row read on its own";
    EXPECT_LT(clock.elapsed(), 60'000);
}

TEST(PricingTableLayout, AColumnHoldingATableNeedsNoMoreThanItsRows)
{
    kitTestApp();
    // A table's height follows its width: a column around it must not be held open by the height the
    // table would take at no width at all.
    QWidget column;
    auto* lines = new QVBoxLayout(&column);
    auto* table = new VornPricingTable({.headers = {"Plan", "Price"}, .rows = {{"Free", "$0"}, {"Pro", "$12/mo"}}});
    lines->addWidget(table);
    // The bound is the table's height at 460 points plus the layout's margins; the top margin
    // counted twice stands for top and bottom.
    EXPECT_LE(column.minimumSizeHint().height(), table->heightForWidth(460) + 2 * lines->contentsMargins().top());
}

TEST(PricingTableCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::pricingTable();
    EXPECT_EQ(entry.block, "pricing-table");
    EXPECT_EQ(entry.glyph, "tag");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornPricingTable({.headers = {"Plan", "Price"}, .rows = {{"Free", "$0"}, {"Pro", "$12/mo"}}})));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Zero rows wins over the other knobs: neither the highlight nor the current mark is printed,
    // and the call has no arguments.
    EXPECT_EQ(Catalog::pricingTableKnobCode(knobs({{"current", true}}, {{"rows", "0"}, {"highlight", "Pro"}})), HOST_CODE(VornPricingTable()));
    // The bold choice writes Pro in asterisks and the current toggle becomes the plan name Free.
    // Enterprise matches no row but is printed as picked.
    EXPECT_EQ(Catalog::pricingTableKnobCode(knobs({{"current", true}}, {{"rows", "bold"}, {"highlight", "Enterprise"}})),
              HOST_CODE(VornPricingTable({.headers = {"Plan", "Price"}, .rows = {{"Free", "$0"}, {"**Pro**", "$12/mo"}, {"Team", "$29/mo"}},
                                          .highlight = "Enterprise", .current = "Free"})));
    EXPECT_EQ(Catalog::pricingTableKnobProps(knobs({}, {})).highlight, QString()) << "a missing pick reads as the empty text";
    // The lists hold body row indexes, so in the second state row 1 is featured and row 0 is
    // current; a dash stands for an empty list.
    expectStateTable(entry, {"showsTable", "showsHeader", "rowCount", "featuredRows", "currentRows"},
                     {{"no marks", {"true", "true", "2", "—", "—"}},
                      {"featured and current", {"true", "true", "3", "1", "0"}},
                      {"a bold name features itself", {"true", "true", "3", "1", "—"}},
                      {"a tier nobody named", {"true", "true", "2", "—", "—"}},
                      {"nothing authored", {"false", "false", "0", "—", "—"}}});
    EXPECT_EQ(metricWords(entry)[4], "featuredFillOpacity=0.08 alpha");
    grabGalleryPictures(entry, Catalog::pricingTableExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
