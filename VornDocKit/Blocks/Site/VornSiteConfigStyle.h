#pragma once
// The site block's display decisions: whether the tagline shows, whether the configuration card shows
// (only when a host or the gallery asks and there is a row), and the card's rows: name, accent, font
// and domain in that order, then each usable key=value line, the first of a label winning.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornSiteConfigRow {
    QString label;
    QString value;
    bool isAccent = false;
    const QString& id() const { return label; }
    friend bool operator==(const VornSiteConfigRow&, const VornSiteConfigRow&) = default;
};

struct VornSiteConfigStyle {
    bool drawsTagline = false;
    bool drawsConfig = false;
    QList<VornSiteConfigRow> rows;

    bool drawsAnything() const { return drawsTagline || drawsConfig; }

    // Nothing is trimmed but an extra's key: a value of spaces is present and drawn as spaces.
    static QList<VornSiteConfigRow> configRows(const std::optional<QString>& name, const std::optional<QString>& accent,
                                               const std::optional<QString>& font, const std::optional<QString>& domain,
                                               const QStringList& extras);
    static VornSiteConfigStyle resolve(const std::optional<QString>& description, const std::optional<QString>& name,
                                       const std::optional<QString>& accent, const std::optional<QString>& font,
                                       const std::optional<QString>& domain, const QStringList& extras, bool showsConfig);

    friend bool operator==(const VornSiteConfigStyle&, const VornSiteConfigStyle&) = default;
};

namespace VornSiteConfigMetrics {
inline constexpr double spacing = 8;
inline constexpr double rowSpacing = 6;
inline constexpr double labelWidth = 76;
inline constexpr double rowLabelSpacing = 8;
inline constexpr double swatch = 14;
inline constexpr double swatchRadius = 3;
inline constexpr double cardPadding = 12;
inline constexpr double cardRadius = 8;
}  // namespace VornSiteConfigMetrics

}  // namespace VornDocKit
