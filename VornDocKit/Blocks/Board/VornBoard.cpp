/*
 * Draws a task board in one of two forms and turns mouse input on it into host callbacks.
 * VornBoard resolves a style from its props, and rebuild() then replaces the old content with
 * either the static skeleton or the lanes, stacked or in a sideways scrolling band. Cards, wells
 * and board meet through lane titles: a card puts its own title and its lane's into the drag
 * payload, the well under the pointer lights its title through setOverLane(), and a drop goes to
 * VornBoard::drop(), which calls onMove. A move shows on the board once the host hands over new
 * props.
 */
#include "VornDocKit/Blocks/Board/VornBoard.h"

#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocBindingPreview.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace BoardM = VornBoardMetrics;
using Platform::ViewKit::Shape;

namespace {

QColor boardRole(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

// Both lengths are divided by the width, so the width must not be zero. A dash of 4 and a gap of 3
// on a pen 2 wide become the pattern {2, 1.5}.
QPen dashedPen(const QColor& color, double width, double on, double off)
{
    QPen pen(color, width);
    // Qt counts a dash pattern in pen widths.
    pen.setDashPattern({on / width, off / width});
    // Flat caps end each dash at its stated length. Qt's default square cap would add half the pen
    // width at both ends and eat into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Text in one of the Mac chrome colours, resolved again whenever the scheme or the environment changes.
class ChromeLabel final : public QLabel {
public:
    ChromeLabel(const QString& text, const VornChromeColorStyle& color, QWidget* parent) : QLabel(text, parent), color_(color)
    {
        setTextFormat(Qt::PlainText);
        // The label is the connection's context object, so Qt drops the connection when a rebuild
        // deletes the label, while the shared ColorScheme lives on.
        QObject::connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, this, [this] { refresh(); });
        refresh();
    }

protected:
    bool event(QEvent* event) override
    {
        // The constructor resolves the colour before the label has reached its final place in the
        // widget tree. Showing, reparenting and environment changes therefore resolve it again,
        // ahead of QLabel's own handling.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange ||
            event->type() == Platform::ViewKit::Environment::changeEventType())
            refresh();
        return QLabel::event(event);
    }

private:
    void refresh()
    {
        const QColor color = color_.resolve(this);
        // Setting a palette sends a change event and repaints, so an unchanged colour stops here.
        // This matters because refresh() runs at every show.
        if (palette().color(QPalette::WindowText) == color) return;
        QPalette tinted = palette();
        tinted.setColor(QPalette::WindowText, color);
        setPalette(tinted);
    }

    VornChromeColorStyle color_;
};

QLabel* boardLabel(const QString& text, const QFont& font, const VornChromeColorStyle& color, QWidget* parent)
{
    auto* label = new ChromeLabel(text, color, parent);
    label->setFont(font);
    return label;
}

// The tracking is a fraction of the font size, turned here into the absolute spacing Qt takes:
// size 10 with tracking 0.05 puts 0.5 more between letters.
QFont trackedFont(double size, QFont::Weight weight, double tracking)
{
    QFont font = VornDocFonts::systemFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, size * tracking);
    return font;
}

