/*
 * Reads data tables, charts, diagrams and figures into typed blocks, reached through the binding
 * table at the end. A data body is split in two steps: total lines are taken out first, then the
 * remaining lines are read according to the format. Charts use the same table reader as
 * table-format data and turn the cells into numbers. Absent or unrecognised attributes fall back
 * to defaults, so a block always results.
 */
#include "vorn-parse/src/blocks/data/DataGrammars.h"

#include <algorithm>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/chart/ChartScene.h"

#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::blocks {

namespace {

// The cells of a "total:" line, or nothing when the line is no total line.
std::optional<std::vector<std::string>> total_cells(std::string_view raw) {
    std::string_view line = text::trim(raw);
    // For a line made only of bars the search gives npos, and the minimum turns that into removing
    // the whole line.
    line.remove_prefix(std::min(line.find_first_not_of('|'), line.size()));
    line = text::trim(line);
    // The shortest prefix, "total:", has six characters, so a line that passes can be cut at
    // offset 6.
    if (line.size() <= 5) return std::nullopt;
    if (!body_text::starts_with(line, "total:") && !body_text::starts_with(line, "Total:") && !body_text::starts_with(line, "TOTAL:"))
        return std::nullopt;
    // Trailing bars go so that they make no empty last cell. "| Total: | 5 | 7 |" leaves " | 5 | 7
    // ", which splits into an empty cell, 5 and 7; the empty one stands in the label column and
    // keeps the numbers under their headers.
    std::string_view rest = line.substr(6);
    while (!rest.empty() && rest.back() == '|') rest.remove_suffix(1);
    std::vector<std::string> cells = body_text::split_trimmed(rest, "|");
    // At least one cell must hold text. A bare "total:" is therefore no total line and stays among
    // the ordinary lines.
    for (const auto& cell : cells)
        if (!cell.empty()) return cells;
    return std::nullopt;
}

}  // namespace

Data parse_data(const AttrMap& attrs, std::string_view body, const Span& span) {
    Data out;
    out.span = span;
    out.info->id = attr_string(attrs, "id");
    out.info->caption = attr_string(attrs, "caption");
    out.info->name = attr_string(attrs, "name");
    out.info->source = attr_string(attrs, "source");
    out.sortable = attr_is_true(attrs, "sortable");
    auto format = attr_string(attrs, "format");
    // The comparison is exact, so a missing format or a spelling such as "CSV" leaves the default,
    // Table.
    if (format == "csv") out.format = DataFormat::Csv;
    if (format == "json") out.format = DataFormat::Json;
    // These are the counts the attributes declare; they are not compared with the rows read below.
    out.info->row_count = attr_usize(attrs, "rows");
    out.info->col_count = attr_usize(attrs, "cols");
    // Taken before the total lines are sorted out, so the raw content still includes them.
    out.raw_content = std::string(body);

    // Holds views into the body, not copies, and is used only while the body is alive.
    std::vector<std::string_view> kept;
    for (std::string_view line : text::body_lines(body)) {
        if (auto total = total_cells(line)) {
            // Total lines are removed in every format, wherever they stand; when there are
            // several, the last one wins.
            out.total = std::move(*total);
            continue;
        }
        kept.push_back(line);
    }

    switch (out.format) {
    case DataFormat::Table: {
        TableContent table = parse_table_content(body_text::join(kept, "\n"));
        out.headers = std::move(table.headers);
        out.rows = std::move(table.rows);
        break;
    }
    case DataFormat::Csv: {
        // The first line that is not blank gives the headers, even when blank lines precede it.
        // Rows keep their own cell count and are not padded to the header's.
        bool first = true;
        for (std::string_view raw : kept) {
            std::string_view line = text::trim(raw);
            if (line.empty()) continue;
            auto cells = body_text::split_trimmed(line, ",");
            if (first)
                out.headers = std::move(cells);
            else
                out.rows.push_back(std::move(cells));
            first = false;
        }
        break;
    }
    // JSON is not read here: headers and rows stay empty and the text is available in raw_content.
    case DataFormat::Json:
        break;
    }
    return out;
}

