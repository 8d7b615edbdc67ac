#pragma once
// Every display decision of the listing card, and its geometry: which card (the standard one or the
// dorIdu one), which header parts show, whether the listing is drawn row by row with bands, and the
// sizes, paddings and radius of the reading style.
#include "VornDocKit/Renderer/HostValues.h"

#include <QFont>
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornCodeStyle {
    enum class Card : quint8 { standard, dorIdu };
    static constexpr std::array allCards{Card::standard, Card::dorIdu};
    static QString rawValue(Card card);
    static std::optional<Card> cardFromRaw(const QString& raw);

    Card card = Card::standard;
    bool showsHeader = false;
    bool showsLanguage = false;
    bool showsPath = false;
    bool highlights = false;
    // None: the footnote text style.
    std::optional<double> codeSize;
    double lineSpacing = 0;
    double paddingVertical = 0;
    double paddingHorizontal = 0;
    double cornerRadius = 0;

    // The monospaced system font, regular, at the footnote style or at `codeSize`.
    QFont font() const;

    static VornCodeStyle resolve(VornDocReadingStyle reading, bool hasLanguage, bool hasPath, qsizetype highlightCount);

    friend bool operator==(const VornCodeStyle&, const VornCodeStyle&) = default;
};

namespace VornCodeMetrics {
inline constexpr double standardPadding = 10;
inline constexpr double standardRadius = 8;
inline constexpr double headerSpacing = 8;
inline constexpr double chipPaddingHorizontal = 6;
inline constexpr double chipPaddingVertical = 2;
inline constexpr double chipAlpha = 0.15;
inline constexpr double highlightAlpha = 0.14;
inline constexpr double dorIduCodeSize = 12.5;
// Listed beside the dorIdu line spacing; it enters no computation.
inline constexpr double dorIduLineHeight = 1.6;
inline constexpr double dorIduPaddingVertical = 14;
inline constexpr double dorIduPaddingHorizontal = 16;
inline constexpr double dorIduRadius = 14;
inline constexpr double dorIduHeaderPaddingVertical = 10;
inline constexpr double dorIduBorderWidth = 1;
inline constexpr double dorIduLineSpacing = 5;
} // namespace VornCodeMetrics

} // namespace VornDocKit
