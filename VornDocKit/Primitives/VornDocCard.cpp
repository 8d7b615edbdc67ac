/*
 * Builds cards from measured parts and paints them. A card is filled in one pass: showFrame() or
 * showPlacard() empties the column, the add calls append widgets, and finish() applies the scheme
 * and asks for a new size and a repaint. CardColumn stacks those widgets, while the head and the
 * chip rows are single widgets that hold a list of measured pieces, each with its box, and draw
 * them themselves. Their sizes are worked out as content arrives, but their colours are looked up
 * at paint time. Whether the card is framed decides both what it paints and how it presents itself
 * to accessibility.
 */
#include "VornDocKit/Primitives/VornDocCard.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QLayout>
#include <QtMath>
#include <QPaintEvent>
#include <QPainter>

#include <optional>

namespace VornDocKit {

namespace {

// The card's column: its parts stacked top down `spacing()` apart inside the margins, each as wide as the
// column (or as its own maximum allows, from the leading edge) and as tall as its height for that width, or
// its size hint's height when it has none; the room left over stays below the last part. That is what a
// vertical box with a trailing stretch gives the same parts, placed by hand: no box set-up and share-out of
// room at every change, and a part's height is asked once per width, at the width it is placed at (a box
// sums its parts at the column's width even where a part is capped narrower). Limits and hints come from
// the parts' layout items, which keep them until a part changes, as a box reads them. Qt still drives it
// as a layout, so a part's new hints, a hidden card drawn into a picture and a card shown later are placed
// as before.
class CardColumn final : public QLayout {
public:
    explicit CardColumn(QWidget* card) : QLayout(card) {}
    // The qualified call says openly that virtual dispatch stops at this class during destruction.
    // Only the layout items are deleted here; the widgets belong to the card as its children.
    ~CardColumn() override
    {
        while (QLayoutItem* item = CardColumn::takeAt(0)) delete item;
    }

    // QLayout::addWidget() wraps a widget in an item and passes it here, and the column owns the
    // item from then on. An item that is not empty must hold a widget, because place() and
    // setGeometry() use item->widget() without a check.
    void addItem(QLayoutItem* item) override
    {
        items_.append(item);
        invalidate();
    }
    int count() const override { return int(items_.size()); }
    // value() returns null past the end, which is how Qt's own walks over a layout know to stop.
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        // Null for a bad index ends the loops that take item 0 until none is left, in the
        // destructor and in VornDocCard::clear().
        if (index < 0 || index >= items_.size()) return nullptr;
        QLayoutItem* item = items_.takeAt(index);
        invalidate();
        return item;
    }
    void invalidate() override
    {
        // Without this reset, heightForWidth() asked again at the same width would return the sum
        // from before the change. The base call also clears the stored rectangle, which the early
        // return in setGeometry() depends on.
        measuredWidth_ = -1;
        QLayout::invalidate();
    }

    // The leftover room is the column's to give, so a card grows downwards in its host as the stretch let
    // it; sideways only when a part does.
    Qt::Orientations expandingDirections() const override
    {
        Qt::Orientations directions = Qt::Vertical;
        for (QLayoutItem* item : items_)
            if (!item->isEmpty() && item->expandingDirections() & Qt::Horizontal) directions |= Qt::Horizontal;
        return directions;
    }

    bool hasHeightForWidth() const override
    {
        return std::any_of(items_.begin(), items_.end(), [](QLayoutItem* item) { return item->hasHeightForWidth(); });
    }

    int heightForWidth(int width) const override
    {
        // -1 is Qt's answer for a layout whose height does not depend on its width.
        if (!hasHeightForWidth()) return -1;
        // One width is remembered, since Qt tends to ask for the same one repeatedly. With margins
        // of 12, a gap of 8 and slots of 20 and 30 the sum is 24 + 20 + 8 + 30 = 82. A hidden part
        // adds neither its height nor a gap.
        if (width != measuredWidth_) {
            const QMargins margins = contentsMargins();
            const int inner = width - margins.left() - margins.right();
            int height = margins.top() + margins.bottom();
            bool first = true;
            for (QLayoutItem* item : items_) {
                if (item->isEmpty()) continue;
                if (!first) height += gap();
                first = false;
                height += place(item, inner).slot;
            }
            measuredWidth_ = width;
            measuredHeight_ = height;
        }
        return measuredHeight_;
    }

