/*
 * Builds the site block's widgets from the style its props resolve to. The constructor and
 * setProps both go through refresh, which deletes the old tagline and card and builds new ones
 * into the one column layout. The style is worked out from the props on each call and not stored,
 * so it cannot lag behind them.
 */
#include "VornDocKit/Blocks/Site/VornSiteConfig.h"

#include "VornDocKit/Color.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSwatchRow.h"
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"
#include "VornDocKit/VornDocTypography.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace SiteM = VornSiteConfigMetrics;

VornSiteConfig::VornSiteConfig(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("site"));
    // The layout must exist before refresh runs, since refresh adds to it.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(int(SiteM::spacing));
    refresh();
    followScheme(this);
}

VornSiteConfig::VornSiteConfig(QWidget* parent) : VornSiteConfig(Props{}, parent) {}

VornSiteConfigStyle VornSiteConfig::style() const
{
    // The description goes first here although Props starts with the name. The five texts share
    // one type, so a swap would still compile.
    return VornSiteConfigStyle::resolve(props_.description, props_.name, props_.accent, props_.font, props_.domain, props_.extras,
                                        props_.showsConfig);
}

void VornSiteConfig::setProps(Props props)
{
    // Equal props keep the present widgets. A change replaces them, so pointers taken earlier from
    // tagline, card or rows no longer hold.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
    applyScheme(this);
}

void VornSiteConfig::refresh()
{
    const VornSiteConfigStyle resolved = style();
    delete tagline_;
    delete card_;
    tagline_ = nullptr;
    card_ = nullptr;
    // The rows are children of the card and went with it, so there is only the pointer to clear.
    rows_ = nullptr;
    // drawsTagline is true only for a description that is set and not empty, so the dereference
    // below has a value.
    if (resolved.drawsTagline) {
        // Measured once per width: the layouts around a block ask the same few widths again and again.
        tagline_ = new VornDocWrappedLabel(*props_.description, this);
        tagline_->setObjectName(QStringLiteral("site.tagline"));
        tagline_->setFont(textStyleFont(TextStyle::callout));
        setInk(tagline_, Ink::secondary);
        column_->addWidget(tagline_);
    }
    if (resolved.drawsConfig) {
        // The card has no head and no label of its own: its rows are read as the texts they are.
        card_ = new VornDocCard(VornDocCard::Reading::headOnly, this);
        card_->setObjectName(QStringLiteral("site.config"));
        card_->setFrameLook({.cornerRadius = SiteM::cardRadius, .outlined = false});
        card_->showFrame(SiteM::rowSpacing, SiteM::cardPadding);
        const VornDocSwatchRowLook look{textStyleFont(TextStyle::caption, QFont::DemiBold), textStyleMonoFont(TextStyle::caption),
                                        SiteM::labelWidth, SiteM::rowLabelSpacing, SiteM::swatch, SiteM::swatchRadius};
        QList<VornDocSwatchRow> rows;
        // Only the row made from the accent prop asks for a swatch colour; an extra such as
        // "brand=#ff0000" stays plain text.
        for (const VornSiteConfigRow& row : resolved.rows)
            rows.append({row.label, row.value, row.isAccent ? Color::hex(row.value) : std::nullopt});
        rows_ = new VornDocSwatchRows(std::move(rows), look, SiteM::rowSpacing, VornDocSwatchRows::Reading::texts, card_);
        rows_->setObjectName(QStringLiteral("site.rows"));
        card_->add(rows_);
        card_->finish();
        column_->addWidget(card_);
    }
    followContent();
}

}  // namespace VornDocKit
