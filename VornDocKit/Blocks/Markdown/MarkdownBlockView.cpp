#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseList.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/VornDocRowChunks.h"
#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace R = VornDocReadingResolver;

namespace {

constexpr int listItemSpacing = 4;
constexpr int markerSpacing = 8;
constexpr int indentPerDepth = 16;
constexpr int markerMinimumWidth = 16;
constexpr int embeddedPadding = 2;
constexpr int dividerPadding = 4;

// The break line between segments, in the scheme's separator colour.
class ProseDivider : public QWidget {
public:
    explicit ProseDivider(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1 + 2 * dividerPadding);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(QString());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette palette = SystemChrome::palette(VornDocEnvironment::of(this).scheme());
        painter.fillRect(QRect(0, dividerPadding, width(), 1), palette.color(SystemChrome::separator));
    }
};

// How many characters two texts share from their start.
qsizetype sharedStart(QStringView before, QStringView now)
{
    const qsizetype shorter = std::min(before.size(), now.size());
    return std::mismatch(before.begin(), before.begin() + shorter, now.begin()).first - before.begin();
}

int segmentSpacing(VornDocReadingStyle style)
{
    return R::paragraphSpacing(style) ? qRound(*R::paragraphSpacing(style)) : MarkdownBlockView::standardSpacing;
}

// Reads `text` on into `segments`, `cache` and `resumes`, a reading of a text that was the same for its
// first `same` characters: from the last place within them where the reading could start again. Segments
// read again the same keep their runs; the runs of the others are read when they are drawn.
template <class Runs>
void readOn(const QString& text, qsizetype same, bool fences, QList<MarkdownSegment>& segments, Runs& cache,
            QList<MarkdownSegment::Resume>& resumes)
{
    const auto after = std::upper_bound(resumes.begin(), resumes.end(), same,
                                        [](qsizetype at, const MarkdownSegment::Resume& resume) { return at < resume.offset; });
    const MarkdownSegment::Resume from = after == resumes.begin() ? MarkdownSegment::Resume{} : *(after - 1);
    resumes.erase(after, resumes.end());
    QList<MarkdownSegment> tail = MarkdownSegment::parse(text, fences, from, &resumes);
    Runs runs;
    runs.reserve(tail.size());
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const qsizetype at = from.segments + i;
        runs << (at < segments.size() && segments[at] == tail[i] ? cache[at] : typename Runs::value_type{});
    }
    segments.resize(from.segments);
    segments.append(std::move(tail));
    cache.resize(from.segments);
    cache.append(std::move(runs));
}

// The rows a segment is drawn in: one per item of a list, one for any other.
qsizetype rowsOf(const MarkdownSegment& segment)
{
    return segment.kind == MarkdownSegment::Kind::list ? std::max<qsizetype>(1, segment.items.size()) : 1;
}

// How many items two lists share from their first.
qsizetype sharedItems(const QList<MarkdownListItem>& before, const QList<MarkdownListItem>& now)
{
    const qsizetype shorter = std::min(before.size(), now.size());
    return std::mismatch(before.begin(), before.begin() + shorter, now.begin()).first - before.begin();
}

QWidget* padded(QWidget* inner, int vertical, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, vertical, 0, vertical);
    layout->setSpacing(0);
    inner->setParent(box);
    layout->addWidget(inner);
    return box;
}

} // namespace

MarkdownBlockView::MarkdownBlockView(QString content, const VornDocEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      content_(std::move(content)),
      drawnWith_(environment),
      layout_(new VornDocTopColumn(this)),
      chunks_(std::make_unique<VornDocRowChunks>(layout_, 0)),
      slices_(this, *chunks_, {[this] { return rowCount(); }, [this] { return drawnRows(); }, [this](std::size_t count) { drawUpTo(count); }})
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(segmentSpacing(drawnWith_.readingStyle));
    // The column it stands in places it as tall as its segments need once its own pass comes: squeezed
    // into its old height meanwhile, every chunk of a long block was laid out twice a slice.
    static_cast<VornDocTopColumn*>(layout_)->setOverflows(true);
    repaintOnSchemeChange(this);
    read(0);
    sync();
}

MarkdownBlockView::~MarkdownBlockView()
{
    // Thousands of paragraphs go a slice at a time, as the rows of the document around them do.
    deleteChunksInSlices(*chunks_);
}

void MarkdownBlockView::setContent(QString content)
{
    if (content == content_) return;
    const qsizetype same = sharedStart(content_, content);
    content_ = std::move(content);
    read(same);
    if (const VornDocEnvironment now = VornDocEnvironment::of(this); !(now == drawnWith_)) {
        drawnWith_ = now;
        draw();
        return;
    }
    sync();
}