// One skeleton column: the lane's title over two dashed empty wells on the inset ground.
class SkeletonColumn final : public QWidget {
public:
    SkeletonColumn(QString title, QWidget* parent) : QWidget(parent), title_(std::move(title))
    {
        setFixedWidth(int(BoardM::columnWidth));
        // Each well brings one wellSpacing above it, so the sum is top padding, title, then
        // spacing plus height per well, then bottom padding. wellRect() places the wells by the
        // same sum; change both together, or the last well no longer ends one padding above the
        // edge.
        setFixedHeight(int(std::ceil(2 * BoardM::columnPadding + titleHeight() +
                                     BoardM::wellsPerColumn * (BoardM::wellSpacing + BoardM::wellHeight))));
    }
    const QString& title() const { return title_; }
    static QFont titleFont() { return textStyleFont(TextStyle::footnote, QFont::DemiBold); }
    static qreal titleHeight() { return std::ceil(QFontMetricsF(titleFont()).height()); }
    // With a padding of 10, a title 16 high, a spacing of 8 and wells 40 high, well 0 starts at 10
    // + 16 + 8 = 34 and well 1 at 34 + 48 = 82.
    QRectF wellRect(int index) const
    {
        const qreal top = BoardM::columnPadding + titleHeight() + BoardM::wellSpacing + index * (BoardM::wellHeight + BoardM::wellSpacing);
        return QRectF(BoardM::columnPadding, top, width() - 2 * BoardM::columnPadding, BoardM::wellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(VornBoardStyle::columnRadius(theme.radiusChip)).fill(painter, rect(), boardRole(VornChromeRole::docInset, this));
        painter.setFont(titleFont());
        painter.setPen(inkColor(Ink::primary, VornDocEnvironment::of(this)));
        const QRectF titleBox(BoardM::columnPadding, BoardM::columnPadding, width() - 2 * BoardM::columnPadding, titleHeight());
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(titleFont()).elidedText(title_, Qt::ElideRight, titleBox.width()));
        painter.setPen(dashedPen(boardRole(VornChromeRole::separator, this), BoardM::dashWidth, BoardM::dashLength, BoardM::dashGap));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = VornBoardStyle::wellRadius(theme.radiusChip);
        // A stroke is centred on its path, so the rectangle is pulled in by half the pen width to
        // keep the whole dash inside wellRect().
        const qreal inset = BoardM::dashWidth / 2;
        for (int i = 0; i < BoardM::wellsPerColumn; ++i)
            painter.drawRoundedRect(wellRect(i).adjusted(inset, inset, -inset, -inset), radius, radius);
    }

private:
    QString title_;
};

// The square tile with the card's tag on its colour.
class TagTile final : public QWidget {
public:
    TagTile(QString tag, QColor color, QWidget* parent) : QWidget(parent), tag_(std::move(tag)), color_(color)
    {
        setObjectName(QStringLiteral("board.tile"));
        setFixedSize(int(BoardM::tileSize), int(BoardM::tileSize));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(BoardM::tileRadius).fill(painter, rect(), color_);
        painter.setPen(Qt::white);
        painter.setFont(trackedFont(BoardM::tileLabelSize, QFont::Black, BoardM::tileLabelTracking));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, tag_);
    }

private:
    QString tag_;
    QColor color_;
};

// The priority word on a soft accent capsule.
class PriorityPill final : public QWidget {
public:
    PriorityPill(QString word, QWidget* parent) : QWidget(parent), word_(std::move(word))
    {
        setObjectName(QStringLiteral("board.priority"));
        const QFontMetricsF metrics(font());
        // The size is fixed once, from the same font() and the same cut at 256 characters that
        // paintEvent() uses. If the two differed, the word would no longer fit its capsule.
        // Rounding up keeps a fractional text width from being clipped.
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(word_.left(256)) + 2 * BoardM::priorityPillPaddingHorizontal)),
                     int(std::ceil(metrics.height() + 2 * BoardM::priorityPillPaddingVertical)));
    }
    // Hides QWidget::font(), so the constructor and paintEvent() get the pill's own font whatever
    // font the widget inherits.
    static QFont font() { return VornDocFonts::systemFont(BoardM::priorityPillLabelSize, QFont::Bold); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::capsule().fill(painter, rect(), VornTheme::MacChrome::accentSoft.resolve(this));
        painter.setPen(VornTheme::MacChrome::accent.resolve(this));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, word_.left(256));
    }

private:
    QString word_;
};

