/*
 * Splits a parsed document into sheets and the prose around them. One pass in document order turns
 * each data table into a sheet and keeps every other block as prose, carrying the latest markdown
 * heading along to name tables without a caption. The sheets and about functions each repeat the
 * whole pass and keep half, so a caller needing both does better with workbook.
 */
#include "VornDocKit/Profiles/Workbook/WorkbookAdapter.h"

namespace VornDocKit::WorkbookAdapter {

namespace {
QStringList listOf(const std::vector<QString>& texts) { return QStringList(texts.begin(), texts.end()); }
}  // namespace

Workbook workbook(const std::vector<VorndocRender::NativeBlock>& blocks)
{
    using VorndocRender::NativeBlock;
    namespace block = VorndocRender::block;
    Workbook result;
    std::optional<QString> heading;
    QSet<QString> used;
    for (const NativeBlock& b : blocks) {
        if (const auto* markdown = b.get_if<block::Markdown>()) {
            const QStringList found = headings(markdown->content);
            // The last heading in a block is the nearest one above a following table. It stays in
            // force after that table, so two uncaptioned tables under "Sales" become "Sales" and
            // "Sales (2)".
            if (!found.isEmpty()) heading = found.back();
            result.about.push_back(b);
        } else if (const auto* table = b.get_if<block::DataTable>()) {
            const QString label = uniqueLabel(table->caption, heading, static_cast<int>(result.sheets.size()), used);
            SheetRows rows;
            rows.reserve(static_cast<qsizetype>(table->rows.size()));
            for (const auto& row : table->rows) rows << listOf(row);
            result.sheets << sheet(listOf(table->headers), rows, label, true, listOf(table->total));
        } else {
            result.about.push_back(b);
        }
    }
    return result;
}

QList<VornSheet> sheets(const std::vector<VorndocRender::NativeBlock>& blocks) { return workbook(blocks).sheets; }
std::vector<VorndocRender::NativeBlock> about(const std::vector<VorndocRender::NativeBlock>& blocks) { return workbook(blocks).about; }

VornSheet sheet(const QStringList& headers, const SheetRows& rows, const QString& label, bool sortable, const QStringList& total)
{
    VornSheet made{label, headers, rows, sortable, std::nullopt};
    // Totals become an ordinary last row, so ten rows with totals make eleven.
    if (!total.isEmpty()) made.rows << total;
    return made;
}

QString uniqueLabel(const std::optional<QString>& caption, const std::optional<QString>& heading, int index, QSet<QString>& used)
{
    QString base;
    // The caption wins over the heading; one that trims to nothing falls through to the next.
    for (const auto& candidate : {caption, heading}) {
        if (!candidate) continue;
        const QString trimmed = SheetText::trimmedLines(*candidate);
        if (!trimmed.isEmpty()) {
            base = trimmed;
            break;
        }
    }
    // The index is zero-based, so the first unnamed table is "Sheet1".
    if (base.isEmpty()) base = QStringLiteral("Sheet%1").arg(index + 1);
    QString label = base;
    // Every try is checked against the labels already used, so a table really captioned "Sales
    // (2)" pushes a later duplicate of "Sales" to "Sales (3)".
    for (int k = 2; used.contains(label); ++k) label = QStringLiteral("%1 (%2)").arg(base).arg(k);
    used.insert(label);
    return label;
}

QStringList headings(const QString& markdown)
{
    QStringList found;
    for (const QStringView line : QStringView(markdown).split(u'\n')) {
        QStringView text = SheetText::trimmedSpaces(line);
        if (!text.startsWith(u'#')) continue;
        while (text.startsWith(u'#')) text = text.mid(1);
        text = SheetText::trimmedSpaces(text);
        // A line of nothing but # marks yields no heading.
        if (!text.isEmpty()) found << text.toString();
    }
    return found;
}

}  // namespace VornDocKit::WorkbookAdapter
