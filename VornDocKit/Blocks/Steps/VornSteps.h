#pragma once
// The numbered steps: one row per step, a numbered accent badge joined to the next by a thin connector,
// the title with an optional time beside it, and an inline-Markdown body under it. Links in a body go
// through the kit's one link rule (web and mail addresses, routes); anything else stays text. The view
// draws the badges, connectors, titles and times itself; each body is selectable prose of its own. A
// reader meets one element per step ("1, Write the doc, One source for every target.").
#include "VornDocKit/Blocks/Steps/VornStepsStyle.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QList>

#include <vector>

namespace VornDocKit {

class VornDocProseText;

class VornSteps : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        QList<VornStep> steps;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSteps(Props props, QWidget* parent = nullptr);
    // One row drawn with `style` whatever its position (a named state of the gallery: the middle row,
    // the last one).
    VornSteps(VornStep step, VornStepsStyle style, QWidget* parent = nullptr);

    void setProps(Props props);
    const QList<VornStep>& steps() const { return steps_; }
    // A body as drawn: hard-wrapped lines joined, then read as inline Markdown (block syntax stays text).
    static VornDocAttributedText attributed(const QString& text);
    // The time is present and not empty (it is not trimmed: one space shows as a blank time).
    static bool showsTime(const std::optional<QString>& time);
    static QFont titleFont();
    static QFont timeFont();

    // Row `index`'s decisions, and where its parts lie at the view's width: the row, the badge's circle,
    // the connector (empty when none), the title and the time (empty when none).
    VornStepsStyle rowStyle(int index) const;
    QRectF rowRect(int index) const;
    QRectF badgeRect(int index) const;
    QRectF connectorRect(int index) const;
    QRect titleRect(int index) const;
    QRect timeRect(int index) const;
    VornDocProseText* body(int index) const { return bodies_.value(index); }
    // What a reader hears for row `index`.
    QString rowLabel(int index) const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void resizeEvent(QResizeEvent* event) override;
    int preferredWidth() const override;
    // The width the contents ask for, measured once per contents (layouts ask the size hint often).
    int naturalWidth() const;

private:
    void refresh();
    void placeBodies();

    QList<VornStep> steps_;
    std::optional<VornStepsStyle> pinned_;
    QList<VornDocProseText*> bodies_;
    // Each row's title and time, shaped once per contents.
    std::vector<VornDocKeptLabel> titles_, times_;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
