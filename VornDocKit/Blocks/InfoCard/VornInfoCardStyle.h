#pragma once
// Every display decision of the info card and its geometry: which parts show (steps beat facts), the
// dimming of the empty state, the redaction of the loading state, the badge's tint, and the pulse.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornDocEnvironment;

struct VornInfoFact {
    QString label;
    QString value;
    friend bool operator==(const VornInfoFact&, const VornInfoFact&) = default;
};

enum class VornInfoCardState : quint8 { standard, loading, empty };
inline constexpr std::array allVornInfoCardStates{VornInfoCardState::standard, VornInfoCardState::loading,
                                                  VornInfoCardState::empty};
QString rawValue(VornInfoCardState state);
std::optional<VornInfoCardState> vornInfoCardState(const QString& raw);

struct VornInfoCardStyle {
    VornInfoCardState state = VornInfoCardState::standard;
    bool showsImage = false;
    bool showsSubtitle = false;
    bool showsSummary = false;
    bool showsBadge = false;
    bool showsSteps = false;
    bool showsFacts = false;
    double opacity = 1;
    bool isRedacted = false;

    // An authored state word, trimmed of blanks and lower-cased: "loading", "empty", else standard.
    static VornInfoCardState stateFromToken(const std::optional<QString>& word);
    // The badge's tint: green, orange, red, the accent for "info", the secondary colour otherwise.
    static QColor tint(const QString& intent, const QColor& accent, const VornDocEnvironment& environment);

    static VornInfoCardStyle resolve(const QString& intent, const QString& subtitle, const QString& summary,
                                     const std::optional<QString>& image, const QList<VornInfoFact>& facts,
                                     const QStringList& steps, VornInfoCardState state);

    friend bool operator==(const VornInfoCardStyle&, const VornInfoCardStyle&) = default;
};

namespace VornInfoCardMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double headerSpacing = 12;
inline constexpr double headerTrailingGap = 8;
inline constexpr double titleSpacing = 3;
inline constexpr double imageSide = 52;
inline constexpr double imagePointSize = 104;
inline constexpr double stepSpacing = 8;
inline constexpr double stepNumberSide = 22;
inline constexpr double stepRowSpacing = 10;
inline constexpr double factSpacing = 6;
inline constexpr double factMinGap = 12;
inline constexpr double badgePaddingHorizontal = 8;
inline constexpr double badgePaddingVertical = 3;
inline constexpr double badgeTintAlpha = 0.15;
inline constexpr double emptyOpacity = 0.55;
inline constexpr double loadingPulseFrom = 0.45;
inline constexpr double loadingPulseTo = 1.0;
inline constexpr double loadingPulseSeconds = 1.5;
} // namespace VornInfoCardMetrics

// The loading pulse at `elapsed` seconds since it started: from 1 down to 0.45 over 1.5 s on the ease in
// and out, back up over the next 1.5 s, and so on.
double vornInfoCardPulse(double elapsed);

} // namespace VornDocKit
