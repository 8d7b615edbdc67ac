/*
 * Shows pictures as a strip of category chips over a grid of square thumbnails, and opens a
 * clicked one. Everything passes through refresh(), which resolves the style from the props, the
 * size class and the chosen filter, then sets the chips and gives the grid the items with the
 * authored positions to show. The grid works out its rows for a width without any widgets, and
 * materialize() makes cells only for rows in sight. A cell reports its authored position, so a
 * filter never changes which picture a click means. That click goes to the host's callback or to a
 * lightbox sheet, whose hiding or closing clears the open state.
 */
#include "VornDocKit/Blocks/Gallery/VornGallery.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Gallery/VornGalleryLightbox.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace GalleryM = VornGalleryMetrics;
using Platform::ViewKit::Shape;

namespace {

QFont chipFont() { return textStyleFont(TextStyle::caption, QFont::Medium); }
QFont captionFont() { return textStyleFont(TextStyle::caption2); }

// An empty caption counts as none, so it gets neither a widget nor room in the row.
bool drawsCaption(const VornGalleryItem& item) { return item.caption && !item.caption->isEmpty(); }

// Lines the caption takes at `width`, at most the limit, as the text layout breaks it (the same
// breaking the caption's own view draws with).
int captionLinesLaidOut(const QString& text, const QFont& font, double width)
{
    const int limit = static_cast<int>(GalleryM::captionLineLimit);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    // The width has to be set on each line before the next is created, since it decides where the
    // next one begins. A line made once the limit is reached is not counted.
    for (QTextLine line = layout.createLine(); line.isValid() && lines < limit; line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

class PictureFilterChip final : public QAbstractButton {
public:
    PictureFilterChip(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        setObjectName(QStringLiteral("gallery.chip"));
        // A click toggles a checkable button before `clicked` is emitted. VornGallery::refresh
        // then sets each chip from the filter, which undoes the toggle when the chosen chip is
        // clicked again.
        setCheckable(true);
        setAccessibleName(text);
        repaintOnSchemeChange(this);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(chipFont());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * GalleryM::chipPaddingHorizontal)),
                static_cast<int>(std::ceil(metrics.height() + 2 * GalleryM::chipPaddingVertical))};
    }
    // The minimum equals the hint, so a layout does not squeeze a chip below its text and padding.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Colours are looked up at each paint and not kept, so a repaint is enough to follow a
        // changed scheme.
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = isChecked() ? environment.vornTheme.accent
                                        : VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment);
        Shape::rounded(GalleryM::chipCornerRadius).fill(painter, QRectF(rect()), fill);
        painter.setFont(chipFont());
        painter.setPen(isChecked() ? environment.vornTheme.onAccent : inkColor(Ink::primary, environment));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }
};

// One picture's cell: the square thumbnail, clipped to rounded corners, over its caption.
class PictureGridCell final : public QAbstractButton {
public:
    PictureGridCell(const VornGalleryItem& item, int authoredIndex, int total, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("gallery.cell"));
        setProperty("authoredIndex", authoredIndex);
        // The label counts within the whole list and not among the filtered pictures, so it stays
        // the same whichever chip is chosen.
        setAccessibleName(VornGalleryStyle::label(item, authoredIndex, total));
        thumbnail_ = new ThumbnailImage(ImageURLResolver::resolve(item.src, VornDocEnvironment::of(parent).vornDocSiteBase),
                                        GalleryM::cellPointSize, this);
        thumbnail_->setObjectName(QStringLiteral("gallery.thumbnail"));
        // The children let the mouse through, so a click on the picture or the caption reaches the
        // button beneath them.
        thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (drawsCaption(item)) {
            caption_ = new VornDocLineLimitedText(*item.caption, captionFont(), static_cast<int>(GalleryM::captionLineLimit),
                                                  Ink::secondary, Qt::ElideRight, this);
            caption_->setObjectName(QStringLiteral("gallery.caption"));
            caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    ThumbnailImage* thumbnail() const { return thumbnail_; }

    void place(const QRect& frame, int side)
    {
        setGeometry(frame);
        thumbnail_->setGeometry(0, 0, side, side);
        const QPainterPath clip = Shape::rounded(GalleryM::cellCornerRadius).path(QRectF(0, 0, side, side));
        // The mask is in the thumbnail's own coordinates, which is why the path starts at 0, 0. It
        // depends on the side and is made again at every placing.
        thumbnail_->setMask(QRegion(clip.toFillPolygon().toPolygon()));
        if (caption_) {
            const int top = side + static_cast<int>(GalleryM::captionSpacing);
            // The caption gets whatever the frame has left under the square. The frame is as tall
            // as the tallest cell of its row, and the clamp keeps the height from going negative
            // when the frame is shorter than that.
            caption_->setGeometry(0, top, frame.width(), std::max(0, frame.height() - top));
        }
    }

protected:
    // QAbstractButton leaves painting to its subclass; here the thumbnail and the caption draw
    // themselves.
    void paintEvent(QPaintEvent*) override {}

private:
    ThumbnailImage* thumbnail_;
    VornDocLineLimitedText* caption_ = nullptr;
};

} // namespace

