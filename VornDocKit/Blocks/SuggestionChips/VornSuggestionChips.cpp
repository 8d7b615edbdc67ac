#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChips.h"

#include "VornDocKit/Primitives/VornDocBindingPreview.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QVBoxLayout>

namespace VornDocKit {

VornSuggestionChips::VornSuggestionChips(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("suggestionChips"));
    Platform::ViewKit::AccessibleControl::install();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(VornSuggestionChipsMetrics::footnoteSpacing));
    footnote_ = new VornDocFootnote(VornSuggestionChipsStyle::footnoteGlyph(), false, this);
    footnote_->setObjectName(QStringLiteral("suggestionChips.footnote"));
    column->addWidget(footnote_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    refresh();
    followScheme(this);
}

void VornSuggestionChips::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornSuggestionChips::refresh()
{
    const VornSuggestionChipsStyle resolved = style();
    // The placard takes its texts once; a new sentence is a new placard.
    if (!placard_ || placard_->detail() != resolved.detail) {
        // Null on the first pass, which delete accepts; later the dying child also leaves the
        // layout, so the new one can take slot 0 above the footnote.
        delete placard_;
        placard_ = new VornDocChromeEmptyState(VornSuggestionChipsStyle::glyph(), resolved.label, resolved.detail, this);
        placard_->setObjectName(QStringLiteral("suggestionChips.placard"));
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, placard_);
    }
    footnote_->setText(resolved.footnote.value_or(QString()));
    footnote_->setVisible(resolved.footnote.has_value());
}

} // namespace VornDocKit
