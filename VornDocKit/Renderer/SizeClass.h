#pragma once
// Size classes of a window width and the verdict of a class gate. The thresholds are the parser's own
// (asked through the bindings); the renderer keeps no copy of them. Gates decide and publish a verdict;
// no view hides itself by it.
#include "VorndocRender/generated/NativeRecords.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace VornDocKit {

// Ordered by rank: mobile < tablet < desktop.
enum class VornDocSizeClass { mobile = 0, tablet = 1, desktop = 2 };

namespace SizeClass {
QString token(VornDocSizeClass sizeClass);
int rank(VornDocSizeClass sizeClass);
const std::vector<VornDocSizeClass>& allCases();
double tabletMin();
double desktopMin();
// The class of a width in points; NaN, infinities and negatives count as 0.
VornDocSizeClass resolve(double width);
// Lenient: trimmed and lower-cased, every word but "tablet" and "desktop" is mobile.
VornDocSizeClass fromToken(const std::optional<QString>& token);
// Exact: "mobile", "tablet", "desktop" only.
std::optional<VornDocSizeClass> fromRaw(QStringView raw);

QString layout(const VorndocRender::NativeAdaptiveLayout& layout, VornDocSizeClass sizeClass);
std::uint32_t value(const VorndocRender::NativePerClassU32& values, VornDocSizeClass sizeClass);
std::optional<std::uint32_t> value(const std::optional<VorndocRender::NativePerClassU32>& values,
                                   VornDocSizeClass sizeClass);
} // namespace SizeClass

struct VornDocGateDecision {
    bool allowed = true;
    QStringList classes;
    std::optional<QString> minClass;

    static const VornDocGateDecision& unconstrained();
    // "allow" or "deny", then " classes=a|b" and " min=m" when present.
    QString descriptor() const;

    friend bool operator==(const VornDocGateDecision&, const VornDocGateDecision&) = default;
};

VornDocGateDecision decide(const VorndocRender::NativeClassGate& gate, VornDocSizeClass sizeClass);

} // namespace VornDocKit