GalleryGrid::GalleryGrid(Press press, QWidget* parent) : QWidget(parent), press_(std::move(press))
{
    setObjectName(QStringLiteral("gallery.grid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Lets a parent layout ask for the height at a given width, which heightForWidth answers from
    // the row geometry.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GalleryGrid::setContent(const QList<VornGalleryItem>* items, QList<int> visible, int columns)
{
    // Only the pointer is kept, so the list must outlive its use here. VornGallery passes its own
    // props_.items, which it assigns into and never replaces by another object.
    items_ = items;
    visible_ = std::move(visible);
    // At least one column, because the row geometry divides by this number.
    columns_ = std::max(1, columns);
    // No real width equals -1, so this empties the cache; the kept rows were computed for the
    // former pictures and column count.
    for (Rows& kept : rows_) kept.width = -1;
    // Cells are made again from the new items: their texts and sources may have changed.
    qDeleteAll(cells_);
    cells_.clear();
    updateGeometry();
    materialize();
    update();
}

double GalleryGrid::captionAdvance(int authored) const
{
    // The measure is stored by authored position, so choosing another chip reuses it. rowsAt must
    // have sized this list and made the font metrics before any call.
    double& advance = advances_[authored];
    if (advance == unmeasured) {
        const VornGalleryItem& item = (*items_)[authored];
        // A caption with a line break of its own is always broken by the layout.
        if (!drawsCaption(item)) advance = noCaption;
        else if (item.caption->contains(u'\n')) advance = breaksItself;
        else {
            // Trailing blanks may hang past the line's end, as the layout lets them.
            QStringView text(*item.caption);
            while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
            advance = captionMetrics_->horizontalAdvance(text.toString());
        }
    }
    return advance;
}

int GalleryGrid::captionLines(int authored, double width) const
{
    const double advance = captionAdvance(authored);
    const int limit = static_cast<int>(GalleryM::captionLineLimit);
    // Half a point of slack either way; a caption that only just fits or only just does not is left to
    // the layout.
    if (advance != breaksItself) {
        // At a width of 150, an advance of 140 is one line without a layout, while 149.8 is too
        // close to call and is laid out.
        if (advance <= width - 0.5) return 1;
        if (advance > width + 0.5 && limit <= 2) return limit;  // it breaks, so it takes at least two lines
    }
    return captionLinesLaidOut(*(*items_)[authored].caption, captionFont(), width);
}

const GalleryGrid::Rows& GalleryGrid::rowsAt(int width) const
{
    // A layout asks for several widths in turn (the least, the offered, the one left by a scroll bar):
    // the last few are kept, so none of them lays out every caption again.
    for (const Rows& kept : rows_)
        if (kept.width == width) return kept;
    if (!captionMetrics_) captionMetrics_.emplace(captionFont());
    // The lists are compared by value, so a new filter or an equal list keeps the advances already
    // measured.
    if (measuredItems_ != *items_) {
        // New pictures: their captions are measured again, each when first needed.
        measuredItems_ = *items_;
        advances_.fill(unmeasured, items_->size());
    }
    Rows rows;
    rows.width = width;
    const double spacing = GalleryM::cellSpacing;
    // Equal flexible columns, none narrower than 10 points.
    rows.columnWidth = std::max(10.0, (width - (columns_ - 1) * spacing) / columns_);
    // Cells are whole pixels wide: a column of 101.33 gives a side of 101, and captions are
    // measured at that same width.
    const int side = static_cast<int>(std::floor(rows.columnWidth));
    const double lineSpacing = captionMetrics_->lineSpacing();
    int top = 0;
    const qsizetype count = visible_.size();
    rows.tops.reserve(count / columns_ + 2);
    rows.heights.reserve(count / columns_ + 1);
    // Each pass is one row. Five pictures in three columns start rows at 0 and 3, and the second
    // row has two cells.
    for (qsizetype first = 0; first < count; first += columns_) {
        if (first > 0) top += static_cast<int>(spacing);
        int height = side;
        for (qsizetype at = first; at < std::min<qsizetype>(count, first + columns_); ++at) {
            if (captionAdvance(visible_[at]) == noCaption) continue;
            const int lines = captionLines(visible_[at], side);
            // The row takes its tallest cell. The text height is rounded up after multiplying, so
            // the last line is not cut.
            height = std::max(height, side + static_cast<int>(GalleryM::captionSpacing) + static_cast<int>(std::ceil(lines * lineSpacing)));
        }
        rows.tops << top;
        rows.heights << height;
        top += height;
    }
    // One entry more than there are rows: the end of the last row, which is the grid's whole
    // height. Rows of 120 and 100 with a gap of 8 give 0, 128 and 228; with no pictures the only
    // entry is 0.
    rows.tops << top;
    // The oldest goes; the others stay where they are, as do references to them.
    Rows& slot = rows_[nextRows_];
    // Slots are replaced in turn, so a returned reference holds until enough other widths have
    // been computed to come round to its slot. Callers that keep one, such as materialize, ask
    // again only for the same width.
    nextRows_ = (nextRows_ + 1) % rows_.size();
    slot = std::move(rows);
    return slot;
}

int GalleryGrid::shownPosition(int authored) const
{
    // The shown positions are authored positions in their order.
    const auto found = std::lower_bound(visible_.cbegin(), visible_.cend(), authored);
    return found != visible_.cend() && *found == authored ? static_cast<int>(found - visible_.cbegin()) : -1;
}

int GalleryGrid::heightForWidth(int width) const { return items_ ? rowsAt(width).tops.last() : 0; }

QSize GalleryGrid::sizeHint() const
{
    // Before the first layout there is no width yet, so 400 stands in to give a usable height.
    const int width = this->width() > 0 ? this->width() : 400;
    return {width, heightForWidth(width)};
}

QRect GalleryGrid::cellRect(int shownPosition) const
{
    const Rows& rows = rowsAt(width());
    const int row = shownPosition / columns_, column = shownPosition % columns_;
    if (row >= rows.heights.size()) return {};
    // The offset is rounded as a whole, so fractions do not add up across columns: at 101.33 wide
    // with a gap of 8, the columns start at 0, 109 and 219.
    const int left = static_cast<int>(std::round(column * (rows.columnWidth + GalleryM::cellSpacing)));
    return {left, rows.tops[row], static_cast<int>(std::floor(rows.columnWidth)), rows.heights[row]};
}

QAbstractButton* GalleryGrid::makeCell(int shownPosition)
{
    const int authored = visible_[shownPosition];
    auto* cell = new PictureGridCell((*items_)[authored], authored, static_cast<int>(items_->size()), this);
    // The authored position is captured by value. With pictures 1 and 4 shown, the second cell
    // presses 4.
    QObject::connect(cell, &QAbstractButton::clicked, this, [this, authored] { press_(authored); });
    return cell;
}

void GalleryGrid::materialize()
{
    // Cleared before the early returns, so a later paint can ask for cells again even if this run
    // makes none.
    pending_ = false;
    if (!items_ || !isVisible()) return;
    const QRect sight = visibleRegion().boundingRect();
    const Rows& rows = rowsAt(width());
    const int rowCount = static_cast<int>(rows.heights.size());
    if (rowCount == 0) return;
    // Rows within a screen of the sight keep their cells; the rest let go of theirs.
    const int reach = std::max(sight.height(), 1);
    // Finds the last row that starts at or above y, leaving out the extra end entry. With rows
    // starting at 0 and 128, y 125 belongs to row 0, and a negative y is clamped to it.
    const auto rowAt = [&rows, rowCount](int y) {
        const auto found = std::upper_bound(rows.tops.begin(), rows.tops.begin() + rowCount, y);
        return std::clamp(static_cast<int>(found - rows.tops.begin()) - 1, 0, rowCount - 1);
    };
    const int keepFirst = rowAt(sight.top() - reach), keepLast = rowAt(sight.bottom() + reach);
    for (auto it = cells_.begin(); it != cells_.end();) {
        const int row = shownPosition(it.key()) / columns_;
        // With nothing in sight every cell goes. Otherwise cells are dropped only beyond a
        // screen's distance but made only in sight, so scrolling back and forth a little does not
        // remake them.
        if (sight.isEmpty() || row < keepFirst || row > keepLast) {
            delete it.value();
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    if (sight.isEmpty()) return;
    const int first = rowAt(sight.top()), last = rowAt(sight.bottom());
    const int side = static_cast<int>(std::floor(rows.columnWidth));
    for (int row = first; row <= last; ++row) {
        for (int shown = row * columns_; shown < std::min<int>(visible_.size(), (row + 1) * columns_); ++shown) {
            const int authored = visible_[shown];
            // Indexing inserts a null entry for a new position, which the lines below fill at
            // once. Kept cells are left untouched.
            QAbstractButton*& cell = cells_[authored];
            if (!cell) {
                cell = makeCell(shown);
                // Placed before it is shown, so it does not first appear at the default geometry.
                // A child added to a visible parent stays hidden until show() is called.
                static_cast<PictureGridCell*>(cell)->place(cellRect(shown), side);
                cell->show();
            }
        }
    }
}

void GalleryGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Rows& rows = rowsAt(width());
    const int side = static_cast<int>(std::floor(rows.columnWidth));
    // Kept cells move to their new frames first; materialize then drops the ones that ended up far
    // away and makes those that came into sight.
    for (auto it = cells_.begin(); it != cells_.end(); ++it)
        static_cast<PictureGridCell*>(it.value())->place(cellRect(shownPosition(it.key())), side);
    materialize();
}

void GalleryGrid::watchScrollAreas()
{
    // The former connections go first, or each new showing of the grid would add another set. A
    // bar may have been destroyed meanwhile, which the guarded pointer reveals.
    for (const QPointer<QObject>& object : watched_)
        if (object) QObject::disconnect(object, nullptr, this, nullptr);
    watched_.clear();
    // A scrolling ancestor moves the grid under its viewport without telling it: its scroll bars do.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
        if (!area) continue;
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { materialize(); });
            watched_ << bar;
        }
    }
}

bool GalleryGrid::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        watchScrollAreas();
        // Waits for the next turn of the event loop, as the ancestors may still be laying out
        // during the show event. Passing the grid as context cancels the call if the grid is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { materialize(); });
        break;
    case QEvent::ParentChange: watchScrollAreas(); break;
    default: break;
    }
    return QWidget::event(event);
}