void MarkdownBlockView::setMuted(bool muted)
{
    if (muted == muted_) return;
    muted_ = muted;
    draw();
}

void MarkdownBlockView::read(qsizetype same)
{
    readOn(content_, same, false, segments_, inline_, resumes_);
    if (!content_.contains(QStringLiteral("```"))) {
        macSegments_.reset();
        macInline_.reset();
        macResumes_.clear();
        return;
    }
    if (!macSegments_) {
        macSegments_.emplace();
        macInline_.emplace();
        macResumes_.clear();
    }
    readOn(content_, same, true, *macSegments_, *macInline_, macResumes_);
}

QList<VornDocInlineRun> MarkdownBlockView::inlineAttributed(const QString& text)
{
    return VornDocInlineMarkdown::runs(text);
}

QList<QList<VornDocInlineRun>> MarkdownBlockView::segmentRuns(const MarkdownSegment& segment)
{
    QList<QList<VornDocInlineRun>> runs;
    switch (segment.kind) {
    case MarkdownSegment::Kind::heading:
    case MarkdownSegment::Kind::paragraph:
    case MarkdownSegment::Kind::quote: runs << inlineAttributed(segment.text); break;
    case MarkdownSegment::Kind::list:
        for (const MarkdownListItem& item : segment.items) runs << inlineAttributed(item.text);
        break;
    default: break;
    }
    return runs;
}

MarkdownBlockView::InlineCache MarkdownBlockView::inlineCache(const QList<MarkdownSegment>& segments)
{
    InlineCache cache;
    cache.reserve(segments.size());
    for (const MarkdownSegment& segment : segments) cache << segmentRuns(segment);
    return cache;
}

QFont MarkdownBlockView::bodyFont(const VornTheme& theme, VornDocReadingStyle style)
{
    const bool mac = style == VornDocReadingStyle::dorIdu;
    const qreal size = R::bodySize(style).value_or(textStyleSize(TextStyle::body));
    if (!VornDocFonts::resolve(theme.fontBody))
        return mac ? VornDocFonts::systemFont(size) : textStyleFont(TextStyle::body);
    return VornDocFonts::font(theme.fontBody, size, QFont::Normal);
}

QFont MarkdownBlockView::headingFont(int level, const VornTheme& theme, VornDocReadingStyle style)
{
    const std::optional<double> size = R::headingSize(level, style);
    if (!size) return VornDocTypography::heading(level, theme.fontDisplay);
    const QFont::Weight weight = level == 1 || level == 4 ? QFont::Bold : QFont::DemiBold;
    if (VornDocFonts::resolve(theme.fontDisplay)) return VornDocFonts::font(theme.fontDisplay, *size, weight);
    VornDocFonts::registerBundledFonts();
    return VornDocFonts::display(*size);
}

int MarkdownBlockView::drawnCount() const
{
    if (views_.isEmpty()) return 0;
    const auto* list = dynamic_cast<const VornDocProseList*>(views_.back());
    return static_cast<int>(views_.size()) - (list && !list->isWhole() ? 1 : 0);
}

std::size_t MarkdownBlockView::drawnRows() const
{
    if (views_.isEmpty()) return 0;
    // Only the last segment drawn may stand in part.
    const qsizetype last = views_.size() - 1;
    const auto* list = dynamic_cast<const VornDocProseList*>(views_.back());
    const qsizetype rows = list && !list->isWhole() ? list->drawnItems() : unitEnds_[last] - rowsBefore(last);
    return static_cast<std::size_t>(rowsBefore(last) + rows);
}

QWidget* MarkdownBlockView::segmentView(int index) const
{
    if (index < 0 || index >= segmentCount()) return nullptr;
    // A screen's worth past it too: a reader walking the segments one by one gets a layout pass a
    // screen, not one a segment.
    if (index >= drawnCount())
        const_cast<VornDocDrawingSlices&>(slices_).drawUpTo(static_cast<std::size_t>(unitEnds_[index]) + VornDocDrawingSlices::firstDrawn);
    return views_.value(index);
}

QWidget* MarkdownBlockView::proseWidget(const QList<VornDocInlineRun>& runs, const QFont& font, bool secondary,
                                        double lineSpacing, bool selectable, QWidget* parent) const
{
    const VornDocReadingStyle style = drawnWith_.readingStyle;
    VornDocAttributedText text = VornDocAttributedText::of(runs, VornDocTypography::bodyCode());
    // The Mac look restyles a copy of the cached runs; the standard look draws them as cached.
    R::stylingInlineCode(text, style, drawnWith_);
    R::softeningLineBreaks(text, style);
    VornDocProseText::Style look{font, secondary || muted_ ? VornDocProseText::Ink::secondary : VornDocProseText::Ink::primary,
                                 lineSpacing, selectable};
    return new VornDocProseText(std::move(text), std::move(look), parent);
}

