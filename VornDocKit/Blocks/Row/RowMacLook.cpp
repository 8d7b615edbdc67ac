/*
 * Draws a row in one of three Mac looks: an icon rail, a wide navigation entry or a list card.
 * setFacts takes a full description of the row, and rebuildMarks turns its small parts (dot,
 * badge, pill, check, chevron) into child widgets that are found again by object name. layoutMarks
 * then places them and sets leadingRect_, which paintEvent needs to draw the background, leading
 * mark, title, description and time around them. The trailing geometry is worked out in
 * trailingWidth, layoutMarks and paintEvent alike, so a change of spacing or order has to be made
 * in all three.
 */
#include "VornDocKit/Blocks/Row/RowMacLook.h"

#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace {

using MacColor = VornTheme::MacChrome;

// The nav sizes serve the rail and the wide entry, the list sizes serve the card. They are shared
// by measuring, placing and painting, so the three stay in agreement.
constexpr qreal navCell = 20;
constexpr qreal navSpacing = 11;
constexpr qreal navRadius = 10;
constexpr qreal listMark = 34;
constexpr qreal listSpacing = 13;
constexpr qreal listPadH = 14;
constexpr qreal listPadV = 11;
constexpr qreal listRadius = 14;
// Diameter of the visible dot. The navigation looks make the mark 2 larger to fit a ring around
// it.
constexpr qreal dotSide = 7;
constexpr qreal marksSpacing = 6.5;

QFont macFont(qreal size, QFont::Weight weight = QFont::Normal) { return VornDocFonts::systemFont(size, weight); }

// One small mark of a Mac row with its own accessibility label; it paints what its owner tells it.
class MacRowMark final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&, const QWidget*)>;
    // The paint function holds its own copies of what it draws, so a mark shows the facts it was
    // built with until rebuildMarks replaces it.
    MacRowMark(const char* name, QString label, QSizeF size, Paint paint, QWidget* parent)
        : QWidget(parent), size_(size), paint_(std::move(paint))
    {
        // mark() finds the widget by this name, so the names used when adding must match those
        // used when placing.
        setObjectName(QString::fromLatin1(name));
        setAccessibleName(label);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The widget is rounded up to whole pixels while painting uses the exact size: a mark 25.4
        // wide gets a widget of 26 and draws in 25.4.
        resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    }
    QSizeF markSize() const { return size_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Passing the widget lets the colours be resolved at each paint, against the scheme then
        // in force.
        paint_(painter, QRectF(QPointF(0, 0), size_), this);
    }

private:
    QSizeF size_;
    Paint paint_;
};

void paintCapsule(QPainter& painter, const QRectF& box, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

} // namespace