namespace {

// Letter case is ignored and some types have several spellings: "Doughnut" gives Donut and
// "spider" gives Radar. No type or an unknown one gives Line.
ChartType chart_type_of(const std::optional<std::string>& text) {
    if (!text) return ChartType::Line;
    std::string t = body_text::to_lower_full(*text);
    if (t == "bar") return ChartType::Bar;
    if (t == "pie") return ChartType::Pie;
    if (t == "area") return ChartType::Area;
    if (t == "scatter") return ChartType::Scatter;
    if (t == "donut" || t == "doughnut") return ChartType::Donut;
    if (t == "stacked" || t == "stackedbar" || t == "stacked-bar") return ChartType::StackedBar;
    if (t == "radar" || t == "spider") return ChartType::Radar;
    return ChartType::Line;
}

}  // namespace

std::optional<ChartData> parse_chart_data(std::string_view text_in) {
    TableContent table = parse_table_content(text_in);
    // A chart needs a label column, at least one value column and at least one row; anything less
    // counts as no data.
    if (table.headers.size() < 2 || table.rows.empty()) return std::nullopt;
    ChartData data;
    // All series are created before any row is read, because the row loop addresses them by index.
    // Column 0 holds the labels, so column k feeds series k - 1.
    for (std::size_t k = 1; k < table.headers.size(); ++k)
        data.series.push_back(ChartSeries{table.headers[k], {}});
    for (const auto& row : table.rows) {
        data.labels.push_back(row.empty() ? std::string() : row[0]);
        // Runs over the headers, not the row's cells, so each series gets exactly one value per
        // label. With headers Month, A, B and a row holding only Jan and 3, A gets the number read
        // from "3" and B gets 0.0; cells beyond the headers are ignored.
        for (std::size_t k = 1; k < table.headers.size(); ++k)
            data.series[k - 1].values.push_back(k < row.size() ? chart::decorated_number(row[k]) : 0.0);
    }
    return data;
}

Chart parse_chart(const AttrMap& attrs, std::string_view body, const Span& span) {
    Chart out;
    out.span = span;
    out.chart_type = chart_type_of(attr_string(attrs, "type"));
    if (auto source = attr_string(attrs, "source"))
        out.source = validate_source_path(*source).value_or("");
    out.period = attr_string(attrs, "period");
    out.title = attr_string(attrs, "title");
    // Independent of the source: a chart may have both, either or neither, and data stays unset
    // when the body holds no usable table.
    out.data = parse_chart_data(body);
    return out;
}

Diagram parse_diagram(const AttrMap& attrs, std::string_view body, const Span& span) {
    Diagram out;
    out.span = span;
    // A missing type becomes the empty string, and lower-casing lets later comparisons ignore how
    // it was written.
    out.diagram_type = body_text::to_lower_full(attr_string(attrs, "type").value_or(""));
    out.title = attr_string(attrs, "title");
    out.content = std::string(body);
    return out;
}

Figure parse_figure(const AttrMap& attrs, const Span& span) {
    Figure out;
    out.span = span;
    out.src = attr_string(attrs, "src").value_or("");
    // The renderer loads the picture from here, so it passes the one URL gate like every link
    // target; a refused source reads as no source.
    if (!url_policy::safe_url(text::trim(out.src))) out.src.clear();
    // Read whether or not the source was cleared, so a figure with a refused source still carries
    // its caption and alternative text.
    out.caption = attr_string(attrs, "caption");
    out.alt = attr_string(attrs, "alt");
    out.width = attr_string(attrs, "width");
    return out;
}

}  // namespace vorn_parse::blocks

namespace vorn_parse::blocks {

std::span<const GrammarBinding> data_grammars() {
    // Static because the returned span refers to this array after the function has ended.
    static const GrammarBinding bindings[] = {
    {BlockKind::chart, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_chart(attrs, body, span);
     }},
    {BlockKind::data, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_data(attrs, body, span);
     }},
    {BlockKind::diagram, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_diagram(attrs, body, span);
     }},
    {BlockKind::figure, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         return parse_figure(attrs, span);
     }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
