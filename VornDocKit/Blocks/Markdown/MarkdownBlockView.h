#pragma once
// One block of plain Markdown prose. Its text is cut into segments and each segment's inline Markdown is
// read once, when the view is given its text; drawing only looks the cached pieces up. Tables, fences and
// images are drawn by the kit's data-table, code and figure views, through the dispatcher.
#include "VornDocKit/Blocks/Markdown/MarkdownSegment.h"
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace VornDocKit {

class BlockRegistry;

class MarkdownBlockView : public QWidget {
public:
    // Per segment: one run list for a heading, paragraph or quote, one per item for a list, none else.
    using InlineCache = QList<QList<QList<VornDocInlineRun>>>;

    MarkdownBlockView(QString content, const VornDocEnvironment& environment, QWidget* parent = nullptr);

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
    int segmentCount() const;
    QWidget* segmentView(int index) const;

    static QList<VornDocInlineRun> inlineAttributed(const QString& text);
    static InlineCache inlineCache(const QList<MarkdownSegment>& segments);

    // The fonts of the look in force.
    static QFont bodyFont(const VornTheme& theme, VornDocReadingStyle style);
    static QFont headingFont(int level, const VornTheme& theme, VornDocReadingStyle style);

    static constexpr int standardSpacing = 8;

protected:
    bool event(QEvent* event) override;

private:
    void read();
    void draw();
    QWidget* segmentWidget(int index, const MarkdownSegment& segment, const QList<QList<VornDocInlineRun>>& runs);
    QWidget* proseWidget(const QList<VornDocInlineRun>& runs, const QFont& font, bool secondary, double lineSpacing,
                         bool selectable, QWidget* parent) const;

    QString content_;
    QList<MarkdownSegment> segments_;
    InlineCache inline_;
    std::optional<QList<MarkdownSegment>> macSegments_;
    std::optional<InlineCache> macInline_;
    VornDocEnvironment drawnWith_;
    QVBoxLayout* layout_;
    bool muted_ = false;
};

// Puts the prose block into `registry` for the `markdown` kind.
void registerMarkdownBlockView(BlockRegistry& registry);

} // namespace VornDocKit
