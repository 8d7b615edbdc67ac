#pragma once
// Every display decision of the decision record, and its geometry: the verdict a status word reads as
// (which tints the chip), the chip's word, which rows show, and the sizes of the reading style.
#include "VornDocKit/Renderer/HostValues.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornDocEnvironment;

struct VornDecisionStyle {
    enum class Verdict : quint8 { proposed, accepted, rejected, superseded, other };
    static constexpr std::array allVerdicts{Verdict::proposed, Verdict::accepted, Verdict::rejected, Verdict::superseded,
                                            Verdict::other};
    static QString rawValue(Verdict verdict);
    static std::optional<Verdict> verdictFromRaw(const QString& raw);
    // Trimmed of white space and line breaks, lower-cased; a word no verdict names is other.
    static Verdict verdictFrom(const QString& status);
    // The verdict's system colour; other takes the theme's accent.
    static QColor tint(Verdict verdict, const VornDocEnvironment& environment);

    Verdict verdict = Verdict::other;
    QString chipLabel;
    bool showsDate = false;
    bool showsDeciders = false;
    // None: the caption-2 text style.
    std::optional<double> chipSize;
    // None: the caption text style.
    std::optional<double> metaSize;
    // None: the footnote text style.
    std::optional<double> bodySize;
    double bodyLineSpacing = 0;
    bool dorIdu = false;

    QColor tint(const VornDocEnvironment& environment) const { return tint(verdict, environment); }
    QFont chipFont() const;
    QFont metaFont() const;
    QFont bodyFont() const;

    // The status word as authored (the chip shows it untrimmed; an empty one shows "status").
    static VornDecisionStyle resolve(const QString& status, bool hasDate, qsizetype deciderCount, VornDocReadingStyle reading);

    friend bool operator==(const VornDecisionStyle&, const VornDecisionStyle&) = default;
};

namespace VornDecisionMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double decidersSpacing = 6;
inline constexpr int decidersLineLimit = 2;
inline constexpr double cornerRadius = 10;
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = 3;
inline constexpr double dorIduChipSize = 11;
inline constexpr double dorIduMetaSize = 12.5;
inline constexpr double dorIduBodySize = 13.5;
inline constexpr double dorIduBodyLineSpacing = 13.5 * (1.65 - 1.2);
} // namespace VornDecisionMetrics

} // namespace VornDocKit
