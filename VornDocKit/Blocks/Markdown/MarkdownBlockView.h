#pragma once
// One block of plain Markdown prose. Its text is cut into segments and each segment's inline Markdown is
// read once, when the view is given its text; drawing only looks the cached pieces up. Tables, fences and
// images are drawn by the kit's data-table, code and figure views, through the dispatcher.
// A new text is read again only from the last blank line it shares with the one before, and only the
// segments that changed are drawn again: a streamed answer of one long run of prose read and drew all of
// its thousands of paragraphs for every delta. The segments stand in chunks of rows and a long block is
// drawn a slice at a time, as a document's blocks are (VornDocDrawingSlices.h).
#include "VornDocKit/Blocks/Markdown/MarkdownSegment.h"
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/Renderer/VornDocDrawingSlices.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace VornDocKit {

class BlockRegistry;
class VornDocRowChunks;

class MarkdownBlockView : public QWidget {
public:
    // Per segment: one run list for a heading, paragraph or quote, one per item for a list, none else.
    using InlineCache = QList<QList<QList<VornDocInlineRun>>>;

    MarkdownBlockView(QString content, const VornDocEnvironment& environment, QWidget* parent = nullptr);
    ~MarkdownBlockView() override;

    const QString& content() const { return content_; }
    // A new text: segmented and read again, then drawn.
    void setContent(QString content);
    // Every line in the secondary colour, for prose that stands aside (presenter notes).
    void setMuted(bool muted);

    const QList<MarkdownSegment>& segments() const { return segments_; }
    // Present only when the text holds three backticks in a row: the segments with fences read.
    const std::optional<QList<MarkdownSegment>>& macSegments() const { return macSegments_; }
    // What is drawn: the fenced reading when there is one.
    const QList<MarkdownSegment>& drawnSegments() const { return macSegments_ ? *macSegments_ : segments_; }
    int segmentCount() const { return static_cast<int>(drawnSegments().size()); }
    // How many segments, from the top, are drawn whole so far (a long list is drawn a run of items at a
    // time).
    int drawnCount() const;
    // The view of segment `index`, null past the end; one not drawn yet is drawn when asked for, with
    // those before it and a screen's worth after.
    QWidget* segmentView(int index) const;

    static QList<VornDocInlineRun> inlineAttributed(const QString& text);
    static InlineCache inlineCache(const QList<MarkdownSegment>& segments);
    // The runs of one segment, as the inline cache holds them.
    static QList<QList<VornDocInlineRun>> segmentRuns(const MarkdownSegment& segment);

    // The fonts of the look in force.
    static QFont bodyFont(const VornTheme& theme, VornDocReadingStyle style);
    static QFont headingFont(int level, const VornTheme& theme, VornDocReadingStyle style);

    static constexpr int standardSpacing = 8;

private:
    // The inline cache of a reading, each segment's runs read when the segment is first drawn: a long
    // block's thousands of paragraphs are read a slice at a time, as they are drawn.
    using LazyRuns = QList<std::optional<QList<QList<VornDocInlineRun>>>>;

protected:
    bool event(QEvent* event) override;

private:
    // Reads the text, which is the same as the one read before for its first `same` characters.
    void read(qsizetype same);
    // Every segment drawn again (another look).
    void draw();
    // The drawn segments brought in line with the reading: those that changed drawn again, the first
    // screens' worth at once and the rest on later turns.
    void sync();
    // What the block draws a slice at a time: a segment is one row, a list one per item, drawn a run of
    // items at a time. Draws the rows before `count` not drawn yet.
    void drawUpTo(std::size_t count);
    std::size_t rowCount() const { return unitEnds_.isEmpty() ? 0 : static_cast<std::size_t>(unitEnds_.back()); }
    std::size_t drawnRows() const;
    // The rows of the segments before `index`.
    qsizetype rowsBefore(qsizetype index) const { return index == 0 ? 0 : unitEnds_[index - 1]; }
    // The view of drawn segment `index`, made in its chunk (an edit of the chunks stands), with at least
    // its first `rows` rows drawn.
    QWidget* newSegmentView(qsizetype index, qsizetype rows);
    void removeLast();
    QWidget* segmentWidget(int index, const MarkdownSegment& segment, const QList<QList<VornDocInlineRun>>& runs,
                           qsizetype rows, QWidget* parent);
    QWidget* listRow(const MarkdownListItem& item, const QList<VornDocInlineRun>& runs, const QFont& body, double lineSpacing,
                     QWidget* parent) const;
    // The inline runs of segment `index`, read the first time they are asked for.
    const QList<QList<VornDocInlineRun>>& runsOf(qsizetype index);
    QWidget* proseWidget(const QList<VornDocInlineRun>& runs, const QFont& font, bool secondary, double lineSpacing,
                         bool selectable, QWidget* parent) const;

    QString content_;
    QList<MarkdownSegment> segments_;
    LazyRuns inline_;
    QList<MarkdownSegment::Resume> resumes_;
    std::optional<QList<MarkdownSegment>> macSegments_;
    std::optional<LazyRuns> macInline_;
    QList<MarkdownSegment::Resume> macResumes_;
    VornDocEnvironment drawnWith_;
    QVBoxLayout* layout_;
    std::unique_ptr<VornDocRowChunks> chunks_;
    // The segments drawn, from the top, and what each was drawn from.
    QList<QWidget*> views_;
    QList<MarkdownSegment> shown_;
    // Per segment of the reading drawn, the rows up to its end.
    QList<qsizetype> unitEnds_;
    VornDocDrawingSlices slices_;
    bool muted_ = false;
};

// Puts the prose block into `registry` for the `markdown` kind.
void registerMarkdownBlockView(BlockRegistry& registry);

} // namespace VornDocKit
