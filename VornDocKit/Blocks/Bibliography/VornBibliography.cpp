#include "VornDocKit/Blocks/Bibliography/VornBibliography.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Renderer/VornDocLayoutBatch.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace VornDocKit {

namespace BibliographyM = VornBibliographyMetrics;

VornBibliography::VornBibliography(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("bibliography"));
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(BibliographyM::paddingVertical);
    column->setContentsMargins(0, padding, 0, padding);
    column->setSpacing(static_cast<int>(BibliographyM::spacing));
    heading_ = new QLabel;
    heading_->setObjectName(QStringLiteral("bibliography.heading"));
    heading_->setTextFormat(Qt::PlainText);
    heading_->setWordWrap(true);
    heading_->setFont(textStyleFont(TextStyle::title3, QFont::DemiBold));
    setInk(heading_, Ink::primary);
    column->addWidget(heading_);
    list_ = new QWidget;
    auto* lines = new QVBoxLayout(list_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(static_cast<int>(BibliographyM::entrySpacing));
    column->addWidget(list_);
    refresh();
    followScheme(this);
}

void VornBibliography::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

QList<VornDocProseText*> VornBibliography::entryViews() const
{
    return list_->findChildren<VornDocProseText*>(QString(), Qt::FindDirectChildrenOnly);
}

void VornBibliography::refresh()
{
    const VornBibliographyStyle resolved = style();
    heading_->setText(resolved.heading);
    // The lines of the entries that stayed the same stay: a streamed document's references grow at
    // their end, and every entry drawn again for each new one cost the window the whole list each time.
    const QList<VornBibliographyStyle::Row> rows = VornBibliographyStyle::rows(props_.entries);
    const QList<VornDocProseText*> lines = entryViews();
    qsizetype kept = 0;
    while (kept < rows.size() && kept < shownRows_.size() && kept < lines.size() && rows[kept] == shownRows_[kept]) ++kept;
    for (qsizetype i = kept; i < lines.size(); ++i) delete lines[i];
    const QFont font = textStyleFont(TextStyle::footnote);
    // The list and the block around it laid out once when the last line is in: each line's show laid
    // the whole list out again.
    VornDocLayoutBatch outer(this);
    VornDocLayoutBatch batch(list_);
    for (qsizetype i = kept; i < rows.size(); ++i) {
        const VornBibliographyStyle::Row& row = rows[i];
        auto* line = new VornDocProseText(VornDocAttributedText::of(VornDocInlineMarkdown::runs(row.entry.formatted), VornDocTypography::bodyCode()),
                                          {font, VornDocProseText::Ink::primary, 0, true}, list_);
        line->setObjectName(QStringLiteral("bibliography.entry"));
        line->setProperty("rowId", row.id);
        list_->layout()->addWidget(line);
        // Shown now, not a turn later as Qt shows what a shown layout takes: that show laid out every
        // layout above the list up to the window.
        batch.show(line);
    }
    shownRows_ = rows;
    followContent();
    updateGeometry();
}

} // namespace VornDocKit
