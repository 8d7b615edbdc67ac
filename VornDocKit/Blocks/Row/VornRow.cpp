/*
 * Shows one row of a document: an optional leading cell, a title of one or more lines, an optional
 * subtitle line and an optional trailing view built by the host. The props are the source of
 * truth: style() resolves them afresh at each call, and measuring, layout, painting and input all
 * ask it. layoutContent places the child widgets and stores the title and subtitle rectangles that
 * paintEvent draws into, so it has to run after anything that changes a size or a text. Wrapped
 * title lines are cached by width alone, so a change of style or font must clear measured_ first.
 * Clicks and keys end in activate, which queues the host's action.
 */
#include "VornDocKit/Blocks/Row/VornRow.h"

#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace RowM = VornRowMetrics;
using LeadingKind = VornRowLeading::Kind;

namespace {

// A title of any length is drawn in bounded time: only its two ends can show once it is shortened, and
// a row is never wide enough for more than this many characters of either end.
constexpr qsizetype rowTextEndLength = 2048;

// Texts of up to 4096 units come back whole. A longer one keeps its first 2048, and with keepsEnd
// its last 2048 too: of 5000 units, 0 to 2047 and 2952 to 4999. The seam is meant to fall inside
// what a middle ellipsis hides.
QString rowDisplayText(const QString& text, bool keepsEnd)
{
    if (text.size() <= 2 * rowTextEndLength) return text;
    // A cut that would land between the halves of a surrogate pair moves one unit on, so the head
    // keeps the whole pair and the tail starts after it; half a pair would draw as a broken
    // character.
    auto cut = [&](qsizetype at) {
        return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at + 1 : at;
    };
    const qsizetype head = cut(rowTextEndLength);
    if (!keepsEnd) return text.left(head);
    return text.left(head) + text.mid(cut(text.size() - rowTextEndLength));
}

QColor platformAccent() { return QApplication::palette().color(QPalette::Highlight); }

// Returns the lines ready to draw, at most `limit` of them. A text that fits, or a limit of one,
// skips the text layout and gives a single line, elided if needed.
QStringList rowTextLines(const QString& text, const QFont& font, qreal width, int limit, bool middle)
{
    const QString shown = rowDisplayText(text, middle);
    const QFontMetricsF metrics(font);
    const auto mode = middle ? Qt::ElideMiddle : Qt::ElideRight;
    if (limit <= 1 || metrics.horizontalAdvance(shown) <= width) return {metrics.elidedText(shown, mode, width)};
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (int index = 0; index < limit; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The line has no length until its width is set, and the next createLine starts where this
        // one ended.
        line.setLineWidth(width);
        // The last permitted line takes all the remaining text and elides it, so a cut shows as an
        // ellipsis; with a limit of 2, the second line stands for everything after the first
        // break. Earlier lines lose the space they were broken at.
        if (index == limit - 1) lines << metrics.elidedText(shown.mid(line.textStart()), mode, width);
        else lines << shown.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The leading cell: paints the kit's own marks and centres a host's view or the spinner.
class RowLeadingCell final : public QWidget {
public:
    RowLeadingCell(const VornRowLeading& leading, QWidget* parent) : QWidget(parent), leading_(leading)
    {
        // The pointer falls through to the row, so a press on the icon or on a host's view inside
        // the cell counts as a press on the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (leading.view && (leading.kind == LeadingKind::custom || leading.kind == LeadingKind::tile || leading.kind == LeadingKind::person))
            child_ = leading.view(this);
        if (leading.kind == LeadingKind::spinner) {
            // The platform's mini spinner.
            auto* spinner = new Platform::ViewKit::Spinner(10, this);
            spinner->setColor(SystemChrome::secondaryForeground(VornDocEnvironment::of(parent).scheme()));
            child_ = spinner;
        }
        if (child_) child_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Takes new sizes and colours without building the host's view again, so that view keeps its
    // state when only the row's style changes.
    void setStyle(const VornRowStyle& style)
    {
        style_ = style;
        placeChild();
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeChild(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF cell = rect();
        const QPointF centre = cell.center();
        auto square = [&](qreal side) { return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side); };
        // Kinds without a case here draw nothing themselves; their child widget, if there is one,
        // shows instead.
        switch (leading_.kind) {
        case LeadingKind::icon: drawGlyph(painter, square(style_.glyphSize), ResolvedGlyph::asset(leading_.icon), platformAccent()); break;
        case LeadingKind::glyph:
            drawGlyph(painter, square(style_.glyphSize), VornDocIconResolver::resolved(leading_.text), platformAccent());
            break;
        case LeadingKind::avatar:
        case LeadingKind::group: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(VornTheme::MacChrome::accentSoft.resolve(this));
            painter.drawEllipse(cell);
            const QColor accent = VornTheme::MacChrome::accent.resolve(this);
            if (leading_.kind == LeadingKind::group) {
                Platform::ViewKit::Symbols::draw(painter, square(style_.avatarLabelSize), QStringLiteral("person.2"), accent);
            } else {
                painter.setPen(accent);
                painter.setFont(VornDocFonts::systemFont(style_.avatarLabelSize, QFont::Bold));
                painter.drawText(cell, Qt::AlignCenter | Qt::TextDontClip, rowDisplayText(leading_.text, false).toUpper());
            }
            break;
        }
        case LeadingKind::tile:
            // The backing is drawn only when the style gives a radius. The style's alpha scales
            // the tint's own: a tint at 0.5 under a tile alpha of 0.2 is painted at 0.1.
            if (style_.tileRadius) {
                QColor tint = leading_.tint;
                tint.setAlphaF(tint.alphaF() * style_.tileAlpha);
                painter.setPen(Qt::NoPen);
                painter.setBrush(tint);
                painter.drawRoundedRect(cell, *style_.tileRadius, *style_.tileRadius);
            }
            break;
        default: break;
        }
    }

private:
    // Centres the child at its size hint, or over the full cell if it has no valid hint, and never
    // larger than the cell. On a tile with a backing the glyph size replaces the hint, so the tint
    // stays visible around it. A child 16 wide in a cell 28 wide starts at 6.
    void placeChild()
    {
        if (!child_) return;
        QSizeF size = child_->sizeHint().isValid() ? QSizeF(child_->sizeHint()) : QSizeF(width(), height());
        if (leading_.kind == LeadingKind::tile && style_.tileRadius) size = {style_.glyphSize, style_.glyphSize};
        size = size.boundedTo(QSizeF(width(), height()));
        child_->setGeometry(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size).toRect());
    }

    VornRowLeading leading_;
    VornRowStyle style_;
    QWidget* child_ = nullptr;
};

} // namespace

VornRow::VornRow(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    Platform::ViewKit::AccessibleControl::install();
    // Hover is followed through the enter and leave events, and setHovering repaints only on a
    // real change; with this attribute Qt would repaint at each crossing.
    setAttribute(Qt::WA_Hover, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Has to exist before applyInteraction below, which uses it unchecked.
    hand_ = new VornPointingHand(this);
    repaintOnSchemeChange(this);
    rebuildLeading();
    rebuildTrailing();
    applyInteraction();
}

VornRow::~VornRow() = default;

void VornRow::setProps(Props props)
{
    props.title = props_.title;
    const bool leadingChanged = !(props.leading == props_.leading);
    // Only the presence of a trailing factory is compared. Swapping one factory for another keeps
    // the trailing widget already built; the new one is used at the next rebuild.
    const bool trailingChanged = bool(props.trailing) != bool(props_.trailing);
    // Callbacks are new every time an adapter builds its values; when nothing drawn differs the row only
    // takes them, so a document re-shown with equal rows lays nothing out again.
    const bool drawnAlike = !leadingChanged && !trailingChanged && props.subtitle == props_.subtitle &&
                            props.isOpen == props_.isOpen && props.isDisabled == props_.isDisabled &&
                            props.isDone == props_.isDone && props.isAction == props_.isAction &&
                            props.isUnread == props_.isUnread && props.variant == props_.variant &&
                            props.indent == props_.indent && props.identifier == props_.identifier &&
                            bool(props.action) == bool(props_.action);
    if (drawnAlike) {
        props_.action = std::move(props.action);
        props_.trailing = std::move(props.trailing);
        props_.leading.view = std::move(props.leading.view);
        return;
    }
    props_ = std::move(props);
    // The cached lines are keyed by width only, while the new props may change the font, the line
    // limit or the place of the ellipsis. They go before rebuildLeading, which already lays the
    // row out.
    measured_ = {};
    if (leadingChanged) rebuildLeading();
    else if (leading_) static_cast<RowLeadingCell*>(leading_)->setStyle(style());
    if (trailingChanged) rebuildTrailing();
    applyInteraction();
    updateGeometry();
    layoutContent();
    update();
}

VornRowStyle VornRow::style() const
{
    return VornRowStyle::resolve(props_.variant, props_.isOpen, props_.isDisabled, props_.isDone, props_.isAction,
                                 props_.isUnread);
}

// For a trailing view whose size hint has changed: the title gets more or less width, so its lines
// and the row's height may change too. The line cache can stay, since a new text width misses it
// anyway.
void VornRow::trailingResized()
{
    updateGeometry();
    layoutContent();
    update();
}

void VornRow::rebuildLeading()
{
    // Deleted later: a host view may be the one whose signal led here.
    if (leading_) {
        leading_->hide();
        leading_->deleteLater();
    }
    leading_ = nullptr;
    if (props_.leading.kind != LeadingKind::none) {
        auto* cell = new RowLeadingCell(props_.leading, this);
        // Styled before it is shown, so the first paint already has its sizes.
        cell->setStyle(style());
        cell->show();
        leading_ = cell;
    }
    layoutContent();
}

void VornRow::rebuildTrailing()
{
    if (trailing_) {
        trailing_->hide();
        trailing_->deleteLater();
    }
    // The factory may return null, which leaves the row without a trailing view.
    trailing_ = props_.trailing ? props_.trailing(this) : nullptr;
    if (trailing_) {
        // Makes the row the owner even if the factory ignored the parent it was given. The show
        // that follows is needed because a child added to a visible parent, or moved to a new one,
        // starts hidden.
        trailing_->setParent(this);
        trailing_->show();
    }
    layoutContent();
}

// Brings the widget's state in line with the resolved style: enabled, hover, opacity, focus,
// pointing hand and object name. It must run after each change of props, as none of these are
// looked up again when painting.
void VornRow::applyInteraction()
{
    const VornRowStyle resolved = style();
    // Everything under a row that is not interactive is inert, the trailing controls too; a disabled
    // widget also gets no pointer events, so it never becomes hovering.
    setEnabled(resolved.interactive);
    if (!resolved.hoverable) setHovering(false);
    // An effect exists only while the row is translucent, and it fades the child widgets along
    // with the row's own painting. Setting null deletes the old effect.
    if (resolved.opacity < 1) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(resolved.opacity);
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
    const bool clickable = props_.action && resolved.interactive;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    // Set here as well as in setHovering, because the action can come or go while the pointer
    // rests on the row and hovering itself does not change.
    hand_->setWanted(VornPointingHand::wanted(hovering_, clickable));
    if (props_.identifier) setObjectName(*props_.identifier);
}

void VornRow::setHovering(bool hovering)
{
    // The style has the last word: entering a row that is not hoverable counts as not hovering, so
    // no repaint or signal follows.
    hovering = hovering && style().hoverable;
    if (hovering == hovering_) return;
    hovering_ = hovering;
    hand_->setWanted(VornPointingHand::wanted(hovering_, props_.action && style().interactive));
    update();
    emit hoveringChanged(hovering_);
}

// The side of the square leading cell; kinds that stand for people take the style's person cell.
qreal VornRow::leadingSide() const
{
    const VornRowStyle resolved = style();
    switch (props_.leading.kind) {
    case LeadingKind::avatar:
    case LeadingKind::person:
    case LeadingKind::group: return resolved.personCell;
    case LeadingKind::none: return 0;
    default: return resolved.leadingCell;
    }
}

QSize VornRow::trailingSize() const { return trailing_ ? trailing_->sizeHint() : QSize(); }

qreal VornRow::textWidthFor(qreal rowWidth) const
{
    // Supposing paddings of 12, gaps of 8, no indent, a leading cell of 20 and a trailing view of
    // 30, a row 300 wide leaves 300 - 32 - 28 - 38 = 202 for the text. The spacer's gap counts
    // even without a trailing view.
    qreal used = RowM::paddingHorizontal + props_.indent + RowM::paddingHorizontal + RowM::gap;  // the spacer's gap
    if (leading_) used += leadingSide() + RowM::gap;
    if (trailing_) used += trailingSize().width() + RowM::gap;
    return std::max<qreal>(0, rowWidth - used);
}

// Keeps the lines of the last two widths, since a layout may ask for the height at one width while
// the row still has another; a third width replaces the one used less recently. The reference
// points into the front slot, whose content the next call with a different width swaps out, so
// read it before asking again.
const QStringList& VornRow::titleLinesAt(qreal textWidth) const
{
    if (measured_[0].width == textWidth) return measured_[0].lines;
    if (measured_[1].width != textWidth) {
        const VornRowStyle resolved = style();
        measured_[1] = {textWidth, rowTextLines(props_.title, resolved.titleFont(), textWidth, resolved.titleLineLimit,
                                                resolved.truncatesMiddle)};
    }
    // The width asked for last stays in front.
    std::swap(measured_[0], measured_[1]);
    return measured_[0].lines;
}

bool VornRow::showsSubtitleLine() const
{
    return style().showsSubtitle && props_.subtitle && !props_.subtitle->isEmpty();
}

// The title's rectangle has the exact width layoutContent measured with, so painting normally
// finds its lines in the cache.
QStringList VornRow::titleLines() const { return titleLinesAt(titleRect_.width()); }

qreal VornRow::textHeight(qreal textWidth) const
{
    const VornRowStyle resolved = style();
    qreal height = titleLinesAt(textWidth).size() * QFontMetricsF(resolved.titleFont()).height();
    if (showsSubtitleLine()) height += RowM::titleSubtitleSpacing + QFontMetricsF(resolved.subtitleFont()).height();
    return height;
}

// The tallest of text, leading cell and trailing view decides, plus the vertical paddings; the
// style's minimum applies to that sum. With content of 32, paddings of 6 and a minimum of 48, the
// row is 48 high, not 44.
int VornRow::heightForWidth(int width) const
{
    qreal content = textHeight(textWidthFor(width));
    if (leading_) content = std::max(content, leadingSide());
    if (trailing_) content = std::max<qreal>(content, trailingSize().height());
    qreal height = content + 2 * RowM::paddingVertical;
    if (const auto minimum = style().minHeight) height = std::max(height, *minimum);
    return int(std::ceil(height));
}

QSize VornRow::sizeHint() const
{
    const VornRowStyle resolved = style();
    // The preferred width is that of the title on a single line. Shortening the text first bounds
    // the measuring, and the cap of 4000 below bounds the result.
    qreal text = QFontMetricsF(resolved.titleFont()).horizontalAdvance(rowDisplayText(props_.title, false));
    if (showsSubtitleLine())
        text = std::max(text, QFontMetricsF(resolved.subtitleFont()).horizontalAdvance(rowDisplayText(*props_.subtitle, false)));
    qreal width = 2 * RowM::paddingHorizontal + props_.indent + text + RowM::gap;
    if (leading_) width += leadingSide() + RowM::gap;
    if (trailing_) width += trailingSize().width() + RowM::gap;
    const int w = int(std::ceil(std::min<qreal>(width, 4000)));
    return {w, heightForWidth(w)};
}

// A minimum width of 0 lets a layout squeeze the row, with the title wrapping or eliding; the
// height is the one needed at the current width.
QSize VornRow::minimumSizeHint() const { return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())}; }