RowMacLook::RowMacLook(QWidget* parent) : QWidget(parent)
{
    Platform::ViewKit::AccessibleControl::install();
    hand_ = new VornPointingHand(this);
    // The row takes the width it is offered, but its height is fixed to the one sizeHint returns.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

void RowMacLook::setFacts(Facts facts)
{
    // Equal facts are skipped only when marks exist. A row without marks is built again each time,
    // which also covers a first call whose facts equal the defaults.
    if (facts == facts_ && !marks_.isEmpty()) return;
    facts_ = std::move(facts);
    // The rail draws no title, so it is offered as a tooltip there and cleared in the other looks.
    setToolTip(facts_.look == Look::navRail ? facts_.title : QString());
    // The marks come first, because sizeHint looks for the dot to decide how tall the time column
    // is.
    rebuildMarks();
    updateGeometry();
    update();
}

void RowMacLook::setTap(std::function<void()> tap)
{
    tap_ = std::move(tap);
    // The tap may come or go while the pointer is already over the row, and no enter event would
    // follow to correct the cursor.
    hand_->setWanted(hovering_ && tap_);
}

// Returns null when the row has no such mark; callers use that as the test for its presence.
QWidget* RowMacLook::mark(const char* name) const
{
    for (QWidget* mark : marks_)
        if (mark->objectName() == QLatin1String(name)) return mark;
    return nullptr;
}

void RowMacLook::rebuildMarks()
{
    // Deletion waits for the event loop, but the list is emptied at once, so mark() cannot return
    // an old widget.
    for (QWidget* mark : marks_) mark->deleteLater();
    marks_.clear();
    if (spinner_) spinner_->deleteLater();
    spinner_ = nullptr;
    const Facts& f = facts_;
    const bool nav = f.look != Look::list;
    // In the list the spinner needs a tile to sit on, so a loading conversation with an avatar or
    // group mark has none.
    if (f.loading && (nav || f.leading == Leading::tile)) {
        // 14 is what layoutMarks leaves of the 20 point cell after 3 on each side; 16 is the
        // square it centres in the list's leading mark.
        auto* spinner = new Platform::ViewKit::Spinner(nav ? 14 : 16, this);
        spinner->setColor(MacColor::muted.resolve(this));
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        spinner->show();
        spinner_ = spinner;
    }
    auto add = [&](const char* name, QString label, QSizeF size, MacRowMark::Paint paint) {
        auto* mark = new MacRowMark(name, std::move(label), size, std::move(paint), this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        mark->show();
        marks_ << mark;
    };
    if (f.unread) {
        // 9 in the navigation looks and 7 in the list.
        const qreal side = nav ? dotSide + 2 : dotSide;
        add("row.mac.dot", QStringLiteral("Unread"), {side, side}, [nav](QPainter& p, const QRectF& box, const QWidget* w) {
            p.setBrush(MacColor::accent.resolve(w));
            if (nav) {
                p.setPen(QPen(MacColor::surfaceSolid.resolve(w), 2));
                // The ellipse is inset by 1 and its pen is 2 wide, so the ring reaches the edge of
                // the 9 point box exactly: 7 plus 1 on each side.
                p.drawEllipse(box.adjusted(1, 1, -1, -1));
            } else {
                p.setPen(Qt::NoPen);
                p.drawEllipse(box);
            }
        });
    }
    // The navigation looks have no other marks, but the dot and spinner still need their places.
    if (nav) {
        layoutMarks();
        return;
    }
    // A count of 0 leaves the dot alone, without a badge.
    if (f.unread && f.count && *f.count >= 1) {
        const QString text = QString::number(*f.count);
        const QFontMetricsF metrics(macFont(11, QFont::Bold));
        const bool firstForm = f.time.has_value();
        // Beside a time the badge is at least 20 each way; without one it hugs its text. For text
        // 7 wide and 14 high that gives 20 by 20 in the first form and 23 by 16 in the second.
        QSizeF size = firstForm ? QSizeF(std::max<qreal>(20, metrics.horizontalAdvance(text) + 12), std::max<qreal>(20, metrics.height()))
                                : QSizeF(metrics.horizontalAdvance(text) + 16, metrics.height() + 2);
        add("row.mac.badge", text + QStringLiteral(" unread"), size, [text](QPainter& p, const QRectF& box, const QWidget* w) {
            paintCapsule(p, box, MacColor::accent.resolve(w));
            p.setPen(Qt::white);
            p.setFont(macFont(11, QFont::Bold));
            p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
        });
    }
    if (f.pill && !f.pill->isEmpty()) {
        const QString text = *f.pill;
        const QFontMetricsF metrics(macFont(11, QFont::Bold));
        // The 16 added here are the two 8 point insets used when drawing. Past 240 the pill stops
        // growing and its text is elided.
        add("row.mac.pill", text, {std::min<qreal>(240, metrics.horizontalAdvance(text) + 16), metrics.height() + 2},
            [text](QPainter& p, const QRectF& box, const QWidget* w) {
                paintCapsule(p, box, MacColor::accentSoft.resolve(w));
                p.setPen(MacColor::accent.resolve(w));
                p.setFont(macFont(11, QFont::Bold));
                p.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine,
                           QFontMetricsF(macFont(11, QFont::Bold)).elidedText(text, Qt::ElideRight, box.width() - 16));
            });
    }
    if (f.accessory == Accessory::check)
        add("row.mac.check", QStringLiteral("Current"), {12, 12}, [](QPainter& p, const QRectF& box, const QWidget* w) {
            Platform::ViewKit::Symbols::draw(p, box, QStringLiteral("checkmark"), MacColor::accent.resolve(w));
        });
    if (f.accessory == Accessory::chevron)
        add("row.mac.chevron", QString(), {11, 11}, [](QPainter& p, const QRectF& box, const QWidget* w) {
            Platform::ViewKit::Symbols::draw(p, box, QStringLiteral("chevron.right"), MacColor::faint.resolve(w));
        });
    // New widgets start at the top left corner, and a resize may not follow, so they are placed
    // here.
    layoutMarks();
}

// Width of everything right of the text, without the outer padding. The time sits above the unread
// marks, so the two share a column as wide as the wider one. A dot of 7 and a badge of 20 make
// 33.5; under a time 40 wide the column is 40, and a chevron of 11 brings the total to 40 + 13 +
// 11 = 64.
qreal RowMacLook::trailingWidth() const
{
    qreal width = 0;
    // Spacing is added only once something precedes the item.
    auto add = [&](qreal w) { width += (width > 0 ? listSpacing : 0) + w; };
    qreal unread = 0;
    if (auto* dot = mark("row.mac.dot")) unread = dot->width();
    if (auto* badge = mark("row.mac.badge")) unread += badge->width() + marksSpacing;
    qreal timeWidth = facts_.time ? QFontMetricsF(macFont(11)).horizontalAdvance(facts_.time->left(256)) : 0;
    if (facts_.time || unread > 0) add(std::max(timeWidth, unread));
    if (auto* pill = mark("row.mac.pill")) add(pill->width());
    if (auto* check = mark("row.mac.check")) add(check->width());
    if (auto* chevron = mark("row.mac.chevron")) add(chevron->width());
    return width;
}

// The rail asks for 44 by 40 and the wide entry for 200 by 38. A card is as tall as its tallest
// column plus padding above and below, so when the 34 point mark is tallest it is 56 high.
QSize RowMacLook::sizeHint() const
{
    if (facts_.look != Look::list) return {facts_.look == Look::navRail ? 44 : 200, int(navCell + 2 * (facts_.look == Look::navRail ? 10 : 9))};
    qreal text = QFontMetricsF(macFont(13.5, QFont::Bold)).height();
    // Any description reserves two lines, even if it fills one, because the width that decides the
    // wrapping is not known here.
    if (!facts_.description.isEmpty()) text += 2 + 2 * QFontMetricsF(macFont(12)).height();
    qreal timeColumn = 0;
    // With a dot present, 2 for the gap and 20 for a badge are reserved under the time.
    if (facts_.time) timeColumn = 2 + QFontMetricsF(macFont(11)).height() + (mark("row.mac.dot") ? 2 + 20 : 0);
    const qreal content = std::max({facts_.leading == Leading::none ? 0 : listMark, text, timeColumn, 20.0});
    return {320, int(std::ceil(content + 2 * listPadV))};
}

void RowMacLook::resizeEvent(QResizeEvent*) { layoutMarks(); }

// Places the child widgets and sets leadingRect_. It must run after each change of marks or size,
// since paintEvent reads the rectangle as it was left here.
void RowMacLook::layoutMarks()
{
    const qreal w = width(), h = height();
    const Facts& f = facts_;
    if (f.look != Look::list) {
        const bool rail = f.look == Look::navRail;
        // The rail centres its cell, while the wide entry starts it 12 from the left to leave room
        // for the title.
        const qreal x = rail ? (w - navCell) / 2 : 12;
        leadingRect_ = QRectF(x, (h - navCell) / 2, navCell, navCell);
        if (spinner_) spinner_->setGeometry(leadingRect_.adjusted(3, 3, -3, -3).toRect());
        if (auto* dot = mark("row.mac.dot")) {
            // The dot sits on the icon's top trailing corner, 4 points out each way.
            const qreal side = dot->width();
            // The last term makes up for the ring, so the inner dot is what gets aligned. In a
            // rail of 44 by 40 the icon spans x 12 to 32 from y 10; the 9 point mark lands at 28,
            // 5 and its 7 point dot ends at x 36, 4 past the icon.
            dot->move(int(std::round(leadingRect_.right() - side + 4 + (side - dotSide) / 2)),
                      int(std::round(leadingRect_.top() - 4 - (side - dotSide) / 2)));
        }
        return;
    }
    const bool top = f.conversation;
    // Conversations align their items to the top padding, other rows centre each one. In a card 56
    // high a 34 point item lands at 11 either way.
    auto placeY = [&](qreal itemHeight) { return top ? listPadV : (h - itemHeight) / 2; };
    leadingRect_ = f.leading == Leading::none ? QRectF() : QRectF(listPadH, placeY(listMark), listMark, listMark);
    if (spinner_) spinner_->setGeometry(QRectF(leadingRect_.center() - QPointF(8, 8), QSizeF(16, 16)).toRect());
    qreal right = w - listPadH;
    // Placed from the right edge inwards, so the order of names is the order on screen read from
    // the right. paintEvent walks the same names to find the right edge of the time.
    for (const char* name : {"row.mac.chevron", "row.mac.check", "row.mac.pill"}) {
        if (QWidget* item = mark(name)) {
            item->move(int(right - item->width()), int(placeY(item->height())));
            right -= item->width() + listSpacing;
        }
    }
    QWidget* dot = mark("row.mac.dot");
    QWidget* badge = mark("row.mac.badge");
    // The badge stands left of the dot, with marksSpacing between them.
    qreal marksWidth = (dot ? dot->width() : 0) + (badge ? badge->width() + marksSpacing : 0);
    if (f.time) {
        const qreal timeHeight = QFontMetricsF(macFont(11)).height() + 2;
        // Height of the time with the marks under it, as one block to centre or align to the top.
        // paintEvent repeats this sum for the time itself.
        const qreal columnHeight = timeHeight + (dot ? 2 + std::max<qreal>(badge ? badge->height() : 0, dotSide) : 0);
        const qreal y0 = placeY(columnHeight);
        const qreal rowH = std::max<qreal>(badge ? badge->height() : 0, dotSide);
        // With right at 280, a dot of 7 and a badge of 20, x starts at 246.5; the badge goes
        // there, x moves on to 273, and the dot ends at 280.
        qreal x = right - marksWidth;
        if (badge) {
            badge->move(int(x), int(y0 + timeHeight + 2 + (rowH - badge->height()) / 2));
            x += badge->width() + marksSpacing;
        }
        if (dot) dot->move(int(x), int(y0 + timeHeight + 2 + (rowH - dotSide) / 2));
    } else if (dot) {
        // Without a time the marks form a row of their own, placed by its own height.
        const qreal rowH = std::max<qreal>(badge ? badge->height() : 0, dotSide);
        const qreal y0 = placeY(rowH);
        qreal x = right - marksWidth;
        if (badge) {
            badge->move(int(x), int(y0 + (rowH - badge->height()) / 2));
            x += badge->width() + marksSpacing;
        }
        dot->move(int(x), int(y0 + (rowH - dotSide) / 2));
    }
}

// Paints what is not a child widget. The marks are drawn on top afterwards by their own paint
// events.
void RowMacLook::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Facts& f = facts_;
    const QRectF box = rect();
    if (f.look != Look::list) {
        // The active fill goes before the hover fill, so hovering over the current entry does not
        // change it.
        if (f.active) painter.setBrush(MacColor::accentSoft.resolve(this));
        else if (hovering_) painter.setBrush(MacColor::surfaceAlt.resolve(this));
        else painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(box, navRadius, navRadius);
        const QColor ink = f.active ? MacColor::accent.resolve(this) : hovering_ ? MacColor::text.resolve(this) : MacColor::muted.resolve(this);
        // The spinner widget occupies this place while loading.
        if (!f.loading) {
            const qreal side = 18;
            drawGlyph(painter, QRectF(leadingRect_.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                      VornDocIconResolver::resolved(f.iconKey), ink);
        }
        if (f.look == Look::navWide) {
            const QFont font = VornDocFonts::display(13.5);
            const qreal x = leadingRect_.right() + navSpacing;
            painter.setPen(ink);
            painter.setFont(font);
            // Leaves 12 free at the right, as at the left. A narrow row gives a width of 0 rather
            // than a negative one, and the cut at 4096 characters bounds the cost of eliding.
            painter.drawText(QRectF(x, 0, std::max<qreal>(0, width() - x - 12), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QFontMetricsF(font).elidedText(f.title.left(4096), Qt::ElideRight, std::max<qreal>(0, width() - x - 12)));
        }
        return;
    }
    // The card: fill, then the border stroked inside its edge.
    const QRectF card = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(f.active ? MacColor::accentSoft.resolve(this) : MacColor::surface.resolve(this));
    painter.drawRoundedRect(box, listRadius, listRadius);
    QColor border = MacColor::border.resolve(this);
    // An active conversation keeps its full accent border under the pointer. Other rows, active or
    // not, get the accent at half its alpha while hovered.
    if (f.conversation && f.active) border = MacColor::accent.resolve(this);
    else if (hovering_) {
        border = MacColor::accent.resolve(this);
        border.setAlphaF(border.alphaF() * 0.5);
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, listRadius - 0.5, listRadius - 0.5);

    const QColor accent = MacColor::accent.resolve(this);
    if (f.leading == Leading::avatar || f.leading == Leading::group) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(MacColor::accentSoft.resolve(this));
        painter.drawEllipse(leadingRect_);
        if (f.leading == Leading::avatar) {
            painter.setPen(accent);
            painter.setFont(macFont(12, QFont::Bold));
            // Initials wider than the circle run over its edge instead of being cut there.
            painter.drawText(leadingRect_, Qt::AlignCenter | Qt::TextDontClip, f.letters.left(64));
        } else {
            drawGlyph(painter, QRectF(leadingRect_.center() - QPointF(9, 9), QSizeF(18, 18)), VornDocIconResolver::resolved(QStringLiteral("people")), accent);
        }
    } else if (f.leading == Leading::tile) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(MacColor::accentSoft.resolve(this));
        painter.drawRoundedRect(leadingRect_, 10, 10);
        // The tile is drawn without a glyph while loading, as the spinner lies over it.
        if (!f.loading)
            drawGlyph(painter, QRectF(leadingRect_.center() - QPointF(9, 9), QSizeF(18, 18)), VornDocIconResolver::resolved(f.iconKey), accent);
    }

    // The text column runs from the mark to the trailing items.
    const qreal left = f.leading == Leading::none ? listPadH : leadingRect_.right() + listSpacing;
    const qreal trailing = trailingWidth();
    // Beyond the trailing items and their gap, one more listSpacing is kept free. With a width of
    // 320, trailing items of 64 and a left edge of 61, right is 320 - 14 - 77 - 13 = 216 and the
    // text gets 155.
    const qreal right = width() - listPadH - (trailing > 0 ? trailing + listSpacing : 0) - listSpacing;
    const qreal textWidth = std::max<qreal>(0, right - left);
    const QFont titleFont = macFont(13.5, f.unread ? QFont::Bold : QFont::DemiBold);
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    qreal descriptionHeight = 0;
    QRectF described;
    if (!f.description.isEmpty()) {
        // Measured at the real width with practically no height limit, to learn how many lines the
        // wrapped text needs.
        described = QFontMetricsF(macFont(12)).boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, f.description.left(4096));
        // Capped at two lines; a shorter description takes its own height, so the column centres
        // on what is really drawn.
        descriptionHeight = std::min(described.height(), 2 * QFontMetricsF(macFont(12)).height());
    }
    const qreal columnHeight = titleHeight + (descriptionHeight > 0 ? 2 + descriptionHeight : 0);
    // The same rule as placeY in layoutMarks, so that text and marks share a top line in
    // conversations.
    const qreal top = f.conversation ? listPadV : (height() - columnHeight) / 2;
    painter.setPen(MacColor::text.resolve(this));
    painter.setFont(titleFont);
    painter.drawText(QRectF(left, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(titleFont).elidedText(f.title.left(4096), Qt::ElideRight, textWidth));
    if (descriptionHeight > 0) {
        painter.setPen(MacColor::muted.resolve(this));
        painter.setFont(macFont(12));
        // Saved so that the clip ends with the description; otherwise the time below would be
        // clipped to the same area.
        painter.save();
        const QRectF area(left, top + titleHeight + 2, textWidth, descriptionHeight);
        // The wrapped text may run past two lines, and the clip hides the rest.
        painter.setClipRect(area);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, f.description.left(4096));
        painter.restore();
    }
    // The time is painted here rather than being a mark, so its column is worked out again. The
    // sums must match those in layoutMarks, or the time and the badge under it drift apart.
    if (f.time) {
        const QWidget* dot = mark("row.mac.dot");
        const qreal timeHeight = QFontMetricsF(macFont(11)).height() + 2;
        const QWidget* badge = mark("row.mac.badge");
        const qreal columnH = timeHeight + (dot ? 2 + std::max<qreal>(badge ? badge->height() : 0, dotSide) : 0);
        const qreal y0 = f.conversation ? listPadV : (height() - columnH) / 2;
        qreal columnRight = width() - listPadH;
        // Steps over the items at the right edge, as layoutMarks did when it placed them.
        for (const char* name : {"row.mac.chevron", "row.mac.check", "row.mac.pill"})
            if (const QWidget* item = mark(name)) columnRight -= item->width() + listSpacing;
        painter.setPen(MacColor::faint.resolve(this));
        painter.setFont(macFont(11));
        painter.drawText(QRectF(left, y0 + 2, columnRight - left, timeHeight - 2), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(macFont(11)).elidedText(*f.time, Qt::ElideRight, std::max<qreal>(0, columnRight - left)));
    }
}

void RowMacLook::enterEvent(QEnterEvent*)
{
    hovering_ = true;
    // The hand appears only when a tap would do something, though the hover colours show on any
    // row.
    hand_->setWanted(bool(tap_));
    update();
}

void RowMacLook::leaveEvent(QEvent*)
{
    hovering_ = false;
    hand_->setWanted(false);
    update();
}

void RowMacLook::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the row cancels the tap. The callback is copied into the queued call, so a
    // later setTap does not change what runs, and Qt drops the call if this widget is destroyed
    // first.
    if (!tap_ || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // From the event loop: the host may replace the document from its callback.
    QMetaObject::invokeMethod(this, [tap = tap_] { tap(); }, Qt::QueuedConnection);
}

} // namespace VornDocKit