// One card: tile, title and meta row on the Mac surface. Selects when the host binds it, drags its
// payload when the board takes moves.
class BoardCardView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // A card selects only when the style allows it and a callback was given. That test reads the
    // onSelect parameter before it is moved into onSelect_, which holds because selectable_ is
    // declared ahead of onSelect_; members are initialised in declaration order, so swapping the
    // two fields would break it.
    BoardCardView(const VornBoardCard& card, QString laneTitle, bool selectable, bool draggable,
                  std::function<void(const VornBoardCard&)> onSelect, QWidget* parent)
        : QWidget(parent), card_(card), laneTitle_(std::move(laneTitle)), selectable_(selectable && bool(onSelect)),
          draggable_(draggable), onSelect_(std::move(onSelect))
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("board.card"));
        auto* face = new QVBoxLayout(this);
        const int pad = int(BoardM::cardPadding);
        face->setContentsMargins(pad, pad, pad, pad);
        face->setSpacing(0);
        face->addWidget(new TagTile(card.tag, VornBoardStyle::tileColor(card.tagHex), this), 0, Qt::AlignLeft);
        face->addSpacing(int(BoardM::tileMarginBottom));
        QFont titleFont = VornDocFonts::systemFont(BoardM::titleSize, QFont::DemiBold);
        auto* title = boardLabel(card.title, titleFont, VornTheme::MacChrome::text, this);
        title->setObjectName(QStringLiteral("board.card.title"));
        title->setWordWrap(true);
        face->addWidget(title);
        face->addSpacing(int(BoardM::titleMarginBottom));
        auto* meta = new QHBoxLayout;
        meta->setSpacing(int(BoardM::metaGap));
        auto* metaText = boardLabel(card.meta.isEmpty() ? VornBoardStyle::unassignedMeta() : card.meta,
                                    VornDocFonts::systemFont(BoardM::metaSize),
                                    VornTheme::MacChrome::muted, this);
        metaText->setObjectName(QStringLiteral("board.card.meta"));
        meta->addWidget(metaText, 0, Qt::AlignVCenter);
        meta->addStretch(1);
        if (card.priority) meta->addWidget(new PriorityPill(*card.priority, this), 0, Qt::AlignVCenter);
        face->addLayout(meta);
        // As high as the title wraps at the lane's width: capped at the size hint, a two-line title would
        // be cut to the lines it takes at the label's own, wider, width.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        if (selectable_) {
            hand_ = new VornPointingHand(this);
            setAttribute(Qt::WA_Hover);
            setAccessibleDescription(VornBoardStyle::cardHint());
        }
    }

    const VornBoardCard& card() const { return card_; }
    bool hovering() const { return hovering_; }
    QAccessible::Role accessibleRole() const override { return selectable_ ? QAccessible::Button : QAccessible::StaticText; }
    QString accessibleLabel() const override { return card_.title; }
    // Assistive tools meet the card as one element named by its title, not as the separate labels
    // laid out inside it.
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Shape shape = Shape::rounded(BoardM::cardRadius);
        shape.fill(painter, rect(), VornTheme::MacChrome::surface.resolve(this));
        QColor border = VornTheme::MacChrome::border.resolve(this);
        if (hovering_ && selectable_) {
            border = VornTheme::MacChrome::accent.resolve(this);
            // Scales the accent's own alpha instead of replacing it: an alpha of 0.8 with a factor
            // of 0.5 gives 0.4.
            border.setAlphaF(float(border.alphaF() * BoardM::cardHoverBorderAlpha));
        }
        shape.strokeInside(painter, rect(), border, BoardM::cardBorderWidth);
    }
    void enterEvent(QEnterEvent*) override { setHovering(true); }
    void leaveEvent(QEvent*) override { setHovering(false); }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Remembers where a left press began. mouseMoveEvent() measures the drag distance from
        // this point, and mouseReleaseEvent() counts a tap only while it is set.
        if (event->button() == Qt::LeftButton) pressAt_ = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!draggable_ || !pressAt_ || !(event->buttons() & Qt::LeftButton)) return;
        // Below the platform's drag distance the press can still end as a tap, so a slight slip of
        // the hand while clicking still selects. The Manhattan length adds both axes: 6 across and
        // 5 down count as 11.
        if ((event->position().toPoint() - *pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
        // Cleared before the drag runs, so a release that arrives afterwards is not taken for a
        // tap and further moves do not start a second drag.
        pressAt_.reset();
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        // The payload is made from two titles, the card's and its lane's, and not from the card's
        // id. It goes out twice: as plain text, and under the board's own type, the one LaneWell
        // looks for. VornBoard::drop() decodes it again.
        const QString payload = VornBoardStyle::encodeMove(card_.title, laneTitle_);
        data->setText(payload);
        data->setData(QString::fromLatin1(vornBoardMoveMimeType), payload.toUtf8());
        drag->setMimeData(data);
        drag->setPixmap(grab());
        drag->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Worked out before the reset below, which would make it false. A press that turned into a
        // drag, or a release outside the card, is no tap.
        const bool tapped = pressAt_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressAt_.reset();
        // The queued call holds its own copies of the callback and the card, so it reads no member
        // of this widget when it runs. With the widget as context, Qt discards the call if the
        // widget is destroyed first.
        if (tapped && selectable_) {
            // From the event loop: the host may rebuild the board (this card with it) when it opens the card.
            QMetaObject::invokeMethod(this, [select = onSelect_, card = card_] { select(card); }, Qt::QueuedConnection);
        }
    }

private:
    void setHovering(bool hovering)
    {
        hovering_ = hovering;
        // hand_ exists only on a card that selects, hence the test; hovering_ is tracked on the
        // others too, where paintEvent() leaves the border as it is.
        if (hand_) hand_->setWanted(VornPointingHand::wanted(hovering, selectable_));
        update();
    }

    VornBoardCard card_;
    QString laneTitle_;
    bool selectable_;
    bool draggable_;
    std::function<void(const VornBoardCard&)> onSelect_;
    VornPointingHand* hand_ = nullptr;
    bool hovering_ = false;
    std::optional<QPoint> pressAt_;
};

