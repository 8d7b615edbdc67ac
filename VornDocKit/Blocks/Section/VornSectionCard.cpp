/*
 * Lays out and paints the card as one column: head lines on top, the children's own column below.
 * setFace() is where the card and the placard are switched; it rebuilds the head lines and sets
 * the margins and what is visible. The children's column outlives every face, so children stay
 * built while a cap hides them. Whoever adds or removes children through childrenLayout() must
 * call childrenChanged() afterwards to bring the column's visibility up to date.
 */
#include "VornDocKit/Blocks/Section/VornSectionCard.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace SectionM = VornSectionMetrics;
using Platform::ViewKit::Shape;

VornSectionCard::VornSectionCard(QWidget* parent) : QWidget(parent)
{
    column_ = new QVBoxLayout(this);
    column_->setSpacing(int(SectionM::spacing));
    children_ = new QWidget(this);
    childrenLayout_ = new QVBoxLayout(children_);
    childrenLayout_->setContentsMargins(0, 0, 0, 0);
    childrenLayout_->setSpacing(int(SectionM::spacing));
    column_->addWidget(children_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    repaintOnSchemeChange(this);
    // The default face sets the padding and hides the still empty children column; the widgets
    // above must exist by now.
    setFace({});
}

void VornSectionCard::setFace(Face face)
{
    face_ = std::move(face);
    // Deleting a widget also takes it out of column_, so the insert positions below start from a
    // known state: the placard, if made, then children_.
    delete headline_;
    headline_ = nullptr;
    delete subtitle_;
    subtitle_ = nullptr;
    if (face_.isCapped) {
        const int cap = int(SectionM::capPaddingVertical);
        column_->setContentsMargins(0, cap, 0, cap);
        children_->hide();
        if (!placard_) {
            placard_ = new QLabel(QStringLiteral("\u2026"), this);
            placard_->setObjectName(QStringLiteral("vorndoc.depthPlacard"));
            placard_->setAlignment(Qt::AlignHCenter);
            placard_->setFont(textStyleFont(TextStyle::title));
            setInk(placard_, Ink::tertiary);
            followScheme(placard_);
            column_->insertWidget(0, placard_);
        }
        placard_->show();
    } else {
        const int padding = int(SectionM::padding);
        column_->setContentsMargins(padding, padding, padding, padding);
        if (placard_) placard_->hide();
        // A placard once made stays at index 0 even when hidden, so the head starts after it:
        // headline at 1, subtitle at 2, children_ at 3. Without one they sit at 0, 1 and 2.
        int at = placard_ ? 1 : 0;
        if (face_.headline) {
            headline_ = new VornDocProseText(*face_.headline,
                                             {textStyleFont(TextStyle::title3, QFont::DemiBold), VornDocProseText::Ink::primary},
                                             this);
            headline_->setObjectName(QStringLiteral("vorndoc.section.headline"));
            column_->insertWidget(at++, headline_);
        }
        if (face_.subtitle) {
            subtitle_ = new VornDocProseText({*face_.subtitle, {}},
                                             {textStyleFont(TextStyle::subheadline), VornDocProseText::Ink::secondary}, this);
            subtitle_->setObjectName(QStringLiteral("vorndoc.section.subtitle"));
            column_->insertWidget(at, subtitle_);
        }
        children_->setVisible(childCount() > 0);
    }
    update();
}

void VornSectionCard::addChildren(const std::vector<std::function<QWidget*(QWidget*)>>& children)
{
    for (const auto& build : children) childrenLayout_->addWidget(build(children_));
    // A capped card keeps its column hidden; the new children show once an uncapped face is set.
    if (!face_.isCapped) children_->setVisible(childCount() > 0);
}

void VornSectionCard::childrenChanged()
{
    children_->setVisible(!face_.isCapped && childCount() > 0);
}

int VornSectionCard::childCount() const
{
    return childrenLayout_->count();
}

QColor VornSectionCard::fill() const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    return VornSectionBackgrounds::color(face_.background, environment.vornTheme.accent, environment);
}

void VornSectionCard::paintEvent(QPaintEvent*)
{
    if (face_.isCapped) return;
    const QColor color = fill();
    // The "none" background has a fully clear fill, so nothing is painted while padding and
    // children stay in place.
    if (color.alpha() == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shape::rounded(SectionM::cornerRadius).fill(painter, rect(), color);
}

} // namespace VornDocKit
