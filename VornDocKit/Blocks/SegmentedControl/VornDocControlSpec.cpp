/*
 * Reads a toolbar item's compact option text into records, writes records back to that text, and
 * reshapes them for the segmented and dropdown controls. The text is a comma-separated list of
 * "value=label" pieces, with a leading "!" for disabled. It has no escaping, so the writer
 * replaces separators inside values and labels by spaces, and such text does not come back
 * unchanged.
 */
#include "VornDocKit/Blocks/SegmentedControl/VornDocControlSpec.h"

#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelect.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControl.h"
#include "VornDocKit/Words.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

VornDocControlSpec VornDocControlSpec::fromToolbarItem(const VorndocRender::NativeToolbarItem& item)
{
    return {item.label,
            item.icon,
            item.action ? std::optional(item.action->raw) : std::nullopt,
            parseOptions(item.options),
            item.value,
            item.disabled};
}

std::vector<VornDocControlOption> VornDocControlSpec::parseOptions(const std::optional<QString>& text)
{
    std::vector<VornDocControlOption> options;
    if (!text) return options;
    // "a=One, !b=Two,,c" gives a with label One, b with label Two and disabled, and c with label
    // c; empty and blank pieces are dropped.
    for (const QStringView raw : QStringView(*text).split(u',', Qt::SkipEmptyParts)) {
        // Trimmed before the "!" test, so a space after a comma doesn't hide the flag.
        QStringView piece = trimSpacesAndTabs(raw);
        if (piece.isEmpty()) continue;
        VornDocControlOption option;
        if (piece.front() == u'!') {
            option.disabled = true;
            piece = piece.mid(1);
        }
        // The first "=" splits, so "a=b=c" is value "a" with label "b=c".
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0) {
            option.value = option.label = piece.toString();
        } else {
            option.value = piece.left(equals).toString();
            option.label = piece.mid(equals + 1).toString();
        }
        if (option.label.isEmpty()) option.label = option.value;
        options.push_back(std::move(option));
    }
    return options;
}

namespace {

QString encodedPart(QString text)
{
    // "1,5" becomes "1 5"; trimming comes last because a separator at either end has just turned
    // into a space.
    text.replace(u',', u' ');
    text.replace(u'=', u' ');
    return trimSpacesAndTabs(text).toString();
}

// A value never starts with "!" or a blank once written: the reader would take the "!" for the disabled
// flag (a blank would be trimmed and uncover the next "!").
QString encodedValue(const QString& value)
{
    // The loop below drops one mark per round and the blanks behind it: "!! x" becomes "! x", then
    // "x".
    QString text = encodedPart(value);
    while (!text.isEmpty() && text.front() == u'!') text = trimSpacesAndTabs(QStringView(text).mid(1)).toString();
    return text;
}

} // namespace

QString VornDocControlSpec::encodeOptions(const std::vector<VornDocControlOption>& options)
{
    QStringList pieces;
    pieces.reserve(qsizetype(options.size()));
    for (const VornDocControlOption& option : options)
        pieces << (option.disabled ? QStringLiteral("!") : QString()) + encodedValue(option.value) + u'=' +
                      encodedPart(option.label);
    return pieces.join(u',');
}

std::optional<QString> VornDocControlSpec::selectedLabel() const
{
    if (!selected) return std::nullopt;
    // The first option with the value wins where values repeat; a selection that matches none
    // gives no label.
    for (const VornDocControlOption& option : options)
        if (option.value == *selected) return option.label;
    return std::nullopt;
}

std::vector<VornSegment> VornDocControlSpec::segments() const
{
    std::vector<VornSegment> segments;
    segments.reserve(options.size());
    // The disabled flag isn't carried into a segment; dropdownOptions() does pass it on.
    for (const VornDocControlOption& option : options) segments.push_back({option.value, option.label, std::nullopt, std::nullopt});
    return segments;
}

std::vector<VornDropdownOption> VornDocControlSpec::dropdownOptions() const
{
    std::vector<VornDropdownOption> dropdown;
    dropdown.reserve(options.size());
    for (const VornDocControlOption& option : options)
        dropdown.push_back({option.value, option.label, std::nullopt, std::nullopt, std::nullopt, option.disabled});
    return dropdown;
}

} // namespace VornDocKit
