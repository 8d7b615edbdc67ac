/*
 * Builds the schema card's contents from its props: a head with the name, a tag and the field
 * count, then either the field grid or the placard. The constructor and setProps both end in
 * refresh, which resolves the style anew and makes a new head, tag and grid. Pointers taken from
 * head(), tag() or grid() must therefore be fetched again after a setProps that changes something.
 */
#include "VornDocKit/Blocks/Schema/VornSchema.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

namespace SchemaM = VornSchemaMetrics;

VornSchema::VornSchema(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("schema"));
    refresh();
}

VornSchema::VornSchema(QWidget* parent) : VornSchema(Props{}, parent) {}

// Built once and shared by reference. The values are positional: row and column measures first,
// then the pill's, then the chip's.
const VornDocSchemaGrid::Layout& VornSchema::gridLayout()
{
    static const VornDocSchemaGrid::Layout layout{SchemaM::rowSpacing,        SchemaM::columnSpacing,       SchemaM::nameColumnWidth,
                                                  SchemaM::typeColumnWidth,   SchemaM::pillSpacing,         SchemaM::pillPaddingHorizontal,
                                                  SchemaM::pillPaddingVertical, SchemaM::pillCornerRadius,  SchemaM::pillTintAlpha,
                                                  SchemaM::chipPaddingHorizontal, SchemaM::chipPaddingVertical, SchemaM::chipCornerRadius,
                                                  SchemaM::chipTintAlpha};
    return layout;
}

void VornSchema::setProps(Props props)
{
    // Equal props return early, which spares a rebuild and leaves the current head, tag and grid
    // in place.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornSchema::refresh()
{
    const VornSchemaStyle resolved = style();
    // Cleared up front because the placard branch makes no grid; without this, grid() would go on
    // returning the previous one after the fields were emptied.
    grid_ = nullptr;
    showFrame(SchemaM::spacing, SchemaM::padding);
    VornDocCardHeadLook look;
    QFont title = textStyleMonoFont(VornDocTypography::bodyTextStyle);
    title.setWeight(QFont::Bold);
    look.titleFont = title;
    look.glyphWeight = QFont::Normal;
    look.glyphSize = SchemaM::glyphSize;
    look.spacing = SchemaM::headSpacing;
    head_ = addHead(ResolvedGlyph::systemSymbol(VornSchemaStyle::headSymbol()), resolved.name, look);
    // The quiet tag: secondary words on the inset ground.
    tag_ = new VornDocChip(VornSchemaStyle::tag(),
                           {VornDocTypography::meta(), SchemaM::tagPaddingHorizontal, SchemaM::tagPaddingVertical,
                            [this](const VornDocEnvironment&) { return vornTertiaryBackground.resolve(this); },
                            [](const VornDocEnvironment& environment) { return SystemChrome::secondaryForeground(environment.scheme()); },
                            SchemaM::tagCornerRadius},
                           head_);
    // The tag's ground callback captures this card, so it must not run once the card is gone.
    tag_->setObjectName(QStringLiteral("schema.tag"));
    head_->add(tag_);
    head_->addText(resolved.fieldCountLabel, VornDocTypography::meta(), Ink::secondary);
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornSchemaStyle::headSymbol(), resolved.name, VornSchemaStyle::emptyDetail());
    } else {
        grid_ = new VornDocSchemaGrid(resolved.rows, gridLayout(), this);
        add(grid_);
    }
    finish();
}

}  // namespace VornDocKit
