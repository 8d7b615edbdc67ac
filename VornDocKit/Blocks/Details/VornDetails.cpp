/*
 * Draws a rounded panel with a clickable title row above a body that is shown or hidden. Its look
 * follows from the props, the open flag and the environment's reading style, which style()
 * resolves afresh on each call. A changed body or reading style needs rebuildBody(), which
 * recreates the prose widget; refresh() applies the title, the indicator, the hint and the
 * visibility. Clicks and keys reach the row through an event filter and end in setExpanded(),
 * which emits its signal only when the state changes.
 */
#include "VornDocKit/Blocks/Details/VornDetails.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocOpenerTitle.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace DetailsM = VornDetailsMetrics;

VornDetails::VornDetails(Props props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), expanded_(props_.isInitiallyExpanded)
{
    setObjectName(QStringLiteral("details"));
    auto* column = new QVBoxLayout(this);
    const int side = static_cast<int>(DetailsM::paddingHorizontal);
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(0);

    row_ = new QWidget;
    row_->setObjectName(QStringLiteral("details.row"));
    row_->setFocusPolicy(Qt::StrongFocus);
    row_->setAttribute(Qt::WA_Hover);
    // The row is a plain QWidget, so its hover, mouse and key events are handled in eventFilter()
    // here. Strong focus, set above, is what lets it receive key presses after a Tab or a click.
    row_->installEventFilter(this);
    auto* line = titleRow_ = new QHBoxLayout(row_);
    const int labelPadding = static_cast<int>(DetailsM::labelPaddingVertical);
    line->setContentsMargins(0, labelPadding, 0, labelPadding);
    line->setSpacing(static_cast<int>(DetailsM::indicatorSpacing));
    indicator_ = new VornDocSymbolMark(QStringLiteral("chevron.right"), DetailsM::indicatorSide,
                                       [](const QWidget* mark) { return inkColor(Ink::secondary, VornDocEnvironment::of(mark)); });
    indicator_->setObjectName(QStringLiteral("details.indicator"));
    line->addWidget(indicator_, 0, Qt::AlignVCenter);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("details.title"));
    // Without this, QLabel's automatic detection could read a title that contains tags as rich
    // text.
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    setInk(title_, Ink::primary);
    line->addWidget(title_, 1);
    column->addWidget(row_);

    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("details.content"));
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(0, static_cast<int>(DetailsM::contentPaddingTop), 0, static_cast<int>(DetailsM::contentPaddingBottom));
    column->addWidget(content_);

    hand_ = new VornPointingHand(row_);
    // Recorded before the first build, as event() compares against it to tell whether the body is
    // out of date.
    drawnReading_ = VornDocEnvironment::of(this).readingStyle;
    rebuildBody();
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornDetails::setProps(Props props)
{
    // A re-parse that yields equal props ends here and keeps the existing body widget.
    if (props == props_) return;
    // Both comparisons have to be made before the move below overwrites the old props.
    const bool seedChanged = props.isInitiallyExpanded != props_.isInitiallyExpanded;
    const bool bodyChanged = props.content != props_.content;
    props_ = std::move(props);
    if (bodyChanged) rebuildBody();
    if (seedChanged) {
        setExpanded(props_.isInitiallyExpanded);
        return;
    }
    refresh();
}

void VornDetails::setExpanded(bool expanded)
{
    // Setting the current state again emits nothing, so a listener that writes the received value
    // back does not loop.
    if (expanded == expanded_) return;
    expanded_ = expanded;
    refresh();
    emit expandedChanged(expanded_);
}

VornDetailsStyle VornDetails::style() const
{
    return VornDetailsStyle::resolve(props_.title, props_.content, expanded_, VornDocEnvironment::of(this).readingStyle);
}

VornDocAttributedText VornDetails::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

void VornDetails::rebuildBody()
{
    const VornDetailsStyle resolved = style();
    // On the first build body_ is null and the delete does nothing. Later, deleting the old widget
    // also takes it out of the layout, so the new body is the only item there.
    delete body_;
    body_ = new VornDocProseText(attributed(props_.content),
                                 {resolved.bodyFont(), VornDocProseText::Ink::secondary, resolved.bodyLineSpacing, true}, content_);
    body_->setObjectName(QStringLiteral("details.body"));
    content_->layout()->addWidget(body_);
}

void VornDetails::refresh()
{
    const VornDetailsStyle resolved = style();
    // The returned pointer is stored because the next call needs to be told which long-title
    // widget, if any, is in use.
    longTitle_ = VornDocOpenerTitle::show(*title_, *titleRow_, longTitle_, resolved.title, resolved.titleFont());
    indicator_->setSymbol(expanded_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    row_->setAccessibleDescription(resolved.hint);
    // Hiding the container and not just the body also removes its top and bottom padding, so a
    // closed panel is only as tall as its row.
    content_->setVisible(expanded_);
    updateGeometry();
    update();
}

bool VornDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == row_) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::Enter:
            hovering_ = true;
            hand_->setWanted(true);
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hovering_ = false;
            hand_->setWanted(false);
            break;
        case QEvent::MouseButtonRelease:
            // Qt delivers the release to the widget that was pressed even when the pointer has
            // left it, so the bounds check lets the reader cancel a click by dragging off the row.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                row_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                toggle();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the keypad. Returning true after
            // the toggle keeps the event from going on to the row.
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                toggle();
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool VornDetails::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocReadingStyle now = VornDocEnvironment::of(this).readingStyle;
        // The environment carries more than the reading style, so other changes skip the rebuild.
        // A new reading style needs one because the body gets its font and line spacing at
        // construction.
        if (now != drawnReading_) {
            drawnReading_ = now;
            rebuildBody();
            refresh();
        }
    }
    return QWidget::event(event);
}

void VornDetails::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved at each paint, so a scheme change needs no stored colour to be
    // updated, only a repaint.
    Platform::ViewKit::Shape::rounded(DetailsM::cornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
}

} // namespace VornDocKit
