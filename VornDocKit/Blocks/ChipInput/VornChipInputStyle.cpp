/*
 * Works out, from the line's inputs and the current draft, everything the view needs to know.
 * Trimming and the commit rule each live in one function that resolve calls, so whether the add
 * button is enabled and what would be added cannot disagree.
 */
#include "VornDocKit/Blocks/ChipInput/VornChipInputStyle.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

namespace VornDocKit {

std::optional<QString> VornChipInputStyle::named(const std::optional<QString>& value)
{
    if (!value) return std::nullopt;
    QString trimmed = value->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<QString> VornChipInputStyle::commit(const QStringList& existing, const QString& raw)
{
    const QString trimmed = raw.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (const QString& chip : existing)
        if (trimmed.compare(chip, Qt::CaseInsensitive) == 0) return std::nullopt;
    return trimmed;
}

// A refused draft returns the list unchanged: {"Mirae"} with " Ansel " gives {"Mirae", "Ansel"},
// with "mirae" it stays {"Mirae"}.
QStringList VornChipInputStyle::committing(const QStringList& chips, const QString& raw)
{
    QStringList next = chips;
    if (const std::optional<QString> chip = commit(chips, raw)) next << *chip;
    return next;
}

VornChipInputStyle VornChipInputStyle::resolve(const std::optional<QString>& label, const std::optional<QString>& placeholder,
                                               const std::optional<QString>& source, const QStringList& chips, const QString& draft,
                                               const std::optional<QString>& action, bool isWired)
{
    VornChipInputStyle style;
    style.label = named(label);
    style.showsLabel = style.label.has_value();
    const std::optional<QString> prompt = named(placeholder);
    style.placeholder = prompt.value_or(fallbackPlaceholder());
    // Tests the authored prompt, not the final text, so an author who writes "Add…" does not count
    // as using the fallback.
    style.usesFallbackPlaceholder = !prompt;
    // Seeded chips are kept as given; trimming and the duplicate check apply to drafts alone.
    style.chips = chips;
    style.sourceDetail = VornDocChromeEmptyState::sourceDetail(source);
    style.showsSource = chips.isEmpty() && style.sourceDetail.has_value();
    style.pending = commit(chips, draft);
    style.canCommit = style.pending.has_value();
    style.isEmpty = chips.isEmpty();
    style.action = named(action);
    style.isWired = isWired;
    return style;
}

} // namespace VornDocKit
