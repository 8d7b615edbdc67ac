#pragma once
// The Mac looks of a toolbar draw an item by its role, which the whole item list decides at once: kind,
// style, label and icon, the item's place in the bar, what came before it and the reading style. All
// word comparisons here are exact: case-sensitive, untrimmed.
#include "VornDocKit/Renderer/HostValues.h"

#include <QString>

#include <optional>
#include <vector>

namespace VorndocRender {
struct NativeToolbarItem;
}

namespace VornDocKit {

enum class MacToolbarItemRole {
    chip, successButton, circledButton, circleMutedButton, pill, iconButton, textButton,
    title, sectionHead, crumb, meta, detailTitle, docMeta,
    spacer, separator, badge, dropdown, segmented,
};
QString caseName(MacToolbarItemRole role);

namespace MacToolbarItemRoles {

struct TwoLineText {
    QString name;
    QString subtitle;
    friend bool operator==(const TwoLineText&, const TwoLineText&) = default;
};

inline const QString chevronCarrierKey = QStringLiteral("chevron");

std::vector<MacToolbarItemRole> roles(const std::vector<VorndocRender::NativeToolbarItem>& items,
                                      VornDocReadingStyle readingStyle);
// Exactly two non-empty lines.
std::optional<TwoLineText> twoLineText(const QString& text);
// "chevron=" and the direction.
QString chevronCarrier(const QString& direction);
// The first "chevron" pair's value of an options text, trimmed of spaces and tabs; none when blank.
std::optional<QString> chevronDirection(const std::optional<QString>& options);
// "chevron.down" for down, "chevron.up" for up.
std::optional<QString> chipChevronSymbol(const VorndocRender::NativeToolbarItem& item);
// "Projects / Roadmap" shortens to "Roadmap"; a head with a space in it stays whole.
QString detailTitle(const QString& text);

} // namespace MacToolbarItemRoles

} // namespace VornDocKit
