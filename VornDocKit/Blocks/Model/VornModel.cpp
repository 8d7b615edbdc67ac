/*
 * Draws a data model as a card by resolving its properties into a style and building the content
 * from that. Construction and setProps both end in refresh, which opens the frame, adds the head,
 * then a placard or the grid, and calls finish last.
 */
#include "VornDocKit/Blocks/Model/VornModel.h"

#include "VornDocKit/VornDocTypography.h"


namespace VornDocKit {

namespace ModelM = VornModelMetrics;

VornModel::VornModel(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("model"));
    refresh();
}

VornModel::VornModel(QWidget* parent) : VornModel(Props{}, parent) {}

void VornModel::setProps(Props props)
{
    // Equal properties leave the present widgets alone. After a real change, head() and grid()
    // have to be asked again, as refresh sets new pointers.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornDocSchemaGrid::Layout VornModel::gridLayout()
{
    // The values are positional, so their order must follow the fields of Layout.
    return {ModelM::rowSpacing,        ModelM::columnSpacing,         ModelM::nameColumnWidth,     ModelM::typeColumnWidth,
            ModelM::pillSpacing,       ModelM::pillPaddingHorizontal, ModelM::pillPaddingVertical, ModelM::pillCornerRadius,
            ModelM::pillTintAlpha,     ModelM::chipPaddingHorizontal, ModelM::chipPaddingVertical, ModelM::chipCornerRadius,
            ModelM::chipTintAlpha};
}

void VornModel::refresh()
{
    const VornModelStyle resolved = style();
    // Cleared first because the empty branch makes no grid, and grid() must then return null.
    grid_ = nullptr;
    showFrame(ModelM::spacing, ModelM::padding);
    // A model name is an identifier: monospaced and bold, in the body size.
    QFont nameFont = VornDocTypography::monospaced(VornDocTypography::body());
    nameFont.setWeight(QFont::Bold);
    head_ = addHead(VornModelStyle::headSymbol(), resolved.name,
                    {.titleFont = nameFont, .glyphSize = ModelM::glyphSize, .glyphWeight = QFont::Normal, .spacing = ModelM::headSpacing});
    // countLabel() finds this part by the same name, so the two strings must change together.
    head_->addText(resolved.fieldCountLabel, VornDocTypography::meta(), Ink::secondary).name = QStringLiteral("model.count");
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornModelStyle::headSymbol(), resolved.name, VornModelStyle::emptyDetail());
    } else {
        grid_ = new VornDocSchemaGrid(resolved.rows, gridLayout());
        grid_->setObjectName(QStringLiteral("model.grid"));
        add(grid_);
    }
    finish();
}

} // namespace VornDocKit