// A lane's well: its cards or "No tasks", lit while a card is dragged over a lane of its title.
class LaneWell final : public QWidget {
public:
    LaneWell(VornBoard* board, QString laneTitle, bool takesDrops, QWidget* parent)
        : QWidget(parent), board_(board), laneTitle_(std::move(laneTitle))
    {
        setObjectName(QStringLiteral("board.well"));
        // Follows the style's isDraggable, so wells accept drops exactly when the cards can be
        // dragged. Without it Qt sends the well no drag events and the highlight never appears.
        setAcceptDrops(takesDrops);
        setMinimumHeight(int(BoardM::cardsMinHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // overLane() is optional, and an empty optional differs from any title, so with no drag in
        // progress the well paints nothing of its own.
        if (board_->overLane() != laneTitle_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The dashed outline runs 1 inside the filled shape, and its radius is smaller by the same
        // 1, which keeps the two curves parallel.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(VornTheme::MacChrome::accentSoft.resolve(this));
        painter.drawRoundedRect(QRectF(rect()), BoardM::cardsRadius, BoardM::cardsRadius);
        painter.setPen(dashedPen(VornTheme::MacChrome::accent.resolve(this), BoardM::dropOutlineWidth, BoardM::dropOutlineDash,
                                 BoardM::dropOutlineDash));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, BoardM::cardsRadius - 1, BoardM::cardsRadius - 1);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Returning without accepting refuses the drag, so this well neither lights up nor
        // receives its drop.
        if (!event->mimeData()->hasFormat(QString::fromLatin1(vornBoardMoveMimeType))) return;
        event->acceptProposedAction();
        board_->setOverLane(laneTitle_);
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        // Puts out the highlight only while it is still this lane's, so a leave cannot clear a
        // title that another well has set since.
        if (board_->overLane() == laneTitle_) board_->setOverLane(std::nullopt);
    }
    void dropEvent(QDropEvent* event) override
    {
        const QString payload = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(vornBoardMoveMimeType)));
        // The board decides. A refused drop is ignored, so the drag does not report a completed
        // move to its source.
        if (board_->drop(payload, laneTitle_)) event->acceptProposedAction();
        else event->ignore();
    }

private:
    VornBoard* board_;
    QString laneTitle_;
};

