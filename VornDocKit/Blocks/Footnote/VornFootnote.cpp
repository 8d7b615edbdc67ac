/*
 * Shows a footnote as a hairline above a row of marker and citation, or as a placard when the
 * style finds it empty. The constructor and setProps both go through refresh, which discards the
 * child widgets and builds them again from the props.
 */
#include "VornDocKit/Blocks/Footnote/VornFootnote.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace FootnoteM = VornFootnoteMetrics;

namespace {

class FootnoteRule final : public QWidget {
public:
    FootnoteRule()
    {
        setObjectName(QStringLiteral("footnote.rule"));
        setFixedHeight(static_cast<int>(FootnoteM::hairline));
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is resolved at each paint, so a repaint is all a scheme change needs.
        painter.fillRect(rect(), vornSeparator.resolve(this));
    }
};

} // namespace

VornFootnote::VornFootnote(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("footnote"));
    // The column must exist before refresh, which adds to it through layout(). Its spacing is the
    // gap between hairline and row.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(FootnoteM::topPadding));
    install();
    refresh();
    followScheme(this);
}

void VornFootnote::setProps(Props props)
{
    // Equal props stop here, so the existing child widgets and pointers to them survive.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornDocAttributedText VornFootnote::attributed(const QString& text)
{
    return VornDocProseText::reflowedInline(trimSpacesTabsAndNewlines(text).toString());
}

void VornFootnote::refresh()
{
    const VornFootnoteStyle resolved = style();
    // Deleting row_ also deletes the marker and citation, which are its children, so those two are
    // only set to null. Clearing every pointer before the branch leaves the accessors null for
    // whatever is not built. Pointers taken from them earlier do not survive a rebuild.
    delete row_;
    delete rule_;
    delete placard_;
    row_ = rule_ = nullptr;
    marker_ = nullptr;
    citation_ = nullptr;
    placard_ = nullptr;
    if (resolved.isEmpty) {
        placard_ = new VornDocChromeEmptyState(VornFootnoteStyle::headSymbol(), VornFootnoteStyle::title(),
                                               VornFootnoteStyle::emptyDetail(), this);
        layout()->addWidget(placard_);
        return;
    }
    rule_ = new FootnoteRule;
    layout()->addWidget(rule_);
    row_ = new QWidget;
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(static_cast<int>(FootnoteM::spacing));
    const QFont meta = VornDocTypography::meta();
    citation_ = new VornDocProseText(attributed(props_.content), {meta, VornDocProseText::Ink::secondary, 0, true});
    citation_->setObjectName(QStringLiteral("footnote.citation"));
    if (resolved.id) {
        marker_ = new QLabel(*resolved.id);
        marker_->setObjectName(QStringLiteral("footnote.marker"));
        // The id is shown as typed: an id of <b>1</b> appears with its tags and not as bold.
        marker_->setTextFormat(Qt::PlainText);
        QFont bold = meta;
        bold.setWeight(QFont::DemiBold);
        marker_->setFont(bold);
        setInk(marker_, Ink::accent);
        // First baselines on one line.
        const int lift = qRound(citation_->firstAscent() - QFontMetricsF(bold).ascent());
        marker_->setContentsMargins(0, std::max(0, lift), 0, 0);
        line->addWidget(marker_, 0, Qt::AlignTop);
    }
    line->addWidget(citation_, 1, Qt::AlignTop);
    layout()->addWidget(row_);
    applyScheme(this);
}

} // namespace VornDocKit
