/*
 * Draws the list preview as a card with a column of child widgets: head, chip strip, skeleton and
 * three footnotes. The constructor creates the children once; after that each change of props goes
 * through refresh(), which resolves them into a VornListStyle, pushes the result into the children
 * and hides the ones with nothing to show. The chip row and the skeleton work out their geometry
 * in functions shared by painting and by the public rectangle getters, so a caller measures what
 * is drawn. Theme radii and colours are read at paint time, not stored.
 */
#include "VornDocKit/Blocks/List/VornList.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocBindingPreview.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace ListM = VornListMetrics;
using Platform::ViewKit::Shape;

namespace {

QColor listRole(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

QColor faded(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QFont listMetaFont(std::optional<QFont::Weight> weight = std::nullopt)
{
    QFont font = VornDocTypography::meta();
    if (weight) font.setWeight(*weight);
    return font;
}

// One chip per filter on a strip that pans sideways; the chips' corners follow the theme at paint time.
class ListChipRow final : public QWidget {
public:
    explicit ListChipRow(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("list.chips.row")); }

    // Only stores the filters and asks for a repaint. The scroll area does not resize this row, so
    // the caller has to give it its new sizeHint afterwards, as refresh() does.
    void setFilters(QStringList filters)
    {
        if (filters == filters_) return;
        filters_ = std::move(filters);
        updateGeometry();
        update();
    }
    // Lays the chips from the left at their natural width, with no wrapping or eliding. Text 30.2
    // wide is rounded up to 31 before both side paddings are added, and the next chip starts one
    // chipSpacing after that.
    QList<QRectF> rects() const
    {
        // Must be the font paintEvent sets, or the text would no longer fit the chip measured for
        // it.
        const QFontMetricsF metrics(listMetaFont());
        const qreal height = chipHeight();
        QList<QRectF> rects;
        qreal left = 0;
        for (const QString& filter : filters_) {
            const qreal width = std::ceil(metrics.horizontalAdvance(filter)) + 2 * ListM::chipPaddingHorizontal;
            rects << QRectF(left, 0, width, height);
            left += width + ListM::chipSpacing;
        }
        return rects;
    }
    static qreal chipHeight() { return std::ceil(QFontMetricsF(listMetaFont()).height() + 2 * ListM::chipPaddingVertical); }
    QSize sizeHint() const override
    {
        const QList<QRectF> all = rects();
        // Takes the right edge of the last chip, so the spacing added after it is not counted.
        // With no filters the row is 0 wide but keeps its height.
        return {all.isEmpty() ? 0 : int(std::ceil(all.last().right())), int(chipHeight())};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        // From the threshold radius upwards the chip becomes a capsule, whose ends follow its
        // height; below it the theme's radius is used as it is.
        const Shape shape = theme.radiusChip >= ListM::capsuleFromRadius ? Shape::capsule() : Shape::rounded(theme.radiusChip);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(listMetaFont());
        const QList<QRectF> all = rects();
        for (qsizetype i = 0; i < all.size(); ++i) {
            shape.fill(painter, all[i], faded(theme.accent, ListM::chipFillAlpha));
            painter.setPen(theme.accent);
            painter.drawText(all[i], Qt::AlignCenter | Qt::TextSingleLine, filters_[i]);
        }
    }

private:
    QStringList filters_;
};

// The rows a host would fill, as placeholder bars in the mode's shape: two framed cards, a framed table
// of a header and two rows, or three bare lines.
class ListSkeleton final : public QWidget {
public:
    explicit ListSkeleton(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("list.skeleton"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setDisplay(VornListDisplay display)
    {
        // The mode decides the height, so a change has to set the fixed height again as well as
        // repaint.
        if (display == display_) return;
        display_ = display;
        setFixedHeight(int(std::ceil(contentHeight())));
        update();
    }
    // Sets the height for the card mode the skeleton starts in. setDisplay cannot do this, since
    // it returns early when asked for the mode already held.
    void init() { setFixedHeight(int(std::ceil(contentHeight()))); }

    struct Bar {
        QRectF rect;
        double weight = 1;
        double alpha = 1;
    };
    struct Frame {
        QRectF rect;
    };
    struct Divider {
        QRectF rect;
        double alpha = 1;
    };
    struct Layout {
        QList<Frame> frames;
        QList<Divider> dividers;
        QList<Bar> bars;
    };

    // Bars laid across the full row and scaled by their weight from the leading edge when drawn.
    Layout layoutAt(qreal width) const
    {
        Layout plan;
        // One weight stands for one row or card, so the length of this list sets how many are laid
        // out.
        const QList<double> weights = VornListDisplays::skeletonWeights(display_);
        const qreal rowInner = width - 2 * ListM::rowPaddingHorizontal;
        switch (display_) {
        case VornListDisplay::card: {
            qreal top = 0;
            const qreal cardHeight = 2 * ListM::cardPadding + ListM::skeletonBoldHeight + ListM::cardSpacing + ListM::skeletonHeight;
            // Only the number of weights matters for cards. Both bars get weight 1, and the title
            // is shortened by a fixed width instead.
            for (qsizetype i = 0; i < weights.size(); ++i) {
                plan.frames << Frame{QRectF(0, top, width, cardHeight)};
                const qreal inner = width - 2 * ListM::cardPadding;
                // On a narrow view the title bar shrinks to the card's inner width and does not
                // run past its padding.
                plan.bars << Bar{QRectF(ListM::cardPadding, top + ListM::cardPadding, std::min(ListM::skeletonTitleWidth, inner),
                                        ListM::skeletonBoldHeight),
                                 1, 1};
                plan.bars << Bar{QRectF(ListM::cardPadding, top + ListM::cardPadding + ListM::skeletonBoldHeight + ListM::cardSpacing,
                                        inner, ListM::skeletonHeight),
                                 1, ListM::cardBodyAlpha};
                // The gap is added after the last card too, but nothing reads top after the loop,
                // so the content still ends at the last frame.
                top += cardHeight + ListM::rowSpacing;
            }
            break;
        }
        case VornListDisplay::table: {
            qreal top = 0;
            for (qsizetype i = 0; i < weights.size(); ++i) {
                if (i > 0) {
                    // A divider comes before each row but the first and takes 1 of height itself.
                    // The one under the header keeps its full alpha, the later ones are fainter.
                    plan.dividers << Divider{QRectF(0, top, width, 1), i == 1 ? 1.0 : ListM::skeletonDividerAlpha};
                    top += 1;
                }
                const bool bold = i == 0;
                const qreal height = bold ? ListM::skeletonBoldHeight : ListM::skeletonHeight;
                plan.bars << Bar{QRectF(ListM::rowPaddingHorizontal, top + ListM::rowPaddingVertical, rowInner, height), weights[i],
                                 bold ? 1.0 : ListM::skeletonLineAlpha};
                top += height + 2 * ListM::rowPaddingVertical;
            }
            // Added last because its height is the sum of the rows. It still lies beneath them,
            // since paintEvent fills frames before dividers and bars.
            plan.frames << Frame{QRectF(0, 0, width, top)};
            break;
        }
        case VornListDisplay::compact: {
            qreal top = 0;
            for (qsizetype i = 0; i < weights.size(); ++i) {
                plan.bars << Bar{QRectF(ListM::rowPaddingHorizontal, top + ListM::rowPaddingVertical, rowInner, ListM::skeletonHeight),
                                 weights[i], ListM::skeletonLineAlpha};
                top += ListM::skeletonHeight + 2 * ListM::rowPaddingVertical + ListM::compactRowSpacing;
            }
            break;
        }
        }
        return plan;
    }
    qreal contentHeight() const
    {
        // Any width would do: the layout's vertical positions do not depend on it, only bar and
        // frame widths do.
        const Layout plan = layoutAt(200);
        qreal bottom = 0;
        for (const Frame& frame : plan.frames) bottom = std::max(bottom, frame.rect.bottom());
        // Compact rows have no frame, so the padding under the last bar has to be added here. For
        // a table the sum equals the frame's bottom, and for cards the frame already reaches lower
        // than the bars.
        for (const Bar& bar : plan.bars)
            bottom = std::max(bottom, bar.rect.bottom() + (display_ == VornListDisplay::card ? 0 : ListM::rowPaddingVertical));
        return bottom;
    }
    // Applies each weight to its bar's width and keeps the left edge: a bar 100 wide with weight
    // 0.6 is drawn 60 wide. The order is that of layoutAt.
    QList<QRectF> drawnBars() const
    {
        QList<QRectF> bars;
        for (const Bar& bar : layoutAt(width()).bars) {
            QRectF drawn = bar.rect;
            drawn.setWidth(drawn.width() * bar.weight);
            bars << drawn;
        }
        return bars;
    }
    QSize sizeHint() const override { return {int(ListM::skeletonTitleWidth + 2 * ListM::cardPadding), int(std::ceil(contentHeight()))}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        const Shape frame = Shape::rounded(VornListStyle::skeletonFrameRadius(theme.radiusChip));
        const Shape bar = Shape::rounded(ListM::skeletonCornerRadius);
        const QColor inset = listRole(VornChromeRole::docInset, this);
        const QColor line = listRole(VornChromeRole::separator, this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Layout plan = layoutAt(width());
        for (const Frame& each : plan.frames) frame.fill(painter, each.rect, inset);
        for (const Divider& each : plan.dividers) painter.fillRect(each.rect, faded(line, each.alpha));
        // drawnBars lays out again at the same width, so index i means the same bar in both lists
        // and its alpha can be taken from plan.
        const QList<QRectF> drawn = drawnBars();
        for (qsizetype i = 0; i < drawn.size(); ++i) bar.fill(painter, drawn[i], faded(line, plan.bars[i].alpha));
    }

private:
    VornListDisplay display_ = VornListDisplay::card;
};

} // namespace

VornList::VornList(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("list"));
    Platform::ViewKit::AccessibleControl::install();
    const int padding = int(ListM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(int(ListM::spacing));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    head_ = new VornDocBindingHead(this);
    layout_->addWidget(head_);

    // Created without a parent; adding it to the layout below makes this widget its owner.
    chips_ = new QScrollArea;
    chips_->setObjectName(QStringLiteral("list.chips"));
    chips_->setFrameShape(QFrame::NoFrame);
    chips_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps its own width, so long filter lists run past the viewport and scroll instead
    // of being squeezed. In return refresh() must resize the row by hand.
    chips_->setWidgetResizable(false);
    chips_->viewport()->setAutoFillBackground(false);
    chips_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    chips_->setWidget(new ListChipRow(chips_));
    // A scroll area fills the widget it takes with its palette's window colour, which would lay a light
    // band under the chips on a dark ground: the chips draw on the list's own ground.
    chips_->widget()->setAutoFillBackground(false);
    chips_->setFixedHeight(int(ListChipRow::chipHeight()));
    chips_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout_->addWidget(chips_);

    auto* skeleton = new ListSkeleton(this);
    skeleton->init();
    skeleton_ = skeleton;
    layout_->addWidget(skeleton_);

    // Starts without a symbol because the symbol depends on the sort and is set in refresh().
    sort_ = new VornDocFootnote(QString(), false, this);
    sort_->setObjectName(QStringLiteral("list.sort"));
    layout_->addWidget(sort_);
    stream_ = new VornDocFootnote(QStringLiteral("dot.radiowaves.left.and.right"), false, this);
    stream_->setObjectName(QStringLiteral("list.stream"));
    layout_->addWidget(stream_);
    template_ = new VornDocFootnote(QStringLiteral("curlybraces"), true, this);
    template_->setObjectName(QStringLiteral("list.template"));
    layout_->addWidget(template_);

    // Has to come after all the children are created, since it writes to every one of them.
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

// Equal props return early, so handing over an unchanged block causes no relayout or repaint.
void VornList::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

// Resolved anew on each call and never cached, so the accessible label, which reads it too, cannot
// lag behind the props.
VornListStyle VornList::style() const
{
    return VornListStyle::resolve(props_.source, props_.display, props_.filters, props_.sortField, props_.sortDescending,
                                  props_.preload, props_.stream, props_.onSelect, props_.itemTemplate);
}

QLabel* VornList::headLabel() const { return head_->label(); }

VornDocLineLimitedText* VornList::sourceName() const { return head_->source(); }

// The cast holds because the constructor is the only place that sets the strip's widget. The row's
// type is local to this file, which is why the class exposes rectangles and not the row.
QList<QRectF> VornList::chipRects() const { return static_cast<const ListChipRow*>(chips_->widget())->rects(); }

QList<QRectF> VornList::skeletonBars() const { return static_cast<const ListSkeleton*>(skeleton_)->drawnBars(); }

void VornList::refresh()
{
    const VornListStyle resolved = style();
    head_->setLabel(resolved.symbol, resolved.label);
    head_->setSource(resolved.source);
    auto* chipRow = static_cast<ListChipRow*>(chips_->widget());
    chipRow->setFilters(resolved.filters);
    // Needs the new filters in place first, as the size hint is measured from them.
    chipRow->resize(chipRow->sizeHint());
    chips_->setVisible(!resolved.filters.isEmpty());
    static_cast<ListSkeleton*>(skeleton_)->setDisplay(resolved.display);
    sort_->setSymbol(resolved.sortSymbol);
    // A missing sentence becomes empty text on a hidden footnote. The layout skips hidden widgets,
    // so no gap is left, and the accessor still returns a valid object.
    sort_->setText(resolved.sortSentence.value_or(QString()));
    sort_->setVisible(resolved.sortSentence.has_value());
    stream_->setText(resolved.streamSentence.value_or(QString()));
    stream_->setVisible(resolved.streamSentence.has_value());
    template_->setText(resolved.templateLine.value_or(QString()));
    template_->setVisible(resolved.templateLine.has_value());
    update();
}

void VornList::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    theme.cardShape().fill(painter, rect(), listRole(VornChromeRole::docCard, this));
}

} // namespace VornDocKit