// With stretch set, the lane is as high as its cards and has no side padding, for the stacked
// board. Otherwise the well sits in a scroll area of its own that takes the height left under the
// head, so a long lane scrolls without moving its neighbours.
QWidget* laneView(VornBoard* board, const VornBoardLane& lane, const VornBoardStyle& style, bool stretch,
                  const std::function<void(const VornBoardCard&)>& onSelect, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setAccessibleName(lane.title);
    auto* column = new QVBoxLayout(view);
    const int side = stretch ? 0 : int(BoardM::lanePaddingHorizontal);
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(int(BoardM::headPaddingHorizontal), int(BoardM::headPaddingTop), int(BoardM::headPaddingHorizontal),
                             int(BoardM::headPaddingBottom));
    head->setSpacing(int(BoardM::laneHeadGap));
    auto* title = boardLabel(lane.title, trackedFont(BoardM::headSize, QFont::Bold, BoardM::headTracking),
                             VornTheme::MacChrome::muted, view);
    title->setObjectName(QStringLiteral("board.lane.title"));
    head->addWidget(title);
    head->addStretch(1);
    // Tests whether a count was given, not whether it is above zero: a count of 0 is drawn as "0",
    // and a lane without one shows its title alone.
    if (lane.count) {
        auto* count = boardLabel(QString::number(*lane.count), VornDocFonts::systemFont(BoardM::headSize, QFont::DemiBold),
                                 VornTheme::MacChrome::faint, view);
        count->setObjectName(QStringLiteral("board.lane.count"));
        head->addWidget(count);
    }
    column->addLayout(head);

    // Made without a parent, since its place depends on the branch below. Either
    // column->addWidget() or scroller->setWidget() adopts it, and with that takes over its
    // deletion.
    auto* well = new LaneWell(board, lane.title, style.isDraggable, nullptr);
    auto* cards = new QVBoxLayout(well);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(int(BoardM::cardsGap));
    if (lane.cards.isEmpty()) {
        auto* empty = boardLabel(VornBoardStyle::emptyLaneSentence(), VornDocFonts::systemFont(BoardM::emptySize),
                                 VornTheme::MacChrome::faint, well);
        empty->setObjectName(QStringLiteral("board.empty"));
        empty->setContentsMargins(int(BoardM::emptyPaddingHorizontal), int(BoardM::emptyPaddingVertical),
                                  int(BoardM::emptyPaddingHorizontal), int(BoardM::emptyPaddingVertical));
        cards->addWidget(empty);
    }
    for (const VornBoardCard& card : lane.cards)
        cards->addWidget(new BoardCardView(card, lane.title, style.isSelectable, style.isDraggable, onSelect, well));
    // Takes up the spare height when the scroll area makes the well taller than its cards, so the
    // cards stay at the top instead of spreading out.
    cards->addStretch(1);
    if (stretch) {
        column->addWidget(well);
    } else {
        auto* scroller = new QScrollArea(view);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setWidgetResizable(true);
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setWidget(well);
        // Has to follow setWidget(), which switches the well's background filling on.
        well->setAutoFillBackground(false);
        column->addWidget(scroller, 1);
    }
    return view;
}

} // namespace

VornBoard::VornBoard(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("board"));
    Platform::ViewKit::AccessibleControl::install();
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

// overLane_ is cleared directly and not through setOverLane(), because the wells that call would
// repaint are deleted by rebuild() straight after.
void VornBoard::setProps(Props props)
{
    props_ = std::move(props);
    overLane_.reset();
    rebuild();
}

