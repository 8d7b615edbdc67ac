/*
 * Shows a single placard whose texts come from the resolved style, and replaces it when the detail
 * text changes. The constructor and setSource both end in refresh, which needs the layout to be in
 * place already.
 */
#include "VornDocKit/Blocks/ProblemList/VornProblemList.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QVBoxLayout>

namespace VornDocKit {

VornProblemList::VornProblemList(Props props, QWidget* parent) : QWidget(parent), source_(std::move(props.source))
{
    setObjectName(QStringLiteral("problemList"));
    Platform::ViewKit::AccessibleControl::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    refresh();
}

void VornProblemList::setSource(std::optional<QString> source)
{
    // An equal source keeps the placard as it is.
    if (source == source_) return;
    source_ = std::move(source);
    refresh();
}

void VornProblemList::refresh()
{
    // The placard takes its texts once; a new sentence is a new placard.
    const VornProblemListStyle resolved = style();
    if (placard_ && placard_->detail() == resolved.detail) return;
    // Deleting the widget also takes it out of the layout, so pointers to the old placard must not
    // be kept across a refresh.
    delete placard_;
    placard_ = new VornDocChromeEmptyState(VornProblemListStyle::glyph(), resolved.label, resolved.detail, this);
    placard_->setObjectName(QStringLiteral("problemList.placard"));
    layout()->addWidget(placard_);
}

} // namespace VornDocKit