// Everything is centred vertically on its own, with title and subtitle as one block: in a row 44
// high, a block of 32 starts at 6. The sums for the text width match textWidthFor, so a new
// element must be added in both places.
void VornRow::layoutContent()
{
    const qreal w = width();
    const qreal h = height();
    qreal x = RowM::paddingHorizontal + props_.indent;
    if (leading_) {
        const qreal side = leadingSide();
        leading_->setGeometry(QRectF(x, (h - side) / 2, side, side).toRect());
        x += side + RowM::gap;
    }
    if (trailing_) {
        // Never larger than the row, so an oversized trailing view is cut down instead of reaching
        // past the edges.
        const QSize size = trailingSize().boundedTo(QSize(int(w), int(h)));
        trailing_->setGeometry(int(w - RowM::paddingHorizontal - size.width()), int((h - size.height()) / 2),
                               size.width(), size.height());
    }
    const qreal textWidth = textWidthFor(w);
    const VornRowStyle resolved = style();
    const qreal height = textHeight(textWidth);
    const qreal top = (h - height) / 2;
    const int lines = int(titleLinesAt(textWidth).size());
    const qreal titleHeight = lines * QFontMetricsF(resolved.titleFont()).height();
    titleRect_ = QRectF(x, top, textWidth, titleHeight);
    subtitleRect_ = showsSubtitleLine() ? QRectF(x, top + titleHeight + RowM::titleSubtitleSpacing, textWidth,
                                                 QFontMetricsF(resolved.subtitleFont()).height())
                                        : QRectF();
}

