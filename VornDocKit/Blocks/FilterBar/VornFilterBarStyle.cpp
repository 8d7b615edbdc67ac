/*
 * Works out what the bar shows and how it wraps, using plain values and no widgets. resolve()
 * joins the fields, the target and the recorded choices into one style that can be compared and
 * drawn. wrap() and rowWidth() must count spacing alike, between parts and not at the ends,
 * because the flow layout uses one to form rows and the other to measure them.
 */
#include "VornDocKit/Blocks/FilterBar/VornFilterBarStyle.h"

#include "VornDocKit/Words.h"

#include <algorithm>
#include <cmath>

namespace VornDocKit {

// Inner runs of "_" are kept, so "A & B" gives "a___b". A label without letters or digits is
// trimmed away to an empty name.
QString VornFilterField::derivedName(const QString& label)
{
    QString name;
    const QString lower = label.toLower();
    name.reserve(lower.size());
    // By code point, so a letter outside the basic plane is one letter, not two "_".
    for (const char32_t c : lower.toUcs4()) {
        const bool keep = QChar::isLetterOrNumber(c);
        if (keep) name += QString::fromUcs4(&c, 1);
        else name += u'_';
    }
    qsizetype start = 0, end = name.size();
    while (start < end && name[start] == u'_') ++start;
    while (end > start && name[end - 1] == u'_') --end;
    return name.mid(start, end - start);
}

std::optional<QString> VornFilterBarStyle::named(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QStringView trimmed = trimSpacesTabsAndNewlines(*text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toString();
}

std::optional<QString> VornFilterBarStyle::targetDetailFor(const std::optional<QString>& target)
{
    const auto trimmed = named(target);
    if (!trimmed) return std::nullopt;
    return QStringLiteral("target: ") + *trimmed;
}

VornFilterBarStyle VornFilterBarStyle::resolve(const std::vector<VornFilterField>& fields, const std::optional<QString>& targetSelector,
                                               const QMap<int, QString>& chosen, bool isWired)
{
    VornFilterBarStyle style;
    style.target = named(targetSelector);
    style.pills.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const VornFilterField& field = fields[i];
        Pill pill{field.name + u'#' + QString::number(i), field.label, field.name, field.options, std::nullopt, field.label, false,
                  !field.options.empty()};
        // Choices are keyed by position, so two fields of one name keep separate choices. A choice
        // that is no longer among the options is passed over here but stays in the caller's map.
        const auto recorded = chosen.constFind(int(i));
        if (recorded != chosen.constEnd() && std::find(field.options.begin(), field.options.end(), *recorded) != field.options.end())
            pill.selection = *recorded;
        // With "Done" recorded for Status the caption becomes "Status: Done"; otherwise it stays
        // the plain label set above.
        if (pill.selection) {
            pill.caption = field.label + QStringLiteral(": ") + *pill.selection;
            pill.isChosen = true;
            ++style.chosenCount;
        }
        style.pills.push_back(std::move(pill));
    }
    style.targetDetail = targetDetailFor(style.target);
    style.isEmpty = fields.empty();
    style.isWired = isWired;
    return style;
}

// Widths 100, 100, 100 with spacing 6 and a maximum of 206 give rows {0, 1} and {2}: the second
// part ends exactly at 206, the third would reach 312. No widths give no rows.
std::vector<std::vector<int>> VornFilterBarStyle::wrap(const std::vector<qreal>& widths, qreal maxWidth, qreal spacing)
{
    const bool unbounded = !std::isfinite(maxWidth) || maxWidth <= 0;
    std::vector<std::vector<int>> rows;
    std::vector<int> row;
    qreal x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const qreal w = widths[i];
        if (row.empty()) {
            row.push_back(int(i));
            x = w;
        } else if (unbounded || x + spacing + w <= maxWidth) {
            row.push_back(int(i));
            x += spacing + w;
        } else {
            rows.push_back(std::move(row));
            row = {int(i)};
            x = w;
        }
    }
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

qreal VornFilterBarStyle::rowWidth(const std::vector<int>& row, const std::vector<qreal>& widths, qreal spacing)
{
    // Must return before size() - 1, which is unsigned and would wrap round for an empty row.
    if (row.empty()) return 0;
    qreal width = 0;
    // An index outside `widths` adds no width, though its spacing is still counted below.
    for (const int index : row) width += index >= 0 && size_t(index) < widths.size() ? widths[size_t(index)] : 0;
    return width + spacing * qreal(row.size() - 1);
}

} // namespace VornDocKit
