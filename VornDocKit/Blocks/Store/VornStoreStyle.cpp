/*
 * Turns the authored title, currency and items into one value that is ready to draw. resolve
 * cleans the items first and takes the count, the chips and the spoken label from the cleaned
 * list, so a dropped item leaves no trace in them. activeCategory then settles which chip is lit,
 * and filter takes that name to pick the tiles.
 */
#include "VornDocKit/Blocks/Store/VornStoreStyle.h"

#include "VornDocKit/Words.h"

#include <QHash>
#include <QSet>

namespace VornDocKit {

namespace {

std::optional<QString> storeField(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QStringView trimmed = trimSpacesTabsAndNewlines(*text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toString();
}

} // namespace

// An absent optional hashes like an empty one although the two compare unequal. That costs a
// collision at most, and equal items still hash alike.
size_t qHash(const VornStoreItem& item, size_t seed)
{
    return qHashMulti(seed, item.name, item.price, item.blurb.value_or(QString()), item.badge.value_or(QString()),
                      item.category.value_or(QString()));
}

QList<VornStoreItem> VornStoreStyle::cleaned(const QList<VornStoreItem>& items)
{
    QList<VornStoreItem> cleaned;
    cleaned.reserve(items.size());
    for (const VornStoreItem& item : items) {
        const QStringView name = trimSpacesTabsAndNewlines(item.name);
        // Only a blank name drops an item; one with a blank price stays.
        if (name.isEmpty()) continue;
        cleaned.append({name.toString(), trimSpacesTabsAndNewlines(item.price).toString(), storeField(item.blurb), storeField(item.badge),
                        storeField(item.category)});
    }
    return cleaned;
}

QString VornStoreStyle::currencyOf(const std::optional<QString>& currency) { return storeField(currency).value_or(defaultCurrency); }

QStringList VornStoreStyle::categoriesOf(const QList<VornStoreItem>& items)
{
    QStringList chips{allCategory};
    // A set beside the list keeps a long store linear; the list keeps the authored order.
    QSet<QString> seen{allCategory};
    for (const VornStoreItem& item : items) {
        // Chips compare by trimmed, case-sensitive text: "Tea", " Tea " and "Cups" give All, Tea,
        // Cups. A category written "All" adds no second chip, as seen starts out holding it.
        const std::optional<QString> category = storeField(item.category);
        if (!category || seen.contains(*category)) continue;
        seen.insert(*category);
        chips << *category;
    }
    return chips;
}

QString VornStoreStyle::price(const QString& price, const QString& currency) { return currency + trimSpacesTabsAndNewlines(price).toString(); }

VornStoreStyle VornStoreStyle::resolve(const std::optional<QString>& title, const std::optional<QString>& currency,
                                       const QList<VornStoreItem>& items)
{
    VornStoreStyle style;
    style.title = storeField(title).value_or(defaultTitle);
    style.items = cleaned(items);
    const qsizetype count = style.items.size();
    // Three items of which one has a blank name give "2 items"; a single one gives "1 item".
    style.countLabel = count == 0 ? emptyCountLabel
                                  : QString::number(count) + QStringLiteral(" item") + (count == 1 ? QString() : QStringLiteral("s"));
    style.currency = currencyOf(currency);
    style.categories = categoriesOf(style.items);
    style.isEmpty = count == 0;
    style.accessibilityLabel = style.title + QStringLiteral(" — ") + style.countLabel.toLower();
    return style;
}

QString VornStoreStyle::activeCategory(const std::optional<QString>& picked, const QStringList& categories)
{
    // A pick whose chip is no longer in the list falls back to All instead of filtering down to
    // nothing.
    if (!picked || *picked == allCategory || !categories.contains(*picked)) return allCategory;
    return *picked;
}

QList<VornStoreItem> VornStoreStyle::filter(const QList<VornStoreItem>& items, const QString& category)
{
    // All is no category to match: items without one must show under it too.
    if (category == allCategory) return items;
    QList<VornStoreItem> shown;
    for (const VornStoreItem& item : items)
        if (storeField(item.category) == category) shown << item;
    return shown;
}

} // namespace VornDocKit
