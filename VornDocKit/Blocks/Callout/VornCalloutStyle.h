#pragma once
// Every display decision of the callout panel, and its geometry. The record alone fixes the look: the
// kind gives the symbol and the tint, the reading style the sizes and whether the reading passes run.
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Renderer/HostValues.h"

#include <QFont>
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornCalloutStyle {
    enum class Kind : quint8 { note, info, tip, warning, danger, success };
    static constexpr std::array allKinds{Kind::note, Kind::info, Kind::tip, Kind::warning, Kind::danger, Kind::success};

    static QString rawValue(Kind kind);
    // The six raw values exactly; the gallery's knobs alone read words this way.
    static std::optional<Kind> kindFromRaw(const QString& raw);
    // An authored word: trimmed of white space and line breaks, lower-cased; "warn" and "error" are read
    // as warning and danger, anything unknown (the empty word too) as info. Never fails.
    static Kind kindFrom(const QString& word);
    static QString symbol(Kind kind);
    static VornDocColorWord tintWord(Kind kind);

    Kind kind = Kind::info;
    bool showsTitle = false;
    // None: the subheadline text style.
    std::optional<double> titleSize;
    // None: the kit's body font.
    std::optional<double> bodySize;
    double bodyLineSpacing = 0;
    bool dorIdu = false;

    QString symbol() const { return symbol(kind); }
    QColor tint(Platform::ViewKit::Scheme scheme) const;
    QFont titleFont() const;
    QFont bodyFont() const;
    // The symbol's font: the kit's body font, semibold; the symbol is drawn at its (pixel) size.
    static QFont symbolFont();

    // `hasTitle`: the title is present and not empty, untrimmed.
    static VornCalloutStyle resolve(Kind kind, bool hasTitle, VornDocReadingStyle reading);

    friend bool operator==(const VornCalloutStyle&, const VornCalloutStyle&) = default;
};

namespace VornCalloutMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 6;
inline constexpr double headSpacing = 8;
inline constexpr double cornerRadius = 8;
inline constexpr double fillAlpha = 0.08;
inline constexpr double dorIduTitleSize = 13;
inline constexpr double dorIduBodySize = 13.5;
// 13.5 × (1.65 − 1.2) as doubles give it: just below 6.075.
inline constexpr double dorIduBodyLineSpacing = 13.5 * (1.65 - 1.2);
inline constexpr double standardBodyLineSpacing = 3;
} // namespace VornCalloutMetrics

} // namespace VornDocKit
