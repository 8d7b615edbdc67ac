/*
 * Turns a recipient mode, two optional strings and a wired flag into one plain value that a card
 * can draw from. The mode functions map text to modes and modes to wording; resolve calls them,
 * cleans the source and action and fills each field once. Nothing here keeps changing state, so
 * equal inputs give equal styles.
 */
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPickerStyle.h"

#include "VornDocKit/Blocks/ChipInput/VornChipInputStyle.h"

#include <algorithm>

namespace VornDocKit {

namespace VornRecipientModes {

QString rawValue(VornRecipientMode mode) { return mode == VornRecipientMode::multi ? QStringLiteral("multi") : QStringLiteral("single"); }

// The comparison is case-sensitive and does not trim, so "Multi" gives nullopt here while from()
// reads it as multi. Text written by rawValue comes back as the same mode.
std::optional<VornRecipientMode> fromRaw(QStringView raw)
{
    if (raw == u"single") return VornRecipientMode::single;
    if (raw == u"multi") return VornRecipientMode::multi;
    return std::nullopt;
}

const QList<VornRecipientMode>& all()
{
    static const QList<VornRecipientMode> modes{VornRecipientMode::single, VornRecipientMode::multi};
    return modes;
}

VornRecipientMode from(const std::optional<QString>& word)
{
    // An absent word stops at the first test, before it is dereferenced. " MULTI " gives multi;
    // "many" falls back to single.
    return word && word->trimmed().toLower() == u"multi" ? VornRecipientMode::multi : VornRecipientMode::single;
}

bool isMulti(VornRecipientMode mode) { return mode == VornRecipientMode::multi; }

QString heading(VornRecipientMode mode) { return isMulti(mode) ? QStringLiteral("Recipients") : QStringLiteral("Recipient"); }

QString fieldPlaceholder(VornRecipientMode mode) { return isMulti(mode) ? QStringLiteral("Add people…") : QStringLiteral("Choose someone…"); }

QString submitLabel(VornRecipientMode mode) { return isMulti(mode) ? QStringLiteral("Add") : QStringLiteral("Done"); }

} // namespace VornRecipientModes

std::optional<QString> VornRecipientPickerStyle::named(const std::optional<QString>& value) { return VornChipInputStyle::named(value); }

double VornRecipientPickerStyle::rowWidthFraction(int at)
{
    namespace M = VornRecipientPickerMetrics;
    // Rows 0, 1 and 2 get 0.5, 0.42 and 0.34; row 7 would reach -0.06 and is held at 0.
    return std::max(0.0, M::rowWidthFraction - M::rowWidthStep * at);
}

VornRecipientPickerStyle VornRecipientPickerStyle::resolve(VornRecipientMode mode, const std::optional<QString>& source,
                                                           const std::optional<QString>& action, bool isWired)
{
    VornRecipientPickerStyle style;
    style.mode = mode;
    style.isMulti = VornRecipientModes::isMulti(mode);
    style.heading = VornRecipientModes::heading(mode);
    style.modeWord = VornRecipientModes::rawValue(mode);
    style.placeholder = VornRecipientModes::fieldPlaceholder(mode);
    style.submitLabel = VornRecipientModes::submitLabel(mode);
    // The source is cleaned first because showsSource and the spoken label both read the result:
    // in single mode a blank source speaks "Recipient. no source".
    style.source = named(source);
    style.showsSource = style.source.has_value();
    style.action = named(action);
    style.isWired = isWired;
    style.accessibilityLabel = style.heading + QStringLiteral(". ") + style.source.value_or(unboundSentence());
    return style;
}

} // namespace VornDocKit
