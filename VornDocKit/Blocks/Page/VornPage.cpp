/*
 * Arranges child widgets in a column, a grid or two halves, and rebuilds the holder when the
 * resolved style or the list changes. setProps() and setChildren() store their input and end in
 * arrange(), which compares the style with the last one it laid out. column_ is the permanent
 * outer layout, while body_ is replaced on each rebuild.
 */
#include "VornDocKit/Blocks/Page/VornPage.h"

#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace VornDocKit {

namespace PageM = VornPageMetrics;

namespace {

QVBoxLayout* pageStack(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(PageM::spacing));
    return layout;
}

} // namespace

// column_ must exist before setChildren(), since arrange() inserts into it. An empty list is
// arranged too, because hasArranged_ is still false, so body_ is set once the constructor ends.
VornPage::VornPage(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children, QWidget* parent)
    : VornDocAccessibleGroup(Reading::container, parent), props_(std::move(props))
{
    column_ = pageStack(this);
    QList<QWidget*> built;
    for (const auto& build : children) built << build(this);
    setChildren(built);
}

// A new route or title alone leaves the style equal, so arrange() returns early and the widgets
// stay where they are.
void VornPage::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    arrange();
}

void VornPage::setChildren(const QList<QWidget*>& children)
{
    if (children == children_ && hasArranged_) return;
    children_ = children;
    // Clearing the flag forces a rebuild even when the style is equal, as when three children are
    // swapped for three others.
    hasArranged_ = false;
    arrange();
}

VornPageStyle VornPage::style() const
{
    return VornPageStyle::resolve(props_.layout, int(children_.size()));
}

QWidget* VornPage::banner() const
{
    // leadsWithBanner implies at least one child, so front() has an element.
    return style().leadsWithBanner ? children_.front() : nullptr;
}

void VornPage::arrange()
{
    const VornPageStyle resolved = style();
    if (hasArranged_ && resolved == arranged_) return;
    arranged_ = resolved;
    hasArranged_ = true;
    // Every child comes out of the old arrangement first; what is left in it goes with it.
    for (QWidget* child : children_) {
        child->setParent(this);
        // A banner already has this page as its parent, so setParent() leaves it in column_ and it
        // has to be taken out explicitly.
        column_->removeWidget(child);
    }
    delete body_;
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("vorndoc.page.arrangement"));

    qsizetype first = 0;
    if (resolved.leadsWithBanner) {
        column_->insertWidget(0, children_.front());
        children_.front()->show();
        first = 1;
    }
    column_->addWidget(body_);
    const QList<QWidget*> taken = children_.mid(first);
    const VornPageStyle::Arrangement arrangement = resolved.arrangement();
    auto* holder = new QVBoxLayout(body_);
    holder->setContentsMargins(0, 0, 0, 0);
    switch (arrangement.kind) {
    case VornPageStyle::Arrangement::Case::column: {
        holder->setSpacing(int(PageM::spacing));
        for (QWidget* child : taken) holder->addWidget(child);
        break;
    }
    case VornPageStyle::Arrangement::Case::grid: {
        auto* grid = new VornDocAdaptiveGrid({arrangement.minimum, 0, PageM::cardsSpacing, PageM::cardsSpacing, 0}, body_);
        holder->addWidget(grid);
        grid->setCells(taken);
        break;
    }
    case VornPageStyle::Arrangement::Case::columns: {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(PageM::splitSpacing));
        holder->addLayout(row);
        for (int side = 0; side < 2; ++side) {
            auto* half = new QWidget(body_);
            half->setObjectName(side == 0 ? QStringLiteral("vorndoc.page.left") : QStringLiteral("vorndoc.page.right"));
            auto* halfColumn = pageStack(half);
            // With five children left is 3 and right is 2: the first half takes indexes 0 to 2,
            // the second 3 and 4.
            const qsizetype from = side == 0 ? 0 : arrangement.left;
            const qsizetype count = side == 0 ? arrangement.left : arrangement.right;
            for (QWidget* child : taken.mid(from, count)) halfColumn->addWidget(child);
            // The stretch takes up spare height, so the children stay packed at the top of their
            // half.
            halfColumn->addStretch(1);
            row->addWidget(half, 1, Qt::AlignTop);
        }
        break;
    }
    }
    // Qt hides a widget when its parent changes, so the children have to be shown again after the
    // move.
    for (QWidget* child : taken) child->show();
    body_->show();
}

} // namespace VornDocKit
