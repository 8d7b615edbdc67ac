// Data tables, charts, diagrams and figures.
#include "vorn-parse/src/blocks/data/DataGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

#include <cmath>

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// The attribute rows=3 is recorded as given and not checked against the body, which has one data
// row. cols=2.5 is no whole number, so the column count stays unset.
TEST(DataGrammar, PipeTableWithTotalLine)
{
    const std::string body = "| Region | Q1 | Q2 |\n|---|---|---|\n| North | 4 | 8 |\n| Total: | 10 | 20 |";
    const Data d = parse_data(attrs("[id=sales sortable caption=Sales rows=3 cols=2.5]"), body, {});
    EXPECT_EQ(d.headers, (Texts{"Region", "Q1", "Q2"}));
    EXPECT_EQ(d.rows, (Rows{{"North", "4", "8"}}));
    // The word "Total:" is cut from the first cell but the cell itself stays, empty, so 10 and 20
    // keep their places under Q1 and Q2.
    EXPECT_EQ(d.total, (Texts{"", "10", "20"}));
    EXPECT_EQ(d.raw_content, body);
    EXPECT_EQ(d.info->id, "sales");
    EXPECT_TRUE(d.sortable);
    EXPECT_EQ(d.info->row_count, 3u);
    EXPECT_FALSE(d.info->col_count);

    // "total:" alone stays a row; the last total line wins.
    const Data t = parse_data({}, "a|b\ntotal:\nTOTAL: 1 | 2\nTotal: 3", {});
    EXPECT_EQ(t.rows, (Rows{{"total:"}}));
    // A later total line replaces the earlier one as a whole: the result is {"3"}, with nothing
    // left over from "1 | 2".
    EXPECT_EQ(t.total, Texts{"3"});
    // A quoted "true" is a string, not the bare flag, and does not switch sorting on.
    EXPECT_FALSE(parse_data(attrs("[sortable=\"true\"]"), "", {}).sortable);
}

TEST(DataGrammar, CsvAndJsonFormats)
{
    const Data csv = parse_data(attrs("[format=csv]"), "a, b\n\n1,,3", {});
    EXPECT_EQ(csv.format, DataFormat::Csv);
    EXPECT_EQ(csv.headers, (Texts{"a", "b"}));
    // Blank lines are skipped and cells are trimmed, but an empty cell is kept. The row may also
    // be wider than the two headers.
    EXPECT_EQ(csv.rows, (Rows{{"1", "", "3"}}));
    const Data json = parse_data(attrs("[format=json]"), "[{\"a\": 1}]", {});
    EXPECT_TRUE(json.headers.empty());
    EXPECT_TRUE(json.rows.empty());
    EXPECT_EQ(json.raw_content, "[{\"a\": 1}]");
    // Format names are matched with their case, so "CSV" falls back to Table.
    EXPECT_EQ(parse_data(attrs("[format=CSV]"), "", {}).format, DataFormat::Table);
}

TEST(ChartGrammar, DatasetCellsAndTypes)
{
    const Chart c = parse_chart(attrs("[type=bar title=Money period=2024]"),
                                "| Month | Sales | Cost |\n|---|---|---|\n| Jan | $1,200 | 15% |\n| Mar | n/a | 1e3 |\n| Feb |", {});
    EXPECT_EQ(c.chart_type, ChartType::Bar);
    ASSERT_TRUE(c.data);
    EXPECT_EQ(c.data->labels, (Texts{"Jan", "Mar", "Feb"}));
    ASSERT_EQ(c.data->series.size(), 2u);
    EXPECT_EQ(c.data->series[0].name, "Sales");
    // "$1,200" loses its sign and comma and gives 1200. The unreadable "n/a" and the cell absent
    // from the Feb line both give 0, so values stay aligned with labels.
    EXPECT_EQ(c.data->series[0].values, (std::vector<double>{1200, 0, 0}));
    // A percent sign is dropped without scaling: 15% is 15, not 0.15.
    EXPECT_EQ(c.data->series[1].values, (std::vector<double>{15, 1000, 0}));

    // Data needs at least one row below the header and, as the next check shows, a value column
    // beside the labels.
    EXPECT_FALSE(parse_chart({}, "| A | B |", {}).data);
    EXPECT_FALSE(parse_chart({}, "| A |\n| 1 |", {}).data);
    struct Case { const char* type; ChartType expected; };
    // Chart types ignore case and accept aliases; the unknown "histogram" falls back to Line.
    for (const Case& k : {Case{"Doughnut", ChartType::Donut}, Case{"histogram", ChartType::Line}, Case{"spider", ChartType::Radar},
                          Case{"stacked-bar", ChartType::StackedBar}, Case{"PIE", ChartType::Pie}}) {
        EXPECT_EQ(parse_chart(attrs(std::string("[type=") + k.type + "]"), "", {}).chart_type, k.expected) << k.type;
    }
}

TEST(ChartGrammar, SourceMustBeASitePath)
{
    EXPECT_EQ(parse_chart(attrs("[source=/api/kpis]"), "", {}).source, "/api/kpis");
    EXPECT_EQ(parse_chart(attrs("[source=https://evil.example/x]"), "", {}).source, "");
    EXPECT_EQ(parse_chart(attrs("[source=/a/../b]"), "", {}).source, "");
}

TEST(ChartDataReader, SpecialNumbers)
{
    const auto data = parse_chart_data("x|y\na|inf\nb|-NaN\nc|.5\nd|0x10");
    ASSERT_TRUE(data);
    const auto& v = data->series[0].values;
    EXPECT_TRUE(std::isinf(v[0]));
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(v[1]));
    EXPECT_EQ(v[2], 0.5);
    // Hexadecimal is not read: "0x10" counts as 0, not 16.
    EXPECT_EQ(v[3], 0.0);
}

TEST(DiagramAndFigure, KeepTextsAndGateTheImageSource)
{
    const Diagram d = parse_diagram(attrs("[type=Sequence title=Login]"), "A -> B", {});
    EXPECT_EQ(d.diagram_type, "sequence");
    EXPECT_EQ(d.content, "A -> B");
    EXPECT_EQ(parse_diagram({}, "", {}).diagram_type, "");

    const Figure f = parse_figure(attrs("[src=/img/a.png caption=\"A cat\" alt=cat width=50%]"), {});
    EXPECT_EQ(f.src, "/img/a.png");
    EXPECT_EQ(f.caption, "A cat");
    EXPECT_EQ(f.width, "50%");
    EXPECT_EQ(parse_figure({}, {}).src, "");
    // A tab inside the scheme does not hide it. A refused source becomes "", the same value as a
    // missing one.
    EXPECT_EQ(parse_figure(attrs("[src=\"java\tscript:alert(1)\"]"), {}).src, "");
}

TEST(DataGrammar, FigureBodyIsIgnoredInADocument)
{
    // parse_figure takes no body, so this goes through the whole parser: the text must not turn
    // into a second block.
    const Figure f = only<Figure>("::figure[src=a.png]\nignored text\n::\n");
    EXPECT_EQ(f.src, "a.png");
}