// Resolved afresh at each call with nothing cached, so layout, painting and accessibility always
// follow the current props_. Of the two callbacks, resolve() learns only whether they are bound.
VornBoardStyle VornBoard::style() const
{
    return VornBoardStyle::resolve(props_.lanes, props_.source, props_.cardTemplate, props_.stacked, props_.skeleton, props_.preload,
                                   bool(props_.onMove), bool(props_.onSelect));
}

QAccessible::Role VornBoard::accessibleRole() const
{
    return style().mode == VornBoardMode::skeleton ? QAccessible::StaticText : QAccessible::Grouping;
}

QString VornBoard::accessibleLabel() const
{
    const VornBoardStyle resolved = style();
    return resolved.mode == VornBoardMode::skeleton ? resolved.accessibilityLabel : resolved.label;
}

// An unchanged title returns early, which spares the repaints. Otherwise all wells repaint,
// because one has to go dark while another lights up; each compares the title with its own in
// paintEvent().
void VornBoard::setOverLane(std::optional<QString> title)
{
    if (title == overLane_) return;
    overLane_ = std::move(title);
    for (QWidget* well : findChildren<QWidget*>(QStringLiteral("board.well"))) well->update();
}

bool VornBoard::drop(const QString& payload, const QString& laneTitle)
{
    // Comes before the checks so that a refused drop also puts the highlight out. A drop is not
    // followed by a leave event that would do it.
    setOverLane(std::nullopt);
    if (!props_.onMove) return false;
    const std::optional<VornBoardMove> move = VornBoardStyle::decodeMove(payload, laneTitle);
    // Refuses a payload that does not decode, and a drop on the lane the card came from. Lanes are
    // compared by title, so moving a card between two lanes both called "Doing" is refused as
    // well.
    if (!move || move->fromColumn == laneTitle) return false;
    // The host may rebuild the board from its callback: call a copy.
    const auto onMove = props_.onMove;
    // laneTitle may refer to a string inside the well that took the drop. If the host calls
    // setProps() from here, that well is deleted, so nothing after this call may read laneTitle.
    onMove(*move);
    return true;
}

void VornBoard::rebuild()
{
    // Deleting the content widget takes all its children with it, so the pointers below would
    // dangle and are cleared at once. band_ matters most: layoutScrollingLanes() reads a null
    // there as "no scrolling band", which is how the skeleton and the stacked board stay out of
    // it.
    delete content_;
    content_ = nullptr;
    head_ = nullptr;
    template_ = nullptr;
    band_ = nullptr;
    bandRow_ = nullptr;
    laneViews_.clear();
    content_ = new QWidget(this);
    layout_->addWidget(content_);
    const VornBoardStyle resolved = style();
    if (resolved.mode == VornBoardMode::skeleton) buildSkeleton(resolved);
    else buildLanes(resolved);
    // Runs after the build so that the new children are there when the scheme is applied.
    applyScheme(this);
    update();
}

