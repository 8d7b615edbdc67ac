#pragma once
// The two looks of prose: the style pack's own (`standard`) and the denser Mac document look (`dorIdu`)
// a host asks for through the environment. Prose blocks ask the resolver for the metrics of the look in
// force and run its two text passes; under `standard` every metric is absent and the passes change
// nothing, so each block keeps its own standard metrics. Everything the Mac look changes is in this file.
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/Renderer/HostValues.h"

#include <QList>
#include <QString>
#include <QTextLayout>

#include <optional>

namespace VornDocKit {

struct VornDocEnvironment;

// Text with per-range formats, as prose blocks lay it out. A range that is an inline code span carries
// the code intent (`codeIntentProperty` set to true), whatever else it carries.
struct VornDocAttributedText {
    QString text;
    QList<QTextLayout::FormatRange> formats;

    // Inline Markdown runs as laid-out text: code runs in `codeFont` and carrying the code intent.
    static VornDocAttributedText of(const QList<VornDocInlineRun>& runs, const QFont& codeFont);
};

namespace VornDocReadingResolver {

inline constexpr int codeIntentProperty = QTextFormat::UserProperty + 0x5e1;

struct HeadingMargins {
    double top = 0;
    double bottom = 0;
    friend bool operator==(const HeadingMargins&, const HeadingMargins&) = default;
};
struct ListMetrics {
    double itemSpacing = 0;
    double indent = 0;
    friend bool operator==(const ListMetrics&, const ListMetrics&) = default;
};
struct TableSizes {
    double header = 0;
    double cell = 0;
    friend bool operator==(const TableSizes&, const TableSizes&) = default;
};
struct CalloutSizes {
    double title = 0;
    double body = 0;
    friend bool operator==(const CalloutSizes&, const CalloutSizes&) = default;
};

std::optional<double> bodySize(VornDocReadingStyle style);
// 14 × 1.45 − 14, worked out in double: 6.300000000000001.
std::optional<double> bodyLineSpacing(VornDocReadingStyle style);
std::optional<double> paragraphSpacing(VornDocReadingStyle style);
std::optional<double> headingSize(int level, VornDocReadingStyle style);
std::optional<HeadingMargins> headingMargins(int level, bool isFirst, VornDocReadingStyle style);
std::optional<ListMetrics> listMetrics(VornDocReadingStyle style);
std::optional<TableSizes> tableSizes(VornDocReadingStyle style);
std::optional<CalloutSizes> calloutSizes(VornDocReadingStyle style);
std::optional<double> calloutBodyLineSpacing(VornDocReadingStyle style);
std::optional<double> codeSize(VornDocReadingStyle style);

// The size of inline code under the Mac look.
inline constexpr double inlineCodeSize = 12.6;

// Restyles every code range in the Mac look (monospaced system font at 12.6, the chrome's alternate
// surface behind, resolved in `environment`); returns how many ranges it changed.
int stylingInlineCode(VornDocAttributedText& text, VornDocReadingStyle style, const VornDocEnvironment& environment);
// Turns every lone line feed into a space (paragraph breaks stay); returns how many it replaced.
int softeningLineBreaks(VornDocAttributedText& text, VornDocReadingStyle style);
// The same over a plain text.
int softeningLineBreaks(QString& text, VornDocReadingStyle style);

} // namespace VornDocReadingResolver

} // namespace VornDocKit
