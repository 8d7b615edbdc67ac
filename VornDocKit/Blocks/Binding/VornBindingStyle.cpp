/*
 * Turns raw endpoints and events into the strings and rows the card shows. Everything is trimmed
 * first, so a value of only spaces counts as blank, and the count and spoken label come from the
 * kept rows, not the input list.
 */
#include "VornDocKit/Blocks/Binding/VornBindingStyle.h"

namespace VornDocKit {

VornBindingStyle VornBindingStyle::resolve(const std::optional<QString>& source, const std::optional<QString>& target,
                                           const QList<VornBindingEvent>& events)
{
    VornBindingStyle style;
    const QString from = source.value_or(QString()).trimmed();
    const QString to = target.value_or(QString()).trimmed();
    style.sourceLabel = from.isEmpty() ? blankEndpoint() : from;
    style.targetLabel = to.isEmpty() ? blankEndpoint() : to;
    for (const VornBindingEvent& event : events) {
        const QString word = event.event.trimmed();
        const QString action = event.action.trimmed();
        if (word.isEmpty() || action.isEmpty()) continue;
        // The index counts kept rows: if the second of three events lacks an action, the others
        // get 0 and 1.
        style.rows << VornBindingRow{static_cast<int>(style.rows.size()), word, action};
    }
    const qsizetype count = style.rows.size();
    style.isEmpty = count == 0;
    style.countSentence = count == 0 ? emptySentence()
                                     : QString::number(count) + (count == 1 ? QStringLiteral(" event") : QStringLiteral(" events"));
    // Needs the labels and count sentence set above; one kept row ends it with "1 event".
    style.accessibilityLabel = QStringLiteral("Binding ") + style.sourceLabel + QStringLiteral(" to ") + style.targetLabel +
                               QStringLiteral(" — ") + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