void VornRow::resizeEvent(QResizeEvent*) { layoutContent(); }

void VornRow::paintEvent(QPaintEvent*)
{
    const VornRowStyle resolved = style();
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The open fill wins over the hover fill; the two are never laid over each other.
    if (resolved.fillsOpen) {
        painter.fillRect(rect(), VornTheme::MacChrome::accentSoft.resolve(this));
    } else if (hovering_ && resolved.hoverable) {
        QColor fill = SystemChrome::secondaryForeground(environment.scheme());
        fill.setAlphaF(fill.alphaF() * RowM::hoverAlpha);
        painter.fillRect(rect(), fill);
    }
    QColor titleColor = inkColor(Ink::primary, environment);
    if (resolved.titleRole == VornRowStyle::TitleRole::secondary) titleColor = inkColor(Ink::secondary, environment);
    if (resolved.titleRole == VornRowStyle::TitleRole::accent) titleColor = platformAccent();
    const QFont titleFont = resolved.titleFont();
    const qreal lineHeight = QFontMetricsF(titleFont).height();
    painter.setFont(titleFont);
    painter.setPen(titleColor);
    qreal y = titleRect_.top();
    for (const QString& line : titleLines()) {
        painter.drawText(QRectF(titleRect_.left(), y, titleRect_.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += lineHeight;
    }
    // An empty rectangle is layoutContent's sign that there is no subtitle line, so this check
    // also guards the dereference of the optional below.
    if (!subtitleRect_.isEmpty()) {
        painter.setFont(resolved.subtitleFont());
        painter.setPen(inkColor(Ink::secondary, environment));
        painter.drawText(subtitleRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(resolved.subtitleFont())
                             .elidedText(rowDisplayText(*props_.subtitle, false), Qt::ElideRight, subtitleRect_.width()));
    }
}

void VornRow::enterEvent(QEnterEvent*) { setHovering(true); }
void VornRow::leaveEvent(QEvent*) { setHovering(false); }

void VornRow::changeEvent(QEvent* event)
{
    // Line breaks and heights depend on the fonts, but the cache knows only widths and would
    // return the old lines.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measured_ = {};
        layoutContent();
    }
    QWidget::changeEvent(event);
}

void VornRow::mousePressEvent(QMouseEvent* event)
{
    // A press the row has no use for is left unaccepted and travels on to the parent widget.
    pressed_ = event->button() == Qt::LeftButton && props_.action && style().interactive;
    event->setAccepted(pressed_);
}

void VornRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the press and the release on this row: dragging off before letting go cancels
    // it. pressed_ is cleared either way, so a later release cannot count again.
    const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked) activate();
}

void VornRow::keyPressEvent(QKeyEvent* event)
{
    // Space, Return and Enter act under the same condition as the mouse; other keys go to the base
    // class, which lets the parent have them.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        props_.action && style().interactive) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Callers check first that an action is set. The queued call holds its own copy, so props set in
// the meantime do not change what this click runs, and with the row as context Qt drops the call
// if the row is destroyed before it is delivered.
void VornRow::activate()
{
    // The click reaches its owner from the event loop, after this row's own event handling: a host may
    // rebuild the whole document (this row with it) from the callback.
    QMetaObject::invokeMethod(this, [action = props_.action] { action(); }, Qt::QueuedConnection);
}

// Follows the condition used for clicks and keys, so a row is announced as a button just when it
// can be activated.
QAccessible::Role VornRow::accessibleRole() const
{
    return props_.action && style().interactive ? QAccessible::Button : QAccessible::ListItem;
}

QString VornRow::accessibleValueText() const { return style().accessibilityValue().value_or(QString()); }

} // namespace VornDocKit
