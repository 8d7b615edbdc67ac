/*
 * Turns the authored commands and the current query into one finished value that a palette can
 * draw and read out. The way in is resolve: it filters the items with matches, buckets what is
 * left with groupsOf, then derives the counts, flags and texts from those two results. Each
 * function computes from its arguments alone, so equal input gives an equal style and nothing has
 * to be called first. The filter and the stored query both go through normalise, so what is
 * searched and what is reported agree.
 */
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteStyle.h"

#include <algorithm>

namespace VornDocKit {

using Presentation = VornCommandPaletteStyle::Presentation;

QString VornCommandPaletteStyle::rawValue(Presentation presentation)
{
    return presentation == Presentation::inlined ? QStringLiteral("inline") : QStringLiteral("sheet");
}

// Compares letter for letter with rawValue, so "Inline" and "list" come back absent here although
// presentationFrom accepts both.
std::optional<Presentation> VornCommandPaletteStyle::presentationNamed(const QString& raw)
{
    for (const Presentation p : allPresentations)
        if (rawValue(p) == raw) return p;
    return std::nullopt;
}

Presentation VornCommandPaletteStyle::presentationFrom(const std::optional<QString>& word)
{
    if (!word) return Presentation::sheet;
    const QString read = normalise(*word);
    if (read == u"inline" || read == u"list" || read == u"page") return Presentation::inlined;
    return Presentation::sheet;
}

QString VornCommandPaletteStyle::normalise(const QString& text) { return text.trimmed().toLower(); }

std::optional<QString> VornCommandPaletteStyle::named(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

namespace {

bool paletteIsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether `text` lower-cased holds `needle` (already lower-cased). Where both are ASCII, lower-casing is
// the ASCII letters' alone and the text is searched as it stands, without a lower-cased copy of every
// command per keystroke; anything else is lower-cased whole, as Unicode lower-cases it.
bool paletteLowerContains(const QString& text, const QString& needle, bool needleIsAscii)
{
    // The text must be ASCII too: the Kelvin sign, for one, lower-cases to a plain k, so a
    // non-ASCII label can still hold an ASCII needle.
    if (!needleIsAscii || !paletteIsAscii(text)) return text.toLower().contains(needle);
    // A needle longer than the text makes this negative and the loop does not run. For "Open" and
    // "en" it is 4 - 2 = 2, and the match is found at 2.
    const qsizetype last = text.size() - needle.size();
    const auto lower = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
    for (qsizetype at = 0; at <= last; ++at) {
        qsizetype matched = 0;
        while (matched < needle.size() && lower(text[at + matched]) == needle[matched]) ++matched;
        if (matched == needle.size()) return true;
    }
    return false;
}

} // namespace

QList<VornCommandItem> VornCommandPaletteStyle::matches(const QList<VornCommandItem>& items, const QString& query)
{
    const QString needle = normalise(query);
    // A blank query filters nothing, so resolve then reports as many matches as items.
    if (needle.isEmpty()) return items;
    const bool needleIsAscii = paletteIsAscii(needle);
    QList<VornCommandItem> found;
    for (const VornCommandItem& item : items)
        if (paletteLowerContains(item.label, needle, needleIsAscii) ||
            (item.description && paletteLowerContains(*item.description, needle, needleIsAscii)))
            found << item;
    return found;
}

QList<VornCommandGroup> VornCommandPaletteStyle::groupsOf(const QList<VornCommandItem>& items)
{
    VornCommandGroup unnamed;
    QList<VornCommandGroup> named;
    for (const VornCommandItem& item : items) {
        // A missing name and a blank one both end up empty here. Case is kept, so "Edit" and "
        // Edit " share a bucket while "edit" gets its own.
        const QString name = item.group ? item.group->trimmed() : QString();
        if (name.isEmpty()) {
            unnamed.items << item;
            continue;
        }
        // The unnamed group joins the list only after this loop, so each group searched here has a
        // name to read.
        auto bucket = std::find_if(named.begin(), named.end(), [&](const VornCommandGroup& g) { return *g.name == name; });
        if (bucket == named.end()) {
            named << VornCommandGroup{name, {}};
            // Appending may move the list's storage, so the iterator is taken afresh.
            bucket = named.end() - 1;
        }
        bucket->items << item;
    }
    // Items grouped B, none, A, B come out as the unnamed group, then B with two items, then A.
    if (!unnamed.items.isEmpty()) named.prepend(std::move(unnamed));
    return named;
}

QString VornCommandPaletteStyle::noMatch(const QString& query)
{
    if (query.isEmpty()) return noItems;
    return QStringLiteral("No command matches \"") + query + u'"';
}

QString VornCommandPaletteStyle::hint(const VornCommandItem& item)
{
    // The action wins over the description, and an empty string counts as missing in both, so the
    // hint falls through to the fixed text instead of being blank.
    if (item.actionDescriptor && !item.actionDescriptor->isEmpty()) return QStringLiteral("Runs ") + *item.actionDescriptor;
    if (item.description && !item.description->isEmpty()) return *item.description;
    return runHint;
}

QString VornCommandPaletteStyle::descriptor(const QString& verb, const QString& target) { return verb + QStringLiteral(" · ") + target; }

VornCommandPaletteStyle VornCommandPaletteStyle::resolve(const QList<VornCommandItem>& items, const std::optional<QString>& trigger,
                                                         const QString& query, Presentation presentation, bool isWired)
{
    VornCommandPaletteStyle style;
    style.presentation = presentation;
    style.trigger = named(trigger);
    style.showsTrigger = style.trigger.has_value();
    style.chipLabel = chipTitle;
    style.itemCount = items.size();
    const QList<VornCommandItem> found = matches(items, query);
    style.matchCount = found.size();
    style.groups = groupsOf(found);
    // At most one group is unnamed, so ungroupedCount is set once; groupNames keeps the order of
    // the groups.
    for (const VornCommandGroup& group : std::as_const(style.groups)) {
        if (group.name) style.groupNames << *group.name;
        else if (style.ungroupedCount == 0) style.ungroupedCount = group.items.size();
    }
    style.hasItems = style.itemCount > 0;
    style.hasMatches = style.matchCount > 0;
    style.drawsList = presentation == Presentation::inlined;
    // Rows of a sheet are interactive whatever isWired says; inline rows only when it is set.
    style.rowsAreInteractive = isWired || presentation == Presentation::sheet;
    style.isWired = isWired;
    style.query = normalise(query);
    style.isFiltered = !style.query.isEmpty();
    // Having no items outranks having no match. The text quotes the normalised query, so a search
    // for " Foo " is reported as "foo".
    if (!style.hasItems) style.emptyDetail = noItems;
    else if (!style.hasMatches) style.emptyDetail = noMatch(style.query);
    style.accessibilityLabel =
        QStringLiteral("Commands. ") + QString::number(style.matchCount) + QStringLiteral(" of ") + QString::number(style.itemCount);
    return style;
}

} // namespace VornDocKit