    // The hints are the parts' own, as their layout items give them (and keep until a part changes): the
    // sums and bounds a box makes of them.
    QSize sizeHint() const override
    {
        int width = 0, height = 0, least = 0, parts = 0;
        std::optional<int> most;
        bool expanding = false;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            const QSize hint = item->sizeHint();
            width = std::max(width, hint.width());
            height += hint.height();
            least = std::max(least, item->minimumSize().width());
            // The widest the column may be: the widest part that grows sideways, else the narrowest part.
            const int widest = item->maximumSize().width();
            const bool expands = item->expandingDirections() & Qt::Horizontal;
            // The first part that grows sideways replaces the bound gathered so far, and from then
            // on parts that do not grow are ignored. Fixed parts with maximums 300 and 200 give
            // 200; a growing part of 500 makes it 500; a later fixed part of 100 leaves it at 500.
            if (expanding) {
                if (expands) most = std::max(*most, widest);
            } else if (expands || !most) {
                most = widest;
            } else {
                most = std::min(*most, widest);
            }
            expanding = expanding || expands;
            ++parts;
        }
        if (parts > 1) height += gap() * (parts - 1);
        width = std::max(width, least);
        // A minimum beats a maximum: with `least` at 150 and `most` at 100, the width is capped at
        // 150.
        if (most) width = std::min(width, std::max(*most, least));
        const QMargins margins = contentsMargins();
        return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
    }

    // Parts stack, so their minimum heights add up while only the widest minimum width counts:
    // 80x20 and 120x30 with a gap of 8 need 120x58 before margins.
    QSize minimumSize() const override
    {
        int width = 0, height = 0, parts = 0;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            const QSize least = item->minimumSize();
            width = std::max(width, least.width());
            height += least.height();
            ++parts;
        }
        if (parts > 1) height += gap() * (parts - 1);
        const QMargins margins = contentsMargins();
        return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
    }

    void setGeometry(const QRect& rect) override
    {
        // invalidate() has cleared the stored rectangle if a part changed, so an equal rectangle
        // means that the parts already stand where they should.
        if (rect == geometry()) return;
        QLayout::setGeometry(rect);
        const QRect inner = rect.marginsRemoved(contentsMargins());
        int top = inner.top();
        bool first = true;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            if (!first) top += gap();
            first = false;
            const Placed placed = place(item, inner.width());
            // The widget is placed directly rather than through its item, so an alignment set on
            // the item has no effect.
            item->widget()->setGeometry(QRect(QPoint(inner.left(), top), placed.size));
            // The slot moves the next part down, not the height of the box, so the parts end where
            // heightForWidth() counted them to end.
            top += placed.slot;
        }
    }

