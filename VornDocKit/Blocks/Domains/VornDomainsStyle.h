/*
 * Plain value types that carry domains from authored entry to displayed row, with the card's fixed
 * texts and measures beside them; defaulted equality lets whole styles be compared.
 */
#pragma once
// The domains card's display decisions: one row per domain that is not blank, trimmed, with its
// description or none, the count sentence and the card's spoken label.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

// An entry as written: the domain may be blank or padded, and resolve does the tidying.
struct VornDomainEntry {
    QString domain;
    std::optional<QString> description;
    friend bool operator==(const VornDomainEntry&, const VornDomainEntry&) = default;
};

struct VornDomainsRow {
    // Position among the kept rows, not in the authored list.
    int index = 0;
    QString domain;
    std::optional<QString> description;
    // The identity is the position, so dropping an earlier row changes the id of those after it.
    int id() const { return index; }
    friend bool operator==(const VornDomainsRow&, const VornDomainsRow&) = default;
};

struct VornDomainsStyle {
    QList<VornDomainsRow> rows;
    // Agrees with the empty rows of a default-built style, whose countSentence and
    // accessibilityLabel stay empty until resolve fills them.
    bool isEmpty = true;
    QString countSentence;
    QString accessibilityLabel;

    static QString glyph() { return QStringLiteral("globe"); }
    static QString headSymbol() { return QStringLiteral("globe"); }
    static QString title() { return QStringLiteral("Domains"); }
    static QString emptyDetail() { return QStringLiteral("no domains declared"); }
    static QString emptyCountSentence() { return QStringLiteral("No domains"); }

    static std::optional<QString> description(const std::optional<QString>& text);
    static QString countSentenceOf(qsizetype count);
    static VornDomainsStyle resolve(const QList<VornDomainEntry>& entries);

    friend bool operator==(const VornDomainsStyle&, const VornDomainsStyle&) = default;
};

namespace VornDomainsMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double headGlyph = 16;
inline constexpr double rowSpacing = 8;
inline constexpr double rowTextSpacing = 2;
inline constexpr double cornerRadius = 8;
} // namespace VornDomainsMetrics

} // namespace VornDocKit
