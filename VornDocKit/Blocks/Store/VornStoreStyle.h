#pragma once
// What the storefront decides before it draws: its heading and currency with their fallbacks, the
// cleaned items (blank names dropped, every field trimmed), its category chips with All first, its count
// and its spoken label; and, for a picked chip, which tiles show. Pure.
#include "VornDocKit/Primitives/VornDocTileBackground.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

namespace VornStoreMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double chipSpacing = 6;
inline constexpr double chipPaddingHorizontal = 10;
inline constexpr double chipPaddingVertical = 4;
inline constexpr double chipTintAlpha = 0.1;
inline constexpr int columns = 2;
inline constexpr double tileSpacing = 10;
inline constexpr double tilePadding = 12;
inline constexpr double tileStackSpacing = 4;
inline constexpr double badgePaddingHorizontal = 7;
inline constexpr double badgePaddingVertical = 2;
inline constexpr double badgeInset = 8;
inline constexpr double badgeReserve = 72;
// The least room between the end of a name and its badge's capsule.
inline constexpr double badgeNameGap = 4;
} // namespace VornStoreMetrics

struct VornStoreItem {
    QString name;
    QString price;
    std::optional<QString> blurb;
    std::optional<QString> badge;
    std::optional<QString> category;
    friend bool operator==(const VornStoreItem&, const VornStoreItem&) = default;
};
size_t qHash(const VornStoreItem& item, size_t seed = 0);

struct VornStoreStyle {
    static inline const QString defaultTitle = QStringLiteral("Store");
    static inline const QString defaultCurrency = QStringLiteral("$");
    static inline const QString allCategory = QStringLiteral("All");
    static inline const QString emptyCountLabel = QStringLiteral("No items");
    static inline const QString emptyDetail = QStringLiteral("no items listed");
    static inline const QString headSymbol = QStringLiteral("bag");
    // The ground of no `bg=` word: it paints nothing, so tiles show the inset colour.
    static VornDocTileBackground::Spec tileBackground() { return VornDocTileBackground::resolve(std::nullopt); }

    QString title;
    QString currency;
    QList<VornStoreItem> items;
    QStringList categories;
    bool isEmpty = true;
    QString countLabel;
    QString accessibilityLabel;

    static VornStoreStyle resolve(const std::optional<QString>& title, const std::optional<QString>& currency,
                                  const QList<VornStoreItem>& items);
    // The cleaning step: blank names dropped, every field trimmed, blank optional fields absent.
    static QList<VornStoreItem> cleaned(const QList<VornStoreItem>& items);
    static QString currencyOf(const std::optional<QString>& currency);
    static QStringList categoriesOf(const QList<VornStoreItem>& items);
    static QString price(const QString& price, const QString& currency);
    static QString activeCategory(const std::optional<QString>& picked, const QStringList& categories);
    static QList<VornStoreItem> filter(const QList<VornStoreItem>& items, const QString& category);

    friend bool operator==(const VornStoreStyle&, const VornStoreStyle&) = default;
};

} // namespace VornDocKit