private:
    struct Placed {
        // The height the part takes in the column, and its own size in that room.
        int slot = 0;
        QSize size;
    };

    // spacing() can be negative when none was set and the style names no single value; clamping
    // keeps parts from overlapping.
    int gap() const { return std::max(0, spacing()); }

    // Where a part goes at the column's inner width: within its limits, as tall as its height for the width
    // it gets, or as its hint.
    static Placed place(QLayoutItem* item, int width)
    {
        QWidget* part = item->widget();
        const QSize most = item->maximumSize();
        Placed placed;
        if (part->hasHeightForWidth()) {
            // Measured at the width the part really gets: in a column of 300, a part capped at 200
            // is asked for its height at 200, where its text may wrap onto more lines. The part's
            // minimum width wins over both.
            const int measured = std::max(item->minimumSize().width(), std::min(width, most.width()));
            // A part with a layout of its own is measured through that layout, margins included,
            // because QWidget::heightForWidth() may be overridden or answer -1 on its own.
            int height = part->layout() ? part->layout()->totalHeightForWidth(measured) : part->heightForWidth(measured);
            // The minimum is applied last, so it wins if the two limits conflict.
            height = std::max(std::min(height, part->maximumHeight()), part->minimumHeight());
            placed.slot = std::max(0, height);
        } else {
            placed.slot = item->sizeHint().height();
        }
        placed.size = QSize(std::min(width, most.width()), std::min(placed.slot, most.height()));
        return placed;
    }

    QList<QLayoutItem*> items_;
    // The cache behind heightForWidth(), mutable because that method is const. A width of -1 marks
    // it as stale.
    mutable int measuredWidth_ = -1;
    mutable int measuredHeight_ = 0;
};

} // namespace

VornDocChip::Look cardChipLook(const VornDocChipLook& look, Ink ink)
{
    // Copied out so that the lambda below holds a plain number and no reference to `look`, which
    // may be gone by the time the chip is painted.
    const double alpha = look.tintAlpha;
    // These values go by position, the translucent fill before the full-strength ink. The two
    // lambdas take and return the same types, so keep the order when editing.
    return {VornDocTypography::monospaced(VornDocTypography::meta()),
            look.paddingHorizontal,
            look.paddingVertical,
            [ink, alpha](const VornDocEnvironment& environment) {
                QColor tint = inkColor(ink, environment);
                // The opacity scales the ink's own alpha instead of replacing it: an ink at 0.5
                // with a tint of 0.2 gives a fill at 0.1.
                tint.setAlphaF(float(tint.alphaF() * alpha));
                return tint;
            },
            [ink](const VornDocEnvironment& environment) { return inkColor(ink, environment); },
            look.cornerRadius};
}

VornDocChip* makeCardChip(const QString& text, Ink tint, const VornDocChipLook& look, QWidget* parent)
{
    return new VornDocChip(text, cardChipLook(look, tint), parent);
}

VornDocChip* makeFactChip(const VornDocFactChip& chip, const VornDocChipLook& look, QWidget* parent)
{
    VornDocChip* view = makeCardChip(chip.text(), chip.isFallback ? Ink::secondary : Ink::accent, look, parent);
    // The key becomes the object name, so a single chip can be found among its siblings with
    // findChild().
    view->setObjectName(chip.key);
    return view;
}

