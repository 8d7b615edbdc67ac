/*
 * Turns authored crate entries into the rows, count and spoken label of the card. Each entry is
 * trimmed and cleaned on its own, and the count is taken after nameless ones are dropped, so it
 * agrees with the rows drawn.
 */
#include "VornDocKit/Blocks/Crates/VornCratesStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <QRegularExpression>

namespace VornDocKit {

std::optional<QString> VornCratesStyle::source(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

QStringList VornCratesStyle::features(const std::optional<QString>& text)
{
    QStringList words;
    if (!text) return words;
    // One pass over the text: a hundred thousand words cost one walk, no pattern engine.
    qsizetype start = -1;
    // Runs one step past the end, and that step counts as a space, so a word touching the end is
    // still closed. In "pdf native" the second word starts at 4 and is added at 10.
    for (qsizetype i = 0; i <= text->size(); ++i) {
        // The end test must come first, as it keeps at() from reading beyond the text.
        const bool space = i == text->size() || text->at(i).isSpace();
        if (space && start >= 0) {
            words.append(text->mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

QString VornCratesStyle::countSentenceOf(qsizetype count)
{
    return VornDocCardWords::countSentence(count, QStringLiteral("crate"), QStringLiteral("crates"));
}

VornCratesStyle VornCratesStyle::resolve(const QList<VornCrateEntry>& entries)
{
    VornCratesStyle style;
    for (const VornCrateEntry& entry : entries) {
        const QString name = entry.name.trimmed();
        if (name.isEmpty()) continue;
        // The first field is the number of rows so far, so it runs 0, 1, 2 without a gap where an
        // entry was dropped.
        style.rows.append({style.rows.size(), name, source(entry.source), features(entry.features)});
    }
    style.isEmpty = style.rows.isEmpty();
    style.countSentence = countSentenceOf(style.rows.size());
    style.accessibilityLabel = title() + VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