QWidget* MarkdownBlockView::listRow(const MarkdownListItem& item, const QList<VornDocInlineRun>& runs, const QFont& body,
                                    double lineSpacing, QWidget* parent) const
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(indentPerDepth * item.depth, 0, 0, 0);
    line->setSpacing(markerSpacing);
    auto* marker = new VornDocProseText({item.markerGlyph(), {}},
                                        {VornDocTypography::body(), VornDocProseText::Ink::secondary, 0, false, Qt::AlignRight}, row);
    marker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    marker->setMinimumWidth(std::max(markerMinimumWidth, marker->sizeHint().width()));
    auto* text = static_cast<VornDocProseText*>(proseWidget(runs, body, false, lineSpacing, false, row));
    // First baselines on one line: the shorter ascent moves down.
    const int lift = qRound(text->firstAscent() - marker->firstAscent());
    if (lift > 0)
        marker->setContentsMargins(0, lift, 0, 0);
    else
        text->setContentsMargins(0, -lift, 0, 0);
    line->addWidget(marker, 0, Qt::AlignTop);
    line->addWidget(text, 1);
    return row;
}

QWidget* MarkdownBlockView::segmentWidget(int index, const MarkdownSegment& segment,
                                          const QList<QList<VornDocInlineRun>>& runs, qsizetype rows, QWidget* parent)
{
    const VornDocReadingStyle style = drawnWith_.readingStyle;
    const VornTheme& theme = drawnWith_.vornTheme;
    const double lineSpacing = R::bodyLineSpacing(style).value_or(0);
    const QFont body = bodyFont(theme, style);
    const auto dispatched = [&](NativeBlock block) {
        QWidget* view = BlockRegistry::shared().create(block, drawnWith_, nullptr);
        return padded(view, embeddedPadding, parent);
    };
    switch (segment.kind) {
    case MarkdownSegment::Kind::heading: {
        QWidget* view = proseWidget(runs.value(0), headingFont(segment.level, theme, style), false, 0, true, parent);
        if (const auto margins = R::headingMargins(segment.level, index == 0, style))
            view->setContentsMargins(0, qRound(margins->top), 0, qRound(margins->bottom));
        else
            view->setContentsMargins(0, segment.level == 1 ? 8 : 4, 0, 0);
        return view;
    }
    case MarkdownSegment::Kind::paragraph: return proseWidget(runs.value(0), body, false, lineSpacing, true, parent);
    case MarkdownSegment::Kind::quote: {
        QFont italic = body;
        italic.setItalic(true);
        return proseWidget(runs.value(0), italic, true, lineSpacing, false, parent);
    }
    case MarkdownSegment::Kind::list: {
        const int indent = R::listMetrics(style) ? qRound(R::listMetrics(style)->indent) : 0;
        // The rows read the segment and its runs when they are drawn: the list stays in line with the
        // reading, as the segment it draws is kept in line with it.
        auto* list = new VornDocProseList(
            segment.items.size(), indent, listItemSpacing,
            [this, index, body, lineSpacing](qsizetype item, QWidget* row) {
                return listRow(drawnSegments()[index].items[item], runsOf(index).value(item), body, lineSpacing, row);
            },
            parent);
        list->drawItems(rows);
        return list;
    }
    case MarkdownSegment::Kind::table: {
        VorndocRender::block::DataTable table;
        table.headers = std::vector<QString>(segment.header.begin(), segment.header.end());
        for (const QStringList& row : segment.rows) table.rows.emplace_back(row.begin(), row.end());
        return dispatched(NativeBlock(std::move(table)));
    }
    case MarkdownSegment::Kind::codeFence: {
        VorndocRender::block::Code code;
        code.language = segment.language;
        code.content = segment.code;
        return dispatched(NativeBlock(std::move(code)));
    }
    case MarkdownSegment::Kind::image: {
        VorndocRender::block::Figure figure;
        figure.src = segment.src;
        if (!segment.alt.isEmpty()) figure.alt = segment.alt;
        return dispatched(NativeBlock(std::move(figure)));
    }
    case MarkdownSegment::Kind::divider: return new ProseDivider(parent);
    }
    return new QWidget(parent);
}

