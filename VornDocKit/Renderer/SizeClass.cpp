/*
 * Maps a width to one of three size classes, which then picks per-class values and decides gates.
 * The thresholds and the classification come from VorndocRender: resolve passes it a whole number
 * and turns the word it answers into a class through fromToken. decide cleans a gate's words the
 * same way before testing them.
 */
#include "VornDocKit/Renderer/SizeClass.h"

#include "VorndocRender/Operations.h"

#include <cmath>
#include <limits>

namespace VornDocKit {

namespace {

QString normalised(const QString& word)
{
    return word.trimmed().toLower();
}

} // namespace

namespace SizeClass {

QString token(VornDocSizeClass sizeClass)
{
    switch (sizeClass) {
    case VornDocSizeClass::mobile: return QStringLiteral("mobile");
    case VornDocSizeClass::tablet: return QStringLiteral("tablet");
    case VornDocSizeClass::desktop: return QStringLiteral("desktop");
    }
    return QStringLiteral("mobile");
}

int rank(VornDocSizeClass sizeClass)
{
    return static_cast<int>(sizeClass);
}

const std::vector<VornDocSizeClass>& allCases()
{
    static const std::vector<VornDocSizeClass> cases{VornDocSizeClass::mobile, VornDocSizeClass::tablet,
                                                     VornDocSizeClass::desktop};
    return cases;
}

double tabletMin()
{
    // Asked for on the first call only; later calls reuse the kept value.
    static const double min = VorndocRender::sizeClassTabletMin();
    return min;
}

double desktopMin()
{
    static const double min = VorndocRender::sizeClassDesktopMin();
    return min;
}

VornDocSizeClass resolve(double width)
{
    // The range is enforced before the cast, because converting a double that doesn't fit the
    // integer type is undefined. Infinity becomes 0, not the largest width, and a fraction is
    // dropped: 700.9 is asked as 700.
    constexpr double largest = std::numeric_limits<std::uint32_t>::max();
    if (!std::isfinite(width) || width < 0) width = 0;
    if (width > largest) width = largest;
    const QString word = normalised(VorndocRender::resolveSizeClass(static_cast<std::uint32_t>(width)));
    return fromToken(word);
}

VornDocSizeClass fromToken(const std::optional<QString>& token)
{
    // A missing token reads as an empty word and so ends as mobile, while " Tablet " gives tablet.
    const QString word = normalised(token.value_or(QString()));
    if (word == u"tablet") return VornDocSizeClass::tablet;
    if (word == u"desktop") return VornDocSizeClass::desktop;
    return VornDocSizeClass::mobile;
}

std::optional<VornDocSizeClass> fromRaw(QStringView raw)
{
    for (VornDocSizeClass sizeClass : allCases())
        if (raw == token(sizeClass)) return sizeClass;
    return std::nullopt;
}

QString layout(const VorndocRender::NativeAdaptiveLayout& layout, VornDocSizeClass sizeClass)
{
    switch (sizeClass) {
    case VornDocSizeClass::tablet: return layout.tablet;
    case VornDocSizeClass::desktop: return layout.desktop;
    case VornDocSizeClass::mobile: break;
    }
    return layout.mobile;
}

std::uint32_t value(const VorndocRender::NativePerClassU32& values, VornDocSizeClass sizeClass)
{
    // Mobile shares the final return with any value outside the enum.
    switch (sizeClass) {
    case VornDocSizeClass::tablet: return values.tablet;
    case VornDocSizeClass::desktop: return values.desktop;
    case VornDocSizeClass::mobile: break;
    }
    return values.mobile;
}

std::optional<std::uint32_t> value(const std::optional<VorndocRender::NativePerClassU32>& values,
                                   VornDocSizeClass sizeClass)
{
    if (!values) return std::nullopt;
    return value(*values, sizeClass);
}

} // namespace SizeClass

const VornDocGateDecision& VornDocGateDecision::unconstrained()
{
    static const VornDocGateDecision verdict;
    return verdict;
}

QString VornDocGateDecision::descriptor() const
{
    QString text = allowed ? QStringLiteral("allow") : QStringLiteral("deny");
    if (!classes.isEmpty()) text += QStringLiteral(" classes=") + classes.join(u'|');
    if (minClass) text += QStringLiteral(" min=") + *minClass;
    return text;
}

VornDocGateDecision decide(const VorndocRender::NativeClassGate& gate, VornDocSizeClass sizeClass)
{
    VornDocGateDecision verdict;
    for (const QString& authored : gate.classes) {
        // Blank words are dropped, so a list of blanks alone counts as no list and admits every
        // class.
        QString word = normalised(authored);
        if (!word.isEmpty()) verdict.classes << word;
    }
    if (gate.minClass) {
        QString minimum = normalised(*gate.minClass);
        if (!minimum.isEmpty()) verdict.minClass = minimum;
    }
    // Both tests must pass: classes tablet and desktop with minimum desktop deny a tablet, which
    // is listed but below the floor. An absent or unrecognised minimum sets no floor, whereas an
    // unrecognised class word still makes the list restrict.
    const bool listed = verdict.classes.isEmpty() || verdict.classes.contains(SizeClass::token(sizeClass));
    bool floorMet = true;
    if (verdict.minClass == u"desktop") floorMet = sizeClass == VornDocSizeClass::desktop;
    else if (verdict.minClass == u"tablet") floorMet = sizeClass != VornDocSizeClass::mobile;
    verdict.allowed = listed && floorMet;
    return verdict;
}

} // namespace VornDocKit
