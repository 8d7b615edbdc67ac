/*
 * Resolves a tree block's binding and actions into a style and shows it as a placard, which is
 * replaced whenever the props change.
 */
#include "VornDocKit/Blocks/NavTree/VornNavTree.h"

#include "VornDocKit/Words.h"

#include <QVBoxLayout>

namespace VornDocKit {

VornNavTreeStyle VornNavTreeStyle::resolve(const std::optional<QString>& source, const std::optional<QString>& onSelect,
                                           const std::optional<QString>& onRename, const std::optional<QString>& onDelete)
{
    VornNavTreeStyle style;
    style.label = heading;
    style.detail = VornDocChromeEmptyState::sourceDetail(source);
    // Bound means that the source gave a detail line, so the flag and the text cannot disagree.
    style.isBound = style.detail.has_value();
    const auto given = [](const std::optional<QString>& action) { return action && !trimSpacesAndTabs(*action).isEmpty(); };
    if (given(onSelect)) style.actions << QStringLiteral("select");
    if (given(onRename)) style.actions << QStringLiteral("rename");
    if (given(onDelete)) style.actions << QStringLiteral("delete");
    return style;
}

VornNavTree::VornNavTree(Props props, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProps(std::move(props));
}

void VornNavTree::setProps(Props props)
{
    // The placard check matters on the first call: default props equal the initial props_, and
    // without it such a tree would never get a placard.
    if (placard_ && props == props_) return;
    props_ = std::move(props);
    const VornNavTreeStyle resolved = style();
    // Deleting the old placard also takes it out of the layout, so the new one is the only item;
    // on the first call the pointer is null and nothing happens.
    delete placard_;
    placard_ = new VornDocChromeEmptyState(VornNavTreeStyle::glyph, resolved.label, resolved.detail, this);
    placard_->setObjectName(QStringLiteral("navTree.placard"));
    layout()->addWidget(placard_);
}

} // namespace VornDocKit
