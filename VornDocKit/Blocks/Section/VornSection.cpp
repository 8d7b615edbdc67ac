/*
 * Resolves the section's props into a style and hands the card base a finished face, once when
 * built and again whenever different props arrive.
 */
#include "VornDocKit/Blocks/Section/VornSection.h"

#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

VornSection::VornSection(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children, QWidget* parent)
    : VornSectionCard(parent), props_(std::move(props))
{
    addChildren(children);
    apply();
}

void VornSection::setProps(Props props)
{
    // setFace() deletes and rebuilds the head lines, so equal props stop here and leave the
    // widgets alone.
    if (props == props_) return;
    props_ = std::move(props);
    apply();
}

void VornSection::apply()
{
    const VornSectionStyle resolved = style();
    Face face;
    face.background = resolved.background;
    if (resolved.headline)
        face.headline = VornDocAttributedText::of(VornDocInlineMarkdown::runs(*resolved.headline),
                                                  VornDocTypography::monospaced(textStyleFont(TextStyle::title3, QFont::DemiBold)));
    face.subtitle = resolved.subtitle;
    face.isCapped = resolved.isCapped;
    setFace(std::move(face));
}

// Worked out anew on each call with the current child count, so isEmpty follows children added
// later.
VornSectionStyle VornSection::style() const
{
    return VornSectionStyle::resolve(props_.bg, props_.headline, props_.subtitle, childCount(), props_.isCapped);
}

} // namespace VornDocKit