void MarkdownBlockView::draw()
{
    {
        VornDocRowChunks::Edit edit(*chunks_);
        while (!views_.isEmpty()) removeLast();
    }
    // The chunks are all gone: those made from now on stack their segments this far apart.
    layout_->setSpacing(segmentSpacing(drawnWith_.readingStyle));
    sync();
}

void MarkdownBlockView::sync()
{
    const QList<MarkdownSegment>& segments = drawnSegments();
    unitEnds_.resize(segments.size());
    for (qsizetype i = 0, rows = 0; i < segments.size(); ++i) unitEnds_[i] = rows += rowsOf(segments[i]);
    {
        VornDocRowChunks::Edit edit(*chunks_);
        const qsizetype common = std::min(views_.size(), segments.size());
        for (qsizetype i = 0; i < common; ++i) {
            if (shown_[i] == segments[i]) continue;
            // Only the last segment drawn may stand in part: one above it is drawn whole again.
            const qsizetype rows = i == common - 1 ? 1 : rowsOf(segments[i]);
            auto* list = dynamic_cast<VornDocProseList*>(views_[i]);
            if (list && shown_[i].kind == MarkdownSegment::Kind::list && segments[i].kind == MarkdownSegment::Kind::list) {
                // A list that grew as the stream went on keeps the runs of the items it had.
                chunks_->chunkFor(static_cast<std::size_t>(i));
                list->keep(sharedItems(shown_[i].items, segments[i].items), segments[i].items.size());
                list->drawItems(rows);
            } else {
                QWidget* view = newSegmentView(i, rows);
                chunks_->place(static_cast<std::size_t>(i), view, views_[i]);
                views_[i] = view;
            }
            shown_[i] = segments[i];
        }
        while (views_.size() > segments.size()) removeLast();
    }
    // The first screens at once, unless a long block above waits to be drawn on: then in turn after it.
    if (drawnRows() >= VornDocDrawingSlices::firstDrawn || !VornDocDrawingSlices::ownRowsWait())
        slices_.drawUpTo(VornDocDrawingSlices::firstDrawn);
    slices_.drawLater();
}

void MarkdownBlockView::drawUpTo(std::size_t count)
{
    const QList<MarkdownSegment>& segments = drawnSegments();
    const auto rows = static_cast<qsizetype>(std::min(count, rowCount()));
    while (static_cast<qsizetype>(drawnRows()) < rows) {
        const qsizetype last = views_.size() - 1;
        if (auto* list = last < 0 ? nullptr : dynamic_cast<VornDocProseList*>(views_.back()); list && !list->isWhole()) {
            // Its chunk laid out again when the edit ends, at the height the new runs make.
            chunks_->chunkFor(static_cast<std::size_t>(last));
            list->drawItems(rows - rowsBefore(last));
            continue;
        }
        const qsizetype i = views_.size();
        QWidget* view = newSegmentView(i, rows - rowsBefore(i));
        chunks_->place(static_cast<std::size_t>(i), view, nullptr);
        views_ << view;
        shown_ << segments[i];
    }
}

const QList<QList<VornDocInlineRun>>& MarkdownBlockView::runsOf(qsizetype index)
{
    auto& runs = (macInline_ ? *macInline_ : inline_)[index];
    if (!runs) runs = segmentRuns(drawnSegments()[index]);
    return *runs;
}

QWidget* MarkdownBlockView::newSegmentView(qsizetype index, qsizetype rows)
{
    QWidget* view = segmentWidget(static_cast<int>(index), drawnSegments()[index], runsOf(index), rows,
                                  chunks_->parentFor(static_cast<std::size_t>(index)));
    view->setObjectName(QStringLiteral("vorndoc.markdown.segment.%1").arg(index));
    return view;
}

void MarkdownBlockView::removeLast()
{
    const auto last = static_cast<std::size_t>(views_.size() - 1);
    chunks_->remove(last, views_.takeLast());
    shown_.removeLast();
}

bool MarkdownBlockView::event(QEvent* event)
{
    // The look follows the environment: another theme, reading style or scheme draws the segments again
    // from the cached reading.
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocEnvironment now = VornDocEnvironment::of(this);
        if (!(now == drawnWith_)) {
            drawnWith_ = now;
            draw();
        }
    }
    return QWidget::event(event);
}

void registerMarkdownBlockView(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::markdown,
                 {[](const NativeBlock& block, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new MarkdownBlockView(block.get_if<VorndocRender::block::Markdown>()->content,
                                                   environment, parent);
                  },
                  [](QWidget* view, const NativeBlock& block, const VornDocEnvironment&) {
                      static_cast<MarkdownBlockView*>(view)->setContent(
                          block.get_if<VorndocRender::block::Markdown>()->content);
                  }});
}

} // namespace VornDocKit