void VornBoard::buildSkeleton(const VornBoardStyle& resolved)
{
    auto* column = new QVBoxLayout(content_);
    const int pad = int(BoardM::padding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(int(BoardM::spacing));
    head_ = new VornDocBindingHead(content_);
    head_->setLabel(VornBoardStyle::headSymbol(), resolved.label);
    head_->setSource(resolved.sourceLine.value_or(QString()));
    column->addWidget(head_);

    auto* strip = new QScrollArea(content_);
    strip->setObjectName(QStringLiteral("board.columns"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->viewport()->setAutoFillBackground(false);
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(int(BoardM::spacing));
    for (qsizetype i = 0; i < props_.lanes.size(); ++i) {
        auto* view = new SkeletonColumn(props_.lanes[i].title, row);
        view->setObjectName(QStringLiteral("board.column.%1").arg(i));
        columns->addWidget(view, 0, Qt::AlignTop);
        laneViews_ << view;
    }
    columns->addStretch(1);
    // The strip is not set to resize its widget, so the row keeps the size it gets here instead of
    // being squeezed to the strip's width.
    row->adjustSize();
    strip->setWidget(row);
    // Any column can give the height, since it comes from the metrics and the title font and not
    // from the title's text. With no lanes there is no first column, and the strip closes to 0.
    strip->setFixedHeight(laneViews_.isEmpty() ? 0 : laneViews_.first()->height());
    column->addWidget(strip);

    template_ = new VornDocFootnote(QStringLiteral("curlybraces"), true, content_);
    template_->setObjectName(QStringLiteral("board.template"));
    template_->setText(resolved.templateText.value_or(QString()));
    template_->setVisible(resolved.templateText.has_value());
    column->addWidget(template_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void VornBoard::buildLanes(const VornBoardStyle& resolved)
{
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    if (resolved.isStacked) {
        column->setSpacing(int(BoardM::cardsGap));
        for (qsizetype i = 0; i < props_.lanes.size(); ++i) {
            QWidget* view = laneView(this, props_.lanes[i], resolved, true, props_.onSelect, content_);
            view->setObjectName(QStringLiteral("board.lane.%1").arg(i));
            column->addWidget(view);
            laneViews_ << view;
        }
        column->addSpacing(int(BoardM::scrollportPaddingBottom));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        // Leaves before band_ is made, so later resizes do not touch the stacked lanes and the
        // layout alone sets their widths.
        return;
    }
    band_ = new QScrollArea(content_);
    band_->setObjectName(VornBoardStyle::bandIdentifier());
    band_->setFrameShape(QFrame::NoFrame);
    band_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    band_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    band_->viewport()->setAutoFillBackground(false);
    band_->setMinimumHeight(int(BoardM::scrollportMinHeight));
    bandRow_ = new QWidget;
    bandRow_->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(bandRow_);
    row->setContentsMargins(int(BoardM::scrollportPaddingHorizontal), 0, int(BoardM::scrollportPaddingHorizontal),
                            int(BoardM::scrollportPaddingBottom));
    row->setSpacing(0);
    for (qsizetype i = 0; i < props_.lanes.size(); ++i) {
        QWidget* view = laneView(this, props_.lanes[i], resolved, false, props_.onSelect, bandRow_);
        view->setObjectName(QStringLiteral("board.lane.%1").arg(i));
        row->addWidget(view);
        laneViews_ << view;
    }
    row->addStretch(1);
    band_->setWidget(bandRow_);
    column->addWidget(band_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A rebuild need not change the board's size, so no resize event can be relied on to give the
    // new lanes their widths.
    layoutScrollingLanes();
}

void VornBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutScrollingLanes();
}

void VornBoard::layoutScrollingLanes()
{
    if (!band_) return;
    // The lanes share the offered width between the insets, none narrower than the least lane width.
    const int available = std::max(width(), 0);
    // The cast drops fractions, so rounding cannot add up over the lanes and push the row past the
    // width they share.
    const int lane = int(VornBoardStyle::laneWidth(available, int(laneViews_.size())));
    for (QWidget* view : laneViews_) view->setFixedWidth(lane);
    const int height = std::max(int(BoardM::scrollportMinHeight), band_->viewport()->height());
    // The row is as wide as the board or as its lanes need, whichever is more. Three lanes of 300
    // with insets of 10 need 920: in a board 800 wide the band scrolls, in one 1000 wide the row
    // fills it.
    const int rowWidth = std::max(available, int(laneViews_.size()) * lane + 2 * int(BoardM::scrollportPaddingHorizontal));
    bandRow_->resize(rowWidth, height);
}

void VornBoard::paintEvent(QPaintEvent*)
{
    // The live lanes get no ground of their own from the board; only the skeleton sits on a filled
    // card shape.
    if (style().mode != VornBoardMode::skeleton) return;
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    theme.cardShape().fill(painter, rect(), boardRole(VornChromeRole::docCard, this));
}

} // namespace VornDocKit
