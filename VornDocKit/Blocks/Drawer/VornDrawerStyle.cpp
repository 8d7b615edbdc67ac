/*
 * Settles how a drawer looks and reads from its raw attributes. The position helpers turn a word
 * into an edge and an edge into its name or glyph; resolve combines them with the label, width and
 * spoken text.
 */
#include "VornDocKit/Blocks/Drawer/VornDrawerStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace VornDrawerPositions {

QString rawValue(VornDrawerPosition position)
{
    return position == VornDrawerPosition::leading ? QStringLiteral("leading") : QStringLiteral("trailing");
}

// Stricter than named: left or Leading gives no value here.
std::optional<VornDrawerPosition> fromRaw(QStringView raw)
{
    for (const VornDrawerPosition position : allCases)
        if (raw == rawValue(position)) return position;
    return std::nullopt;
}

QString glyph(VornDrawerPosition position)
{
    return position == VornDrawerPosition::leading ? QStringLiteral("sidebar.leading") : QStringLiteral("sidebar.trailing");
}

VornDrawerPosition named(const std::optional<QString>& word)
{
    const QString w = trimSpacesAndTabs(word.value_or(QString())).toString().toLower();
    if (w == u"leading" || w == u"left" || w == u"start") return VornDrawerPosition::leading;
    // Right, end, an unknown word, an empty one and a missing one all end here.
    return VornDrawerPosition::trailing;
}

} // namespace VornDrawerPositions

VornDrawerStyle VornDrawerStyle::resolve(const QString& name, const std::optional<QString>& position,
                                         std::optional<double> width, const std::optional<QString>& trigger, int childCount)
{
    VornDrawerStyle style;
    const QString trimmedName = trimSpacesAndTabs(name).toString();
    const QString trimmedTrigger = trimSpacesAndTabs(trigger.value_or(QString())).toString();
    // A trigger of blanks counts as none, so the name is shown.
    style.usesName = trimmedTrigger.isEmpty();
    style.label = style.usesName ? trimmedName : trimmedTrigger;
    style.position = VornDrawerPositions::named(position);
    style.glyph = VornDrawerPositions::glyph(style.position);
    // A missing, zero or negative width takes the default of 360.
    style.usesAuthoredWidth = width && *width > 0;
    style.width = style.usesAuthoredWidth ? *width : VornDrawerMetrics::defaultWidth;
    // Prefers the name even when the trigger is the label: vorny with Ask Vorny reads "Open vorny
    // drawer". A blank name falls back to the label.
    style.launcherLabel = QStringLiteral("Open ") + (trimmedName.isEmpty() ? style.label : trimmedName) + QStringLiteral(" drawer");
    style.isEmpty = childCount == 0;
    return style;
}

} // namespace VornDocKit
