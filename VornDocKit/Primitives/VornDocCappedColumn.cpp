/*
 * Keeps one child widget within an optional maximum width. columnWidth applies the cap for the
 * size hints, the height and the placement alike, so what is reported and what is placed use the
 * same width rule. Changes of content or cap, resizes and the child's layout requests all lead to
 * place.
 */
#include "VornDocKit/Primitives/VornDocCappedColumn.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

VornDocCappedColumn::VornDocCappedColumn(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void VornDocCappedColumn::setContent(QWidget* content)
{
    // Returning early matters: going on would delete the very widget being set. Null is accepted
    // and just removes the old content.
    if (content == content_) return;
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->show();
    }
    updateGeometry();
    place();
}

void VornDocCappedColumn::setCap(std::optional<double> maxWidth, bool centered)
{
    if (maxWidth == cap_ && centered == centered_) return;
    cap_ = maxWidth;
    centered_ = centered;
    updateGeometry();
    place();
}

int VornDocCappedColumn::columnWidth(int width) const
{
    if (!cap_ || !std::isfinite(*cap_)) return width;
    // The comparison is made in doubles, so a huge cap is never cast to int. A cap of 640.7 gives
    // 640 in 700 and 500 in 500; a negative cap gives 0.
    return int(std::min<double>(width, std::max(0.0, std::floor(*cap_))));
}

int VornDocCappedColumn::heightForWidth(int width) const
{
    if (!content_) return 0;
    const int column = columnWidth(width);
    return content_->hasHeightForWidth() ? content_->heightForWidth(column) : content_->sizeHint().height();
}

QSize VornDocCappedColumn::sizeHint() const
{
    if (!content_) return {0, 0};
    QSize hint = content_->sizeHint();
    hint.setWidth(columnWidth(hint.width()));
    return hint;
}

QSize VornDocCappedColumn::minimumSizeHint() const
{
    if (!content_) return {0, 0};
    const QSize least = content_->minimumSizeHint();
    // A widget without a minimum hint reports -1, which is raised to 0.
    return {columnWidth(std::max(0, least.width())), 0};
}

bool VornDocCappedColumn::event(QEvent* event)
{
    // The content's own size changed: ask the surroundings again and lay it out anew.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void VornDocCappedColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void VornDocCappedColumn::place()
{
    if (!content_) return;
    const int column = columnWidth(width());
    const int x = centered_ ? (width() - column) / 2 : 0;
    // The content fills a taller column, but keeps its full height when given less.
    const int height = std::max(heightForWidth(width()), this->height());
    // In 700 with a column of 640, x is 30 when centred, 0 when leading, and 60 when leading in a
    // right-to-left layout.
    content_->setGeometry(isRightToLeft() && !centered_ ? width() - column : x, 0, column, height);
}

} // namespace VornDocKit
