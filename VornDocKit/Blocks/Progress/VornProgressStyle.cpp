/*
 * Turns the author's raw strings into one resolved style that a view can draw without further
 * decisions. The value and max are trimmed and parsed strictly, and text that fails to parse
 * counts as absent. The resolver picks one arm from the parsed bar, the steps, the durations and
 * the reading style, then derives the spoken label from that arm. The functions keep no state, so
 * equal inputs give equal styles.
 */
#include "VornDocKit/Blocks/Progress/VornProgressStyle.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Words.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace VornDocKit {

namespace {

QString trimmedOfSpacesAndTabs(const QString& text) { return trimSpacesAndTabs(text).toString(); }

// The whole text as a decimal number (a sign, digits, a fraction, an exponent); a grouping mark, a unit
// or a percent sign makes it unreadable.
std::optional<double> wholeNumber(const QString& text)
{
    // The parser works on plain chars, so anything beyond ASCII is refused first and the narrowing
    // below loses nothing.
    std::string ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    // from_chars does not accept a leading plus, so it is skipped here; a lone "+" then leaves
    // nothing to read and is refused.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return std::nullopt;
    double read = 0;
    const auto [stop, error] = std::from_chars(begin, end, read, std::chars_format::general);
    // Parsing has to consume the whole text: "42%" stops at the percent sign and "1,000" at the
    // comma, so both are refused. "1e999" is out of range and refused too, but "inf" and "nan" do
    // parse, which is why the callers check for finiteness.
    if (error != std::errc() || stop != end) return std::nullopt;
    return read;
}

} // namespace

namespace VornProgressStatuses {

QString rawValue(VornProgressStatus status)
{
    switch (status) {
    case VornProgressStatus::done: return QStringLiteral("done");
    case VornProgressStatus::active: return QStringLiteral("active");
    case VornProgressStatus::pending: return QStringLiteral("pending");
    }
    return {};
}

// Matches the exact raw word, unlike from(): "Done" gives nothing here but reads as done there.
std::optional<VornProgressStatus> fromRaw(const QString& raw)
{
    for (VornProgressStatus status : allVornProgressStatuses)
        if (rawValue(status) == raw) return status;
    return std::nullopt;
}

VornProgressStatus from(const std::optional<QString>& word)
{
    const QString read = trimmedOfSpacesAndTabs(word.value_or(QString())).toLower();
    if (read == u"done") return VornProgressStatus::done;
    if (read == u"active") return VornProgressStatus::active;
    return VornProgressStatus::pending;
}

QString icon(VornProgressStatus status)
{
    switch (status) {
    case VornProgressStatus::done: return QStringLiteral("checkmark.circle.fill");
    case VornProgressStatus::active: return QStringLiteral("circle.dotted.circle");
    case VornProgressStatus::pending: return QStringLiteral("circle");
    }
    return {};
}

} // namespace VornProgressStatuses

QString VornProgressArm::name() const
{
    switch (kind) {
    case Case::bar: return QStringLiteral("bar");
    case Case::macStepper: return QStringLiteral("macStepper");
    case Case::stepper: return QStringLiteral("stepper");
    case Case::placard: return QStringLiteral("placard");
    }
    return {};
}

double VornProgressStyle::ceiling(const std::optional<QString>& max)
{
    if (!max) return defaultMax;
    const QString trimmed = trimmedOfSpacesAndTabs(*max);
    if (trimmed.isEmpty()) return defaultMax;
    const auto read = wholeNumber(trimmed);
    // Zero and negative values fall back as well, so the result is positive and finite and barArm
    // can divide by it.
    if (!read || !std::isfinite(*read) || !(*read > 0)) return defaultMax;
    return *read;
}

QString VornProgressStyle::number(double value)
{
    // The bound keeps the cast within the range of long long. "42.0" is shown as "42", while 42.5
    // takes the branch below.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Expects a finite fraction, which barArm ensures by clamping to 0 to 1: 0.125 gives 12.5 and so
// 13.
long long VornProgressStyle::percent(double fraction) { return static_cast<long long>(std::round(fraction * 100)); }

std::optional<VornProgressArm> VornProgressStyle::barArm(const std::optional<QString>& value, const std::optional<QString>& max)
{
    if (!value) return std::nullopt;
    const QString trimmed = trimmedOfSpacesAndTabs(*value);
    if (trimmed.isEmpty()) return std::nullopt;
    const auto read = wholeNumber(trimmed);
    if (!read || !std::isfinite(*read)) return std::nullopt;
    const double denominator = ceiling(max);
    // The clamp limits the drawn fraction while the caption keeps the number as read: "150" over
    // "120" fills the bar and says "150 of 120", and "-5" draws an empty bar captioned "-5 of
    // 100".
    const double fraction = std::clamp(*read / denominator, 0.0, 1.0);
    return VornProgressArm::bar(fraction, number(*read) + QStringLiteral(" of ") + number(denominator));
}

QString VornProgressStyle::spokenStep(const VornProgressStep& step, const QString& duration)
{
    QString spoken = step.label + QStringLiteral(", ") + VornProgressStatuses::rawValue(step.status);
    if (!duration.isEmpty()) spoken += QStringLiteral(", ") + duration;
    return spoken;
}

// A bar of 42 reads "Progress: 42 of 100, 42 percent". Both steppers list labels and statuses
// without durations, even when the arm carries them, since StepperStep speaks its own.
QString VornProgressStyle::accessibility(const VornProgressArm& arm, const QList<VornProgressStep>& steps,
                                         const std::optional<QString>& detail)
{
    switch (arm.kind) {
    case VornProgressArm::Case::bar:
        return heading() + QStringLiteral(": ") + arm.caption + QStringLiteral(", ") + QString::number(percent(arm.fraction)) +
               QStringLiteral(" percent");
    case VornProgressArm::Case::stepper:
    case VornProgressArm::Case::macStepper: {
        QStringList spoken;
        for (const VornProgressStep& step : steps) spoken << spokenStep(step, QString());
        return heading() + QStringLiteral(": ") + spoken.join(QStringLiteral(", "));
    }
    case VornProgressArm::Case::placard: return detail ? heading() + QStringLiteral(". ") + *detail : heading();
    }
    return heading();
}

// The first match wins: the Mac stepper, then the bar, then the step list, then the placard. With
// steps and a value of "42", the dorIdu look with durations draws the stepper and any other
// combination draws the bar. A present but empty durations list still counts as handed over.
VornProgressStyle VornProgressStyle::resolve(const std::optional<QString>& source, const QList<VornProgressStep>& steps,
                                             const std::optional<QString>& value, const std::optional<QString>& max,
                                             const std::optional<QStringList>& durations, VornDocReadingStyle reading)
{
    VornProgressStyle style;
    // A host's tagged source is machinery, never a binding to show.
    if (!durations) style.detail = VornDocChromeEmptyState::sourceDetail(source);
    const auto bar = barArm(value, max);
    if (reading == VornDocReadingStyle::dorIdu && durations && !steps.isEmpty()) {
        style.arm = VornProgressArm::macStepper(*durations);
    } else if (bar) {
        // Fraction and caption are copied out for the bar alone and stay unset for the other arms.
        style.arm = *bar;
        style.fraction = bar->fraction;
        style.caption = bar->caption;
    } else {
        style.arm = steps.isEmpty() ? VornProgressArm::placard() : VornProgressArm::stepper();
    }
    style.steps = steps;
    // These two read the detail and the arm, so they come after both are settled.
    style.isBound = style.detail.has_value();
    style.accessibilityLabel = accessibility(style.arm, steps, style.detail);
    return style;
}

} // namespace VornDocKit
