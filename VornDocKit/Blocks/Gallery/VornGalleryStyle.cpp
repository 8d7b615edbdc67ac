/*
 * Turns gallery items and settings into plain values, drawing nothing. resolve gathers the
 * categories, matches the requested filter against them and then picks the visible positions, so
 * each step rests on the one before. label and caption each work on a single item and keep no
 * state.
 */
#include "VornDocKit/Blocks/Gallery/VornGalleryStyle.h"

#include "VornDocKit/Words.h"

#include <algorithm>

namespace VornDocKit {

namespace {

// Canonically equivalent texts are one category: compared and ordered in their composed form.
QString canonical(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// Absent, empty and blanks-only texts count alike, which lets label move on to its next choice.
bool blankAfterBlanks(const std::optional<QString>& text) { return !text || trimBlanks(*text).isEmpty(); }

// An absent category and a blank one both come out empty, which resolve takes as no category.
QString categoryOf(const VornGalleryItem& item)
{
    return item.category ? trimBlanks(*item.category).toString() : QString();
}

// Scalar order, not UTF-16 order: a character past the basic plane sorts after U+FFFF.
bool scalarLess(const QString& a, const QString& b)
{
    const QList<uint> left = canonical(a).toUcs4(), right = canonical(b).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

VornGalleryStyle VornGalleryStyle::resolve(const QList<VornGalleryItem>& items, const VornPerClassColumns& columns,
                                           VornDocSizeClass sizeClass, const std::optional<QString>& filter)
{
    VornGalleryStyle style;
    // Keeps the count within 1 to 4: 0 becomes 1 and 7 becomes 4.
    style.columns = std::min(std::max(columns.value(sizeClass), 1), 4);
    style.isEmpty = items.isEmpty();

    QStringList keys;
    for (const VornGalleryItem& item : items) {
        const QString category = categoryOf(item);
        if (category.isEmpty()) continue;
        const QString key = canonical(category);
        // The first spelling met is the one kept for the chip; the composed key serves only to
        // find duplicates.
        if (keys.contains(key)) continue;
        keys << key;
        style.categories << category;
    }
    std::stable_sort(style.categories.begin(), style.categories.end(), scalarLess);
    style.showsFilters = !style.categories.isEmpty();

    if (filter) {
        // The filter is not trimmed, so " Sea" does not match "Sea". A match stores the category's
        // own spelling.
        const QString wanted = canonical(*filter);
        for (const QString& category : style.categories)
            if (canonical(category) == wanted) style.activeFilter = category;
    }
    const QString active = style.activeFilter ? canonical(*style.activeFilter) : QString();
    // Under an active filter a picture without a category is left out, as its empty text cannot
    // equal the filter.
    for (int index = 0; index < items.size(); ++index)
        if (!style.activeFilter || canonical(categoryOf(items[index])) == active) style.visibleIndices << index;
    return style;
}

QString VornGalleryStyle::chipLabel(const std::optional<QString>& category)
{
    return category ? *category : QStringLiteral("All");
}

QString VornGalleryStyle::label(const VornGalleryItem& item, int index, int total)
{
    if (!blankAfterBlanks(item.alt)) return *item.alt;
    if (!blankAfterBlanks(item.caption)) return *item.caption;
    return QStringLiteral("Image %1 of %2").arg(index + 1).arg(total);
}

VornGalleryCaption VornGalleryStyle::caption(const VornGalleryItem& item)
{
    const QString text = item.caption ? item.caption->trimmed() : QString();
    const QString alt = item.alt ? item.alt->trimmed() : QString();
    const auto present = [](const QString& part) { return part.isEmpty() ? std::nullopt : std::optional<QString>(part); };
    // Without a caption the alt moves up to be the title.
    if (text.isEmpty()) return {present(alt), std::nullopt};
    // By the separators' order, not by where they stand: "Sunset: harbour — day two" splits at the dash.
    for (const QString& separator : {QStringLiteral("\n"), QStringLiteral(" \u2014 "), QStringLiteral(" \u2013 "), QStringLiteral(": ")}) {
        // Only the first occurrence splits: "Port: dawn: east" gives "Port" and "dawn: east". For
        // ": dawn" the title would be empty, so the whole text stays the title.
        const qsizetype at = text.indexOf(separator);
        if (at < 0) continue;
        const QString title = trimBlanks(QStringView(text).left(at)).toString();
        const QString description = trimBlanks(QStringView(text).mid(at + separator.size())).toString();
        if (!title.isEmpty() && !description.isEmpty()) return {title, description};
    }
    return {text, present(alt)};
}

} // namespace VornDocKit
