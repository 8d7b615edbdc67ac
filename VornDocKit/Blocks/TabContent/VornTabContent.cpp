/*
 * Draws a pane once and only restyles it afterwards. The constructor stacks the header, the
 * children and a closing stretch in one column, and apply() then puts the resolved style on the
 * header and the cap. setProps() goes through the same apply(), so new props change the header,
 * the cap and the centring while the child widgets stay as they were built.
 */
#include "VornDocKit/Blocks/TabContent/VornTabContent.h"

#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace VornDocKit {

namespace TabContentM = VornTabContentMetrics;

VornTabContent::VornTabContent(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children, QWidget* parent)
    : VornDocCappedColumn(parent), props_(std::move(props))
{
    column_ = new QWidget;
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(int(TabContentM::spacing));
    header_ = new QLabel(column_);
    header_->setObjectName(QStringLiteral("vorndoc.tabContent.header"));
    QFont font = textStyleFont(TextStyle::caption, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, TabContentM::headerTracking);
    header_->setFont(font);
    setInk(header_, Ink::secondary);
    columnLayout_->addWidget(header_);
    for (const auto& build : children) columnLayout_->addWidget(build(column_));
    // childCount() counts on exactly one header before the children and one stretch after them; a
    // further fixed item here would make an empty pane report a child.
    columnLayout_->addStretch(1);
    setContent(column_);
    followScheme(this);
    apply();
}

void VornTabContent::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    apply();
}

int VornTabContent::childCount() const
{
    // The header and the closing stretch are not children.
    return columnLayout_->count() - 2;
}

VornTabContentStyle VornTabContent::style() const
{
    return VornTabContentStyle::resolve(props_.tab, props_.maxWidth, props_.isCentered, childCount(), props_.gate);
}

void VornTabContent::apply()
{
    const VornTabContentStyle resolved = style();
    // The style has trimmed the name, so a tab of blanks hides the header just as showsHeader =
    // false does.
    const bool header = props_.showsHeader && !resolved.tab.isEmpty();
    header_->setText(header ? resolved.tab.toUpper() : QString());
    header_->setVisible(header);
    setCap(resolved.maxWidth, resolved.isCentered);
}

} // namespace VornDocKit
