/*
 * Resolves the props into a style and draws from it, at construction and again whenever setProps
 * brings a different value.
 */
#include "VornDocKit/Blocks/Feed/VornFeed.h"

namespace VornDocKit {

VornFeed::VornFeed(Props props, QWidget* parent) : VornDocMountCard(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("feed"));
    refresh();
}

void VornFeed::setProps(Props props)
{
    // The untrimmed source is compared, so added spaces still cause a redraw.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornFeed::refresh()
{
    const VornFeedStyle resolved = style();
    // The placard shows no mode, even when stream is true.
    if (resolved.isEmpty) {
        showPlacard(VornFeedStyle::headSymbol(), VornFeedStyle::title(), VornFeedStyle::emptyDetail());
        finish();
        return;
    }
    showMount({VornFeedStyle::glyph(), VornFeedStyle::title(), {{resolved.modeChip, resolved.isStreaming, false}},
               resolved.source, QString(), resolved.accessibilityLabel});
}

} // namespace VornDocKit
