/*
 * Rebuilds the environment card from its list of variables. The constructor and setProps both lead
 * to refresh, which resolves the list, adds the head with its count, then adds either the placard
 * or one row per resolved variable, and calls finish on both paths.
 */
#include "VornDocKit/Blocks/AppEnv/VornAppEnv.h"

#include "VornDocKit/Primitives/VornDocListRow.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>

namespace VornDocKit {

namespace AppEnvM = VornAppEnvMetrics;

VornAppEnv::VornAppEnv(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("appEnv"));
    setFrameLook({.cornerRadius = AppEnvM::cornerRadius, .outlined = false});
    refresh();
}

VornAppEnv::VornAppEnv(QWidget* parent) : VornAppEnv(Props{}, parent) {}

void VornAppEnv::setProps(Props props)
{
    // An equal list returns before refresh, so head() and rows() keep giving the same pointers.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornAppEnv::refresh()
{
    const VornAppEnvStyle resolved = style();
    // The placard path never sets this again, so rows() is null for an empty card. head_ needs no
    // reset because each build assigns it.
    rows_ = nullptr;
    showFrame(AppEnvM::spacing, AppEnvM::padding);
    head_ = addQuietHead(VornAppEnvStyle::glyph(), VornAppEnvStyle::title(), resolved.countSentence, AppEnvM::headGlyph, AppEnvM::headSpacing);
    if (resolved.requiredLabel)
        head_->addText(*resolved.requiredLabel, VornDocTypography::meta(), Ink::tertiary).name = QStringLiteral("appEnv.required");
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornAppEnvStyle::headSymbol(), VornAppEnvStyle::title(), VornAppEnvStyle::emptyDetail());
        finish();
        return;
    }
    // One badge value serves all required rows, and the others get nullopt. Of DATABASE_URL
    // (required) and LOG_LEVEL (not required), only the first gets the pill.
    const VornDocListRowBadge required{VornAppEnvStyle::requiredWord(),
                                       {0, AppEnvM::pillPaddingHorizontal, AppEnvM::pillPaddingVertical, AppEnvM::pillCornerRadius,
                                        AppEnvM::pillTintAlpha},
                                       AppEnvM::rowLabelSpacing};
    QList<VornDocListRowContent> rows;
    for (const VornAppEnvRow& row : resolved.rows)
        rows.append({row.name, row.description, {}, row.isRequired ? std::optional(required) : std::nullopt});
    rows_ = new VornDocListRows(rows, AppEnvM::rowSpacing, AppEnvM::rowTextSpacing);
    add(rows_);
    finish();
}

} // namespace VornDocKit