void GalleryGrid::paintEvent(QPaintEvent* event)
{
    // A part comes into sight that no scroll bar announced (an ancestor grew, a clip moved): its cells
    // are made on the next turn of the event loop.
    if (pending_ || !items_ || visible_.isEmpty()) return;
    const Rows& rows = rowsAt(width());
    const int rowCount = static_cast<int>(rows.heights.size());
    const QRect exposed = event->rect();
    for (int row = 0; row < rowCount; ++row) {
        if (rows.tops[row] > exposed.bottom()) break;
        if (rows.tops[row] + rows.heights[row] < exposed.top()) continue;
        // One look at the row's first cell is enough, because materialize makes and drops whole
        // rows.
        if (!cells_.contains(visible_[row * columns_])) {
            // Keeps further paints from queuing more timers until materialize has run.
            pending_ = true;
            QTimer::singleShot(0, this, [this] { materialize(); });
            return;
        }
    }
}

// filter_ reads the member and not the parameter, which has been moved from by then. This needs
// props_ declared before filter_ in the class.
VornGallery::VornGallery(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), filter_(props_.initialFilter)
{
    setObjectName(QStringLiteral("gallery"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    chipRow_ = new VornDocScrollStrip(this);
    chipRow_->setObjectName(QStringLiteral("gallery.chips"));
    column->addWidget(chipRow_);
    // The gap is a widget of its own so that it can be hidden together with the chips.
    chipGap_ = new QWidget(this);
    chipGap_->setFixedHeight(static_cast<int>(GalleryM::filterRowPaddingBottom));
    column->addWidget(chipGap_);
    grid_ = new GalleryGrid([this](int authored) { open(authored); }, this);
    column->addWidget(grid_);
    drawnFor_ = VornDocEnvironment::of(this).sizeClass;
    refresh();
}

VornGallery::~VornGallery()
{
    // The filter comes off first, so the sheet's last events do not reach a gallery that is being
    // destroyed. The sheet belongs to the window and not to the gallery, so it is deleted here.
    if (watchedSheet_) watchedSheet_->removeEventFilter(this);
    delete sheet_;
}

void VornGallery::setProps(Props props)
{
    // The chip a reader chose outlives new inputs; only the first initial filter is ever read.
    props_.items = std::move(props.items);
    props_.columns = props.columns;
    props_.onOpen = std::move(props.onOpen);
    refresh();
}

VornGalleryStyle VornGallery::style() const
{
    return VornGalleryStyle::resolve(props_.items, props_.columns, VornDocEnvironment::of(this).sizeClass, filter_);
}

QList<QAbstractButton*> VornGallery::chips() const { return chips_; }

// Null for a picture that is filtered out or whose cell has not been made because it is out of
// sight.
QAbstractButton* VornGallery::cell(int authoredIndex) const { return grid_->cells().value(authoredIndex); }

void VornGallery::rebuildChips(const VornGalleryStyle& style)
{
    // Unchanged categories keep their widgets. A click arrives here through choose and refresh, so
    // the clicked chip then stays in place during its own signal.
    if (style.categories == chipCategories_ && !chips_.isEmpty()) return;
    chipCategories_ = style.categories;
    chips_.clear();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(static_cast<int>(GalleryM::filterSpacing));
    // The leading empty entry is the chip without a category, so the chip at position n stands for
    // category n - 1.
    QList<std::optional<QString>> categories{std::nullopt};
    for (const QString& category : style.categories) categories << category;
    for (const std::optional<QString>& category : categories) {
        auto* chip = new PictureFilterChip(VornGalleryStyle::chipLabel(category), row);
        connect(chip, &QAbstractButton::clicked, this, [this, category] { choose(category); });
        line->addWidget(chip, 0, Qt::AlignVCenter);
        chips_ << chip;
    }
    line->addStretch(1);
    chipRow_->setRow(row);
}

void VornGallery::refresh()
{
    const VornGalleryStyle resolved = style();
    chipRow_->setVisible(!resolved.isEmpty && resolved.showsFilters);
    chipGap_->setVisible(!resolved.isEmpty && resolved.showsFilters);
    grid_->setVisible(!resolved.isEmpty);
    if (resolved.showsFilters) {
        rebuildChips(resolved);
        // With categories Sea and Land and Land active, the chips are off, off and on. With no
        // active filter only the first is on.
        for (int at = 0; at < chips_.size(); ++at)
            chips_[at]->setChecked(at == 0 ? !resolved.activeFilter : resolved.activeFilter == resolved.categories.value(at - 1));
    }
    grid_->setContent(&props_.items, resolved.visibleIndices, resolved.gridItems());
    updateGeometry();
}

void VornGallery::choose(const std::optional<QString>& category)
{
    // Choosing the chosen chip again keeps it chosen: chips never toggle off.
    filter_ = category;
    refresh();
}

void VornGallery::open(int authoredIndex)
{
    // A host callback replaces the lightbox entirely; no sheet or open index is recorded.
    if (props_.onOpen) {
        props_.onOpen(authoredIndex);
        return;
    }
    // One sheet at a time: a second press while it is open does nothing.
    if (sheet_) return;
    lightboxIndex_ = authoredIndex;
    sheet_ = new Platform::ViewKit::Sheet(window());
    sheet_->setObjectName(QStringLiteral("gallery.sheet"));
    sheet_->setWindowTitle(QStringLiteral("Gallery"));
    // The sheet hangs under the window, outside this gallery, so the gallery's environment is set
    // on it explicitly.
    VornDocEnvironment::set(sheet_, VornDocEnvironment::of(this));
    sheet_->setMinimumSize(static_cast<int>(GalleryM::lightboxMinWidth), static_cast<int>(GalleryM::lightboxMinHeight));
    auto* layout = new QVBoxLayout(sheet_);
    layout->setContentsMargins(0, 0, 0, 0);
    // A new viewer for every opening, so each starts on the clicked picture.
    QPointer<Platform::ViewKit::Sheet> sheet = sheet_;
    lightboxView_ = new VornGalleryLightbox(props_.items, authoredIndex, [sheet] {
        if (sheet) sheet->dismiss();
    }, sheet_);
    layout->addWidget(lightboxView_);
    sheet_->installEventFilter(this);
    watchedSheet_ = sheet_;
    sheet_->present();
}

bool VornGallery::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as a plain object: the sheet may be part way through its own destruction (its window
    // going first), when it is no longer a sheet to cast to.
    if (watched == watchedSheet_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        // Closing the sheet forgets the open picture; nothing else runs.
        lightboxIndex_.reset();
        // Hide and Close can both arrive for one closing. Removing the filter and clearing the
        // pointers makes this run once and lets the next press open a new sheet. Deletion is put
        // off because the sheet is still handling this event.
        watchedSheet_->removeEventFilter(this);
        watchedSheet_->deleteLater();
        watchedSheet_ = nullptr;
        sheet_ = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

bool VornGallery::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocSizeClass now = VornDocEnvironment::of(this).sizeClass;
        // refresh() makes the visible cells anew, so an environment change that leaves the size
        // class as it was is passed over. A move to another parent counts too, since it can bring
        // a different environment.
        if (now != drawnFor_) {
            drawnFor_ = now;
            refresh();
        }
    }
    return QWidget::event(event);
}

} // namespace VornDocKit
