#pragma once
// Every display decision of the progress block: which of its four arms draws (a bar for a readable
// value, the step list for steps, the placard for neither, and the Mac stage stepper for a host that
// hands over durations under the dorIdu look), the bar's fraction and caption, the placard's detail and
// the spoken label. The value and max stay the author's strings until read here, so an unreadable value
// falls back rather than drawing a wrong bar.
#include "VornDocKit/Renderer/HostValues.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace VornDocKit {

enum class VornProgressStatus : quint8 { done, active, pending };
inline constexpr std::array allVornProgressStatuses{VornProgressStatus::done, VornProgressStatus::active,
                                                    VornProgressStatus::pending};

namespace VornProgressStatuses {
QString rawValue(VornProgressStatus status);
std::optional<VornProgressStatus> fromRaw(const QString& raw);
// Spaces and tabs trimmed, case folded: "done" and "active", anything else (none too) pending.
VornProgressStatus from(const std::optional<QString>& word);
QString icon(VornProgressStatus status);
inline bool isEmphasised(VornProgressStatus status) { return status == VornProgressStatus::active; }
inline bool isMuted(VornProgressStatus status) { return status == VornProgressStatus::pending; }
} // namespace VornProgressStatuses

struct VornProgressStep {
    QString label;
    VornProgressStatus status = VornProgressStatus::pending;
    friend bool operator==(const VornProgressStep&, const VornProgressStep&) = default;
};

struct VornProgressArm {
    enum class Case : quint8 { bar, macStepper, stepper, placard };

    Case kind = Case::placard;
    // bar only.
    double fraction = 0;
    QString caption;
    // macStepper only: one duration per step, by position.
    QStringList durations;

    static VornProgressArm bar(double fraction, QString caption) { return {Case::bar, fraction, std::move(caption), {}}; }
    static VornProgressArm macStepper(QStringList durations) { return {Case::macStepper, 0, {}, std::move(durations)}; }
    static VornProgressArm stepper() { return {Case::stepper, 0, {}, {}}; }
    static VornProgressArm placard() { return {}; }
    // "bar", "macStepper", "stepper", "placard".
    QString name() const;

    friend bool operator==(const VornProgressArm&, const VornProgressArm&) = default;
};

struct VornProgressStyle {
    static constexpr double defaultMax = 100;
    static QString heading() { return QStringLiteral("Progress"); }
    static QString glyph() { return QStringLiteral("chart.bar.doc.horizontal"); }

    VornProgressArm arm;
    QList<VornProgressStep> steps;
    QString label = heading();
    std::optional<QString> detail;
    bool isBound = false;
    std::optional<double> fraction;
    std::optional<QString> caption;
    QString accessibilityLabel;

    static VornProgressStyle resolve(const std::optional<QString>& source, const QList<VornProgressStep>& steps,
                                     const std::optional<QString>& value, const std::optional<QString>& max,
                                     const std::optional<QStringList>& durations, VornDocReadingStyle reading);
    // The bar for a value that reads as a whole number text ("42", " 42.5 ", "-5"), over `ceiling(max)`.
    static std::optional<VornProgressArm> barArm(const std::optional<QString>& value, const std::optional<QString>& max);
    // The bar's denominator: the max read, or 100 when it is absent, blank, unreadable or not positive.
    static double ceiling(const std::optional<QString>& max);
    // A whole number below 10^15 as its digits ("42", "-5"), else the shortest text that reads back.
    static QString number(double value);
    // The fraction in whole percent, halves away from zero.
    static long long percent(double fraction);
    static QString accessibility(const VornProgressArm& arm, const QList<VornProgressStep>& steps,
                                 const std::optional<QString>& detail);
    // One stepper step as spoken: "Parsing app, done, 4m" ("…, pending" without a duration).
    static QString spokenStep(const VornProgressStep& step, const QString& duration);

    friend bool operator==(const VornProgressStyle&, const VornProgressStyle&) = default;
};

namespace VornProgressMetrics {
inline constexpr double spacing = 10;
inline constexpr double rowSpacing = 10;
inline constexpr double padding = 14;
inline constexpr double trackHeight = 6;
inline constexpr double trackCornerRadius = 3;
inline constexpr double captionSpacing = 6;
inline constexpr double trackAlpha = 0.15;
inline constexpr double stepperMarginTop = 4;
inline constexpr double stepperMarginBottom = 20;
inline constexpr double stepperPaddingBottom = 4;
inline constexpr double stepperStepGap = 5;
inline constexpr double stepperStepMinWidth = 74;
inline constexpr double stepperConnectorHeight = 2;
inline constexpr double stepperNodeSize = 17;
inline constexpr double stepperNodeBorderWidth = 2;
inline constexpr double stepperHaloWidth = 4;
inline constexpr double stepperLabelSize = 10.5;
inline constexpr double stepperLabelTracking = 0.02;
inline constexpr double stepperDurationSize = 9.5;
inline constexpr double stepperCheckSize = 8;
// The node row and the active node's halo: the node and a halo width each side.
inline constexpr double stepperNodeRowHeight = stepperNodeSize + 2 * stepperHaloWidth;
} // namespace VornProgressMetrics

} // namespace VornDocKit
