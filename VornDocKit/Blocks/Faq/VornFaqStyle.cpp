/*
 * Turns an item count into the accordion's layout decisions and builds row keys and hints.
 */
#include "VornDocKit/Blocks/Faq/VornFaqStyle.h"

#include <algorithm>
#include <limits>

namespace VornDocKit {

VornFaqStyle VornFaqStyle::resolve(qsizetype count)
{
    // Clamped before the cast, which could otherwise change a large count: -3 becomes 0 without a
    // card, 2 stays 2 with one.
    const int clamped = static_cast<int>(std::clamp<qsizetype>(count, 0, std::numeric_limits<int>::max()));
    return {clamped, clamped > 0};
}

QString VornFaqStyle::rowKey(qsizetype index, const VornFaqItem& item) { return QString::number(index) + QChar(31) + item.question; }

QString VornFaqStyle::hint(bool isExpanded) { return isExpanded ? QStringLiteral("Collapse answer") : QStringLiteral("Expand answer"); }

} // namespace VornDocKit