VornDocChipRows::VornDocChipRows(const QList<QList<VornDocFactChip>>& rows, const VornDocChipLook& look, double chipSpacing,
                                 double rowSpacing, QWidget* parent)
    : QWidget(parent), rowCount_(int(rows.size()))
{
    setObjectName(QStringLiteral("card.chips"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
    // Each row is as high as its tallest chip, chips centred in it; rows stack `rowSpacing` apart.
    const int across = qRound(chipSpacing);
    const int down = qRound(rowSpacing);
    int top = 0;
    int widest = 0;
    bool first = true;
    for (int index = 0; index < rows.size(); ++index) {
        // A row without chips takes no room, nor the spacing before it.
        if (rows[index].isEmpty()) continue;
        if (!first) top += down;
        first = false;
        // Chips of all rows share one flat list; `start` marks where this row begins for the
        // centring pass below.
        const qsizetype start = chips_.size();
        int left = 0;
        int height = 0;
        for (const VornDocFactChip& fact : rows[index]) {
            VornDocChip::Look chipLook = cardChipLook(look, fact.isFallback ? Ink::secondary : Ink::accent);
            VornDocTextLine text(fact.text(), chipLook.font, true);
            // Measure before the append, which moves both the text and the look away. The stored
            // `index` is the position in the caller's rows, so rows without chips still count in
            // it, as they do in rowCount().
            const QSize size = VornDocChip::size(text, chipLook);
            if (left > 0) left += across;
            chips_.append({fact.key, std::move(text), std::move(chipLook), QRect(QPoint(left, 0), size), index});
            left += size.width();
            height = std::max(height, size.height());
        }
        // The row's height is known only after its last chip, hence the second pass. In a row 22
        // high, a chip of 18 moves down by 2.
        for (qsizetype chip = start; chip < chips_.size(); ++chip) {
            QRect& box = chips_[chip].box;
            box.moveTop(top + (height - box.height()) / 2);
        }
        widest = std::max(widest, left);
        top += height;
    }
    size_ = QSize(widest, top);
}

QColor VornDocChipRows::fillColor(const Chip& chip) const { return chip.look.fill(VornDocEnvironment::of(this)); }
QColor VornDocChipRows::inkColor(const Chip& chip) const { return chip.look.ink(VornDocEnvironment::of(this)); }

void VornDocChipRows::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QRect exposed = event->rect();
    // The environment is fetched once for the whole paint, and chips outside the exposed area are
    // skipped, which matters for a long strip scrolled sideways.
    for (const Chip& chip : chips_)
        if (chip.box.intersects(exposed)) VornDocChip::paint(painter, QRectF(chip.box), chip.text, chip.look, environment);
}

// `row` is an optional way out for the inner row, for callers that need its chips or colours; it
// hands over no ownership. The row spacing stays at its default because it applies only between
// rows, and here there is one.
QWidget* chipStrip(const QList<VornDocFactChip>& chips, const VornDocChipLook& look, double chipSpacing, VornDocChipRows** row,
                   QWidget* parent)
{
    auto* strip = new VornDocScrollStrip(parent);
    strip->setObjectName(QStringLiteral("card.chipStrip"));
    auto* chipsRow = new VornDocChipRows({chips}, look, chipSpacing);
    strip->setRow(chipsRow);
    if (row) *row = chipsRow;
    return strip;
}

QFont cardTitleFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

void drawCardText(QPainter& painter, const VornDocTextLine& text, const QColor& ink, const QRect& box)
{
    painter.save();
    // IntersectClip narrows the clip the caller has set instead of replacing it, and the save and
    // restore around it keep the clip and pen from leaking into later drawing.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(ink);
    text.draw(painter, QRectF(box), Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();
}

VornDocCardHeadLook quietHeadLook(double glyphSize, double spacing)
{
    // Fields not named here keep their defaults, so the title stays semibold and in its written
    // case. Designated initialisers must follow the declaration order of the struct.
    return {.titleInk = Ink::secondary, .glyphSize = glyphSize, .spacing = spacing, .glyphInk = Ink::secondary};
}

VornDocCardHead::VornDocCardHead(const ResolvedGlyph& glyph, const QString& title, const VornDocCardHeadLook& look,
                                 QWidget* parent)
    : QWidget(parent), spacing_(qRound(look.spacing))
{
    setObjectName(QStringLiteral("card.head"));
    repaintOnSchemeChange(this);
    Part mark{.kind = Part::Kind::glyph, .name = QStringLiteral("card.glyph"), .ink = look.glyphInk, .glyph = glyph,
              .glyphSide = look.glyphSize};
    // The box is rounded up to whole pixels while the glyph keeps its exact side for painting: a
    // size of 13.5 reserves 14x14 and is drawn at 13.5.
    const int side = qCeil(look.glyphSize);
    // The glyph must go in first and the title second, because titlePart() reads parts_[1].
    append(std::move(mark), QSize(side, side));
    addText(look.upperCaseTitle ? title.toUpper() : title, look.titleFont, look.titleInk).name = QStringLiteral("card.title");
    install();
}

VornDocCardHead::VornDocCardHead(const QString& glyphWord, const QString& title, const VornDocCardHeadLook& look, QWidget* parent)
    : VornDocCardHead(VornDocIconResolver::resolved(glyphWord), title, look, parent)
{
}

// The one way into the row. parts_ and sizes_ run in parallel, so both must grow before place()
// walks them by index. The returned reference points into the list, so finish with it before
// appending again.
VornDocCardHead::Part& VornDocCardHead::append(Part part, QSize size)
{
    parts_.append(std::move(part));
    sizes_.append(size);
    place();
    updateGeometry();
    update();
    return parts_.last();
}

void VornDocCardHead::add(QWidget* widget)
{
    widget->setParent(this);
    // setParent() hides a widget, and the head has no layout that would show it again.
    widget->show();
    // The object name is copied now, so set it before adding the widget if part() is to find it.
    append({.kind = Part::Kind::widget, .name = widget->objectName(), .widget = widget}, widget->sizeHint());
}

VornDocCardHead::Part& VornDocCardHead::addText(const QString& text, const QFont& font, Ink ink)
{
    // Authored words are shown as written, never read as markup.
    VornDocTextLine line(text, font);
    // Taken before the line is moved into the part.
    const QSize size = line.labelSize();
    return append({.kind = Part::Kind::text, .text = std::move(line), .ink = ink}, size);
}

VornDocCardHead::Part& VornDocCardHead::addChip(const QString& text, Ink tint, const VornDocChipLook& look)
{
    return addChip(text, cardChipLook(look, tint));
}

VornDocCardHead::Part& VornDocCardHead::addChip(const QString& text, VornDocChip::Look look)
{
    VornDocTextLine line(text, look.font, true);
    const QSize size = VornDocChip::size(line, look);
    return append({.kind = Part::Kind::chip, .text = std::move(line), .chipLook = std::move(look)}, size);
}

// The first part with the name wins. The pointer leads into parts_ and does not survive another
// append.
const VornDocCardHead::Part* VornDocCardHead::part(const QString& name) const
{
    for (const Part& part : parts_)
        if (part.name == name) return &part;
    return nullptr;
}

QColor VornDocCardHead::inkColor(const Part& part) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // A chip brings its own ink, so its `ink` field is not used. The namespace is spelled out
    // because this member hides the free function of the same name.
    return part.kind == Part::Kind::chip ? part.chipLook.ink(environment) : VornDocKit::inkColor(part.ink, environment);
}

QColor VornDocCardHead::fillColor(const Part& part) const
{
    // A part that is not a chip has no ground, which callers see as an invalid colour.
    return part.kind == Part::Kind::chip ? part.chipLook.fill(VornDocEnvironment::of(this)) : QColor();
}

QSize VornDocCardHead::sizeHint() const
{
    int width = 0, height = 0;
    for (qsizetype index = 0; index < sizes_.size(); ++index) {
        // Spacing goes before each part but the first: widths 14, 80 and 30 with a spacing of 6
        // make 136.
        width += sizes_[index].width() + (index ? spacing_ : 0);
        height = std::max(height, sizes_[index].height());
    }
    return {width, height};
}

QSize VornDocCardHead::minimumSizeHint() const
{
    // Only widgets can shrink, so each takes off the difference between its hint and its minimum
    // hint. In a row of 136, a widget that can go from 30 to 10 brings the minimum to 116. A
    // widget without a minimum hint reports -1, which is raised to 0.
    QSize size = sizeHint();
    for (const Part& part : parts_)
        if (part.widget) size.rwidth() -= part.widget->sizeHint().width() - std::max(0, part.widget->minimumSizeHint().width());
    return size;
}

void VornDocCardHead::place()
{
    const QSize natural = sizeHint();
    // Widgets make up the shortage in order, each down to its minimum hint; texts and chips keep
    // their size. With 136 wanted and 120 available, 16 is lacking, so a widget that can go from
    // 30 to 10 is set to 14.
    int lacking = std::max(0, natural.width() - width());
    int left = 0;
    for (qsizetype index = 0; index < parts_.size(); ++index) {
        Part& part = parts_[index];
        QSize size = sizes_[index];
        if (part.widget && lacking > 0) {
            const int give = std::min(lacking, size.width() - std::max(0, part.widget->minimumSizeHint().width()));
            // The clamp covers a widget whose minimum hint exceeds its hint, where a negative
            // `give` would widen it and add to the shortage.
            size.rwidth() -= std::max(0, give);
            lacking -= std::max(0, give);
        }
        if (index) left += spacing_;
        // Centred on the row as a layout centres an item: the odd pixel goes below.
        part.box = QRect(QPoint(left, (natural.height() - size.height()) / 2), size);
        if (part.widget) part.widget->setGeometry(part.box);
        left += size.width();
    }
}

bool VornDocCardHead::event(QEvent* event)
{
    // An appended widget's size changed: measure it again.
    if (event->type() == QEvent::LayoutRequest) {
        for (qsizetype index = 0; index < parts_.size(); ++index)
            if (parts_[index].widget) sizes_[index] = parts_[index].widget->sizeHint();
        place();
        updateGeometry();
    }
    return QWidget::event(event);
}

// The shortage shared out in place() depends on the head's width, so it is worked out again at
// each new size.
void VornDocCardHead::resizeEvent(QResizeEvent*) { place(); }

void VornDocCardHead::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QRect exposed = event->rect();
    for (const Part& part : parts_) {
        if (!part.box.intersects(exposed)) continue;
        switch (part.kind) {
        case Part::Kind::glyph:
            drawGlyph(painter, QRectF(part.box.topLeft(), QSizeF(part.glyphSide, part.glyphSide)), part.glyph,
                      VornDocKit::inkColor(part.ink, environment));
            break;
        case Part::Kind::text:
            painter.setPen(VornDocKit::inkColor(part.ink, environment));
            part.text.draw(painter, QRectF(part.box), Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case Part::Kind::chip: VornDocChip::paint(painter, QRectF(part.box), part.text, part.chipLook, environment); break;
        // A widget part is a child and paints itself.
        case Part::Kind::widget: break;
        }
    }
}

VornDocCard::VornDocCard(Reading reading, QWidget* parent) : QWidget(parent), reading_(reading)
{
    column_ = new CardColumn(this);
    // Replaces the style's default margins, so that a placard reaches the card's edges.
    column_->setContentsMargins(0, 0, 0, 0);
    followScheme(this);
    repaintOnSchemeChange(this);
    install();
}

// The parts are deleted at once, so pointers returned by earlier add calls are dead afterwards.
// The label and the frame look survive and apply to the next build.
void VornDocCard::clear()
{
    // The item is taken out of the column first, so the layout no longer refers to the widget when
    // it dies; the widget is read from the item before the item goes.
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    placard_ = nullptr;
    framed_ = false;
}

VornDocChromeEmptyState* VornDocCard::showPlacard(const QString& icon, const QString& title, const QString& detail)
{
    clear();
    // An earlier showFrame() may have left its padding behind. clear() has already turned the
    // frame off, so paintEvent() draws nothing around the placard.
    column_->setContentsMargins(0, 0, 0, 0);
    placard_ = new VornDocChromeEmptyState(icon, title, detail, this);
    add(placard_);
    update();
    return placard_;
}

void VornDocCard::showFrame(double spacing, double padding)
{
    clear();
    // Must follow clear(), which resets it.
    framed_ = true;
    const int inset = qRound(padding);
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(qRound(spacing));
    update();
}

void VornDocCard::add(QWidget* widget)
{
    widget->setParent(this);
    column_->addWidget(widget);
}

VornDocCardHead* VornDocCard::addHead(const QString& glyphWord, const QString& title, const VornDocCardHeadLook& look)
{
    return addHead(VornDocIconResolver::resolved(glyphWord), title, look);
}

VornDocCardHead* VornDocCard::addHead(const ResolvedGlyph& glyph, const QString& title, const VornDocCardHeadLook& look)
{
    auto* head = new VornDocCardHead(glyph, title, look, this);
    add(head);
    return head;
}

VornDocCardHead* VornDocCard::addQuietHead(const QString& glyphWord, const QString& title, const QString& count, double glyphSize,
                                           double spacing)
{
    VornDocCardHead* head = addHead(glyphWord, title, quietHeadLook(glyphSize, spacing));
    // Named straight away, while the reference is still valid, so that the count can be found
    // through part().
    head->addText(count, VornDocTypography::meta(), Ink::tertiary).name = QStringLiteral("card.count");
    head->setAccessibleHidden(true);
    return head;
}

VornDocChromeEmptyState* VornDocCard::addPlacard(const QString& icon, const QString& title, const QString& detail)
{
    // Nothing is cleared here, so the frame stays and both showsFrame() and placard() report
    // something. A later call makes placard() return the newer one.
    placard_ = new VornDocChromeEmptyState(icon, title, detail, this);
    add(placard_);
    return placard_;
}

VornDocChipRows* VornDocCard::addChipRows(const QList<QList<VornDocFactChip>>& rows, const VornDocChipLook& look,
                                          double chipSpacing, double rowSpacing)
{
    auto* chips = new VornDocChipRows(rows, look, chipSpacing, rowSpacing, this);
    add(chips);
    return chips;
}

VornDocPropertiesLedger* VornDocCard::addLedger(const QList<VornDocLedgerRow>& rows, double keyWidth, double rowSpacing,
                                                double columnSpacing)
{
    auto* ledger = new VornDocPropertiesLedger(rows, keyWidth, rowSpacing, columnSpacing, this);
    ledger->setObjectName(QStringLiteral("card.ledger"));
    add(ledger);
    return ledger;
}

// Call it after the last add, since a part added later misses this pass over the children.
void VornDocCard::finish()
{
    applyScheme(this);
    updateGeometry();
    // setFrameLook() only stores its value, so this repaint also brings a changed look to the
    // screen.
    update();
}

QColor VornDocCard::fillColor() const
{
    return frameLook_.insetFill ? vornTertiaryBackground.resolve(this) : vornSecondaryBackground.resolve(this);
}
QColor VornDocCard::strokeColor() const { return vornSeparator.resolve(this); }

// Ignores any FrameLook, being static, and sets no render hint: the caller's painter decides on
// antialiasing, which paintEvent() turns on for itself.
void VornDocCard::paintFrame(QPainter& painter, const QRectF& box, const QWidget* widget)
{
    const VornTheme theme = VornDocEnvironment::of(widget).vornTheme;
    const Platform::ViewKit::Shape card = theme.cardShape();
    card.fill(painter, box, vornSecondaryBackground.resolve(widget));
    card.strokeInside(painter, box, vornSeparator.resolve(widget), theme.borderW);
}

QAccessible::Role VornDocCard::accessibleRole() const
{
    // The same condition as in accessibleLabel() and accessibleChildrenHidden(); keep the three in
    // step. A whole-card reading with a placard falls back to a group whose children stay
    // reachable.
    return framed_ && reading_ == Reading::wholeCard ? QAccessible::StaticText : QAccessible::Grouping;
}

QString VornDocCard::accessibleLabel() const
{
    // The placard speaks for itself, and a card read by its head leaves the label to the head.
    if (reading_ == Reading::labelledGroup) return label_;
    return framed_ && reading_ == Reading::wholeCard ? label_ : QString();
}

void VornDocCard::paintEvent(QPaintEvent*)
{
    if (!framed_) return;
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape card =
        frameLook_.cornerRadius ? Platform::ViewKit::Shape::rounded(*frameLook_.cornerRadius) : theme.cardShape();
    card.fill(painter, QRectF(rect()), fillColor());
    if (frameLook_.outlined) card.strokeInside(painter, QRectF(rect()), strokeColor(), theme.borderW);
}

} // namespace VornDocKit
